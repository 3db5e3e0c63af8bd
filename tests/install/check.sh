#!/usr/bin/env bash
# Checks what `cmake --install` and the Debian package put on a machine.
#   check.sh tree    BUILD_DIR SCRATCH_DIR EXPECTED_FILES APP_ID
#   check.sh package BUILD_DIR SCRATCH_DIR EXPECTED_FILES APP_ID VERSION
# EXPECTED_FILES lists every file an install holds, relative to the prefix.
# Exits 77 (skipped) only when a tool it needs is not installed.
set -euo pipefail

mode=$1 build=$2 scratch=$3 expected=$4 app_id=$5

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

need() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed" >&2; exit 77; }
    done
}

# Runs a command quietly; shows its output only when it fails.
quietly() {
    local log
    log=$(mktemp)
    if ! "$@" >"$log" 2>&1; then
        cat "$log" >&2
        rm -f "$log"
        fail "$*"
    fi
    rm -f "$log"
}

# Compares a sorted file list with the expected one, exactly.
same_files() { # what, actual list file
    if ! diff -u --label expected --label "$1" <(sort "$expected") "$2" >&2; then
        fail "$1 does not hold exactly the expected files"
    fi
}

check_tree() {
    need desktop-file-validate appstreamcli file
    local prefix=$scratch/prefix
    rm -rf "$scratch"
    mkdir -p "$scratch"
    quietly cmake --install "$build" --prefix "$prefix"

    (cd "$prefix" && find . -type f -o -type l) | sed 's|^\./||' | sort >"$scratch/files"
    same_files "install into $prefix" "$scratch/files"
    [[ -x $prefix/bin/karvelune ]] || fail "bin/karvelune is not executable"

    local desktop=$prefix/share/applications/$app_id.desktop
    local metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
    local report
    # It exits 0 on warnings and hints, but a hint such as "no main category"
    # means the menu would file the entry away from Games: any remark fails.
    report=$(desktop-file-validate "$desktop" 2>&1) || true
    [[ -z $report ]] || fail "desktop-file-validate: $report"
    quietly appstreamcli validate --no-net "$metainfo"
    # The tree as a whole: the launchable names an installed desktop entry.
    quietly appstreamcli validate-tree --no-net "$prefix"

    # The menu finds the icon by the desktop entry's Icon= name, in the theme.
    grep -qx "Icon=$app_id" "$desktop" || fail "the desktop entry does not name icon $app_id"
    grep -qx "Exec=karvelune" "$desktop" || fail "the desktop entry does not start karvelune"
    local png=$prefix/share/icons/hicolor/48x48/apps/$app_id.png
    [[ $(file -b "$png") == "PNG image data, 48 x 48,"* ]] || fail "$png: $(file -b "$png")"
    grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/$app_id.svg" || fail "the scalable icon is not SVG"
}

check_package() {
    local version=$6
    need cpack dpkg-deb dpkg-shlibdeps file
    rm -rf "$scratch"
    mkdir -p "$scratch"
    quietly cpack --config "$build/CPackConfig.cmake" -B "$scratch"

    local deb
    deb=$scratch/karvelune_${version}_$(dpkg --print-architecture).deb
    [[ -f $deb ]] || fail "no $deb; cpack made: $(cd "$scratch" && ls ./*.deb 2>/dev/null)"

    field() { dpkg-deb --field "$deb" "$1"; }
    [[ $(field Package) == karvelune ]] || fail "Package: $(field Package)"
    [[ $(field Version) == "$version" ]] || fail "Version: $(field Version)"
    [[ $(field Section) == games ]] || fail "Section: $(field Section)"
    [[ $(field Maintainer) == *'<'*@*'>' ]] || fail "Maintainer: $(field Maintainer)"
    local description
    description=$(field Description)
    [[ $(wc -l <<<"$description") -ge 2 ]] || fail "Description has no long text: $description"

    # The fonts by hand, the libraries from the binary: Qt Widgets at least.
    local depends
    depends=$(field Depends | tr ',' '\n' | sed 's/^ *//; s/ *(.*//')
    local package
    for package in fonts-wine fonts-liberation libqt6widgets6 libc6; do
        grep -qx "$package" <<<"$depends" || fail "Depends lacks $package: $(field Depends)"
    done

    dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./usr/||' | sort \
        >"$scratch/files"
    same_files "package $deb" "$scratch/files"

    local root=$scratch/root status=0
    dpkg-deb --extract "$deb" "$root"

    # The window's icon is the installed 48x48 PNG: the Qt resource keeps the
    # PNG's bytes as they are, since they do not compress.
    hex() { od -An -tx1 -v "$1" | tr -d ' \n'; }
    hex "$root/usr/share/icons/hicolor/48x48/apps/$app_id.png" >"$scratch/icon.hex"
    hex "$root/usr/bin/karvelune" >"$scratch/program.hex"
    grep -qFf "$scratch/icon.hex" "$scratch/program.hex" ||
        fail "the program does not carry the installed 48x48 icon for its window"

    # The program as the package installs it starts and paints its window:
    # with KARVELUNE_EXIT_AFTER_FIRST_PAINT it ends, status 0, once its window
    # has been painted; an error box instead would keep it waiting.
    QT_QPA_PLATFORM=offscreen KARVELUNE_EXIT_AFTER_FIRST_PAINT=1 \
        timeout 30 "$root/usr/bin/karvelune" >"$scratch/out" 2>&1 || status=$?
    if ((status != 0)); then
        cat "$scratch/out" >&2
        ((status == 124)) && fail "the packaged program did not paint its window in 30 s"
        fail "the packaged program ended with status $status"
    fi
}

case $mode in
tree) check_tree ;;
package) check_package "$@" ;;
*) fail "unknown mode $mode" ;;
esac
