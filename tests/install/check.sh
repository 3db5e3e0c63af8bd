#!/usr/bin/env bash
# Checks what `cmake --install` and the Debian package put on a machine, and
# the manual pages.
#   check.sh tree    BUILD_DIR SCRATCH_DIR EXPECTED_FILES APP_ID VERSION
#   check.sh package BUILD_DIR SCRATCH_DIR EXPECTED_FILES APP_ID VERSION
#   check.sh man     PAGE...
# EXPECTED_FILES lists every file an install holds, relative to the prefix.
# Exits 77 (skipped) only when a tool it needs is not installed.
set -euo pipefail

mode=$1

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

# The files EXPECTED_FILES lists for a package ("" for every package), sorted,
# with the build's library directory, build type, Python module's file name
# and Python metadata folder in place of @LIBDIR@, @CONFIG@, @PYTHON_MODULE@
# and @PYTHON_DIST_INFO@, and zsh's folder of completions for the prefix
# (ZSH_DIR: site-functions, vendor-completions under /usr) in place of
# @ZSHDIR@.
expected_files() { # build, package
    local libdir config
    libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:[A-Z]*=//p' "$1/CMakeCache.txt")
    config=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$1/CMakeCache.txt" | tr '[:upper:]' '[:lower:]')
    awk -v package="$2" 'package == "" || $1 == package { print $2 }' "$expected" |
        sed "s|@LIBDIR@|$libdir|; s|@CONFIG@|$config|; s|@ZSHDIR@|${ZSH_DIR:-site-functions}|" |
        sed "s|@PYTHON_MODULE@|$(sed -n 's/^KARVELUNE_PYTHON_MODULE:[A-Z]*=//p' "$1/CMakeCache.txt")|" |
        sed "s|@PYTHON_DIST_INFO@|$(sed -n 's/^KARVELUNE_PYTHON_DIST_INFO:[A-Z]*=//p' "$1/CMakeCache.txt")|" |
        sort
}

# Compares a sorted file list with the expected one, exactly.
same_files() { # what, actual list file, build, package
    if ! diff -u --label expected --label "$1" <(expected_files "$3" "${4:-}") "$2" >&2; then
        fail "$1 does not hold exactly the expected files"
    fi
}

# The manual pages render without a warning from either formatter, and as
# man(1) shows them.
check_man_pages() {
    need groff mandoc man
    local page report
    for page in "$@"; do
        # groff reads no compressed file; the others do.
        report=$(zcat -f "$page" | groff -man -ww -z 2>&1) || fail "groff failed on $page: $report"
        [[ -z $report ]] || fail "groff on $page: $report"
        report=$(mandoc -T lint -W warning "$page" 2>&1) || fail "mandoc on $page: $report"
        [[ -z $report ]] || fail "mandoc on $page: $report"
        report=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) || fail "man -l $page: $report"
        [[ -z $report ]] || fail "man -l $page: $report"
    done
    # Every page's header names the same date and source (the manual goes
    # with the section: games, library functions).
    local headers
    headers=$(for page in "$@"; do
        zcat -f "$page" | sed -n '1s/^\.TH [^ ]* [0-9] \([^ ]* "[^"]*"\).*/\1/p'
    done | sort -u)
    [[ $(wc -l <<<"$headers") -eq 1 ]] || fail "the manual pages' headers differ: $headers"
}

# The window program, run as installed, answers its command line without a
# display: --help and --version on standard output with status 0, a bad
# option in one line on standard error with status 2.
check_command_line() { # program version
    local program=$1 version=$2 out err status
    local -a no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
    out=$("${no_display[@]}" "$program" --version) || fail "$program --version: status $?"
    [[ $out == "karvelune $version" ]] || fail "$program --version printed: $out"
    out=$("${no_display[@]}" "$program" --help) || fail "$program --help: status $?"
    [[ $out == "Usage: karvelune"*--version* ]] || fail "$program --help printed: $out"
    status=0
    err=$("${no_display[@]}" "$program" --frobnicate 2>&1 >/dev/null) || status=$?
    ((status == 2)) || fail "$program --frobnicate: status $status, not 2"
    [[ $err == "karvelune: unknown option '--frobnicate' (see --help)" ]] ||
        fail "$program --frobnicate said: $err"
    out=$("${no_display[@]}" "$program" -V) || fail "$program -V: status $?"
    [[ $out == "karvelune $version" ]] || fail "$program -V printed: $out"
    # An answer that cannot be written is said, with status 1.
    status=0
    err=$("${no_display[@]}" "$program" --help 2>&1 >/dev/full) || status=$?
    ((status == 1)) || fail "$program --help >/dev/full: status $status, not 1"
    [[ $err == "karvelune: write error: No space left on device" ]] ||
        fail "$program --help >/dev/full said: $err"
}

check_tree() {
    local build=$1 scratch=$2 expected=$3 app_id=$4 version=$5
    need desktop-file-validate appstreamcli file
    local prefix=$scratch/prefix
    rm -rf "$scratch"
    mkdir -p "$scratch"
    quietly cmake --install "$build" --prefix "$prefix"

    (cd "$prefix" && find . -type f -o -type l) | sed 's|^\./||' | sort >"$scratch/files"
    same_files "install into $prefix" "$scratch/files" "$build"
    local program=$prefix/games/karvelune
    [[ -x $program ]] || fail "games/karvelune is not executable"
    check_command_line "$program" "$version"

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
    # The menu starts the program where it is installed, PATH or not.
    grep -qx "Exec=$program" "$desktop" || fail "the desktop entry does not start $program"
    # The releases come from CHANGELOG.md, newest first: this version.
    local release
    release=$(grep -m1 -o '<release version="[^"]*"' "$metainfo")
    [[ $release == "<release version=\"$version\"" ]] || fail "the newest release is not $version: $release"
    local png=$prefix/share/icons/hicolor/48x48/apps/$app_id.png
    [[ $(file -b "$png") == "PNG image data, 48 x 48,"* ]] || fail "$png: $(file -b "$png")"
    grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/$app_id.svg" || fail "the scalable icon is not SVG"
}

check_package() {
    local build=$1 scratch=$2 expected=$3 app_id=$4 version=$5
    need cpack dpkg-deb dpkg-shlibdeps file lintian
    ZSH_DIR=vendor-completions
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

    # Every package holds exactly its files, and Debian's own checker finds
    # no error or warning in it.
    lintian --version
    local arch package each report lintian_status
    arch=$(dpkg --print-architecture)
    for package in $(awk '{ print $1 }' "$expected" | sort -u); do
        each=$scratch/${package}_${version}_$arch.deb
        [[ -f $each ]] || fail "no $each; cpack made: $(cd "$scratch" && ls ./*.deb 2>/dev/null)"
        dpkg-deb --contents "$each" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./usr/||' | sort \
            >"$scratch/$package.files"
        same_files "package $each" "$scratch/$package.files" "$build" "$package"
        lintian_status=0
        report=$(lintian --fail-on error,warning "$each" 2>&1) || lintian_status=$?
        # As root it says so; that is not about the package.
        report=$(grep -v '^running with root privileges is not recommended!$' <<<"$report" || true)
        [[ -z $report ]] || echo "$report"
        ((lintian_status == 0)) || fail "lintian finds errors or warnings in $each"
    done
    # The library's packages, as Debian names and links them.
    local lib=$scratch/libkarvelune1_${version}_$arch.deb dev=$scratch/libkarvelune-dev_${version}_$arch.deb
    [[ $(dpkg-deb --field "$lib" Section) == libs ]] || fail "libkarvelune1 is not in section libs"
    [[ $(dpkg-deb --field "$dev" Section) == libdevel ]] || fail "libkarvelune-dev is not in libdevel"
    dpkg-deb --field "$dev" Depends | grep -q "libkarvelune1 (= $version)" ||
        fail "libkarvelune-dev does not depend on libkarvelune1 (= $version)"
    dpkg-deb --info "$lib" shlibs | grep -qx "libkarvelune 1 libkarvelune1 (>= $version)" ||
        fail "libkarvelune1's shlibs: $(dpkg-deb --info "$lib" shlibs 2>&1)"

    local root=$scratch/root status=0 out
    dpkg-deb --extract "$deb" "$root"
    local program=$root/usr/games/karvelune
    grep -qx "Exec=/usr/games/karvelune" "$root/usr/share/applications/$app_id.desktop" ||
        fail "the packaged desktop entry does not start /usr/games/karvelune"
    zcat "$root/usr/share/doc/karvelune/changelog.gz" | head -n1 | grep -q "^karvelune ($version) " ||
        fail "the package's changelog does not start with version $version"
    check_man_pages "$root"/usr/share/man/man*/*.gz
    check_command_line "$program" "$version"
    # The command line runs from the package, on no display, and names itself.
    local names=$root/usr/games/karvelune-names
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$names" --version) || fail "$names --version: status $?"
    [[ $out == "karvelune-names $version" ]] || fail "$names --version printed: $out"
    [[ $("$names" --seed 1 --count 3 --format list | wc -l) == 3 ]] ||
        fail "the packaged karvelune-names did not print three names"

    # The Python module imports from its package and draws the command line's
    # names.
    local python_dir=$scratch/python-root/usr/lib/python3/dist-packages
    dpkg-deb --extract "$scratch/python3-karvelune_${version}_$arch.deb" "$scratch/python-root"
    out=$(PYTHONPATH=$python_dir python3 -c \
        'import karvelune; print(karvelune.__version__); print(*karvelune.names(3, seed=1), sep="\n")')
    [[ $out == "$version"$'\n'$("$names" --seed 1 --count 3 --format list) ]] ||
        fail "the packaged Python module gave: $out"

    # The window's icon is the installed 48x48 PNG: the Qt resource keeps the
    # PNG's bytes as they are, since they do not compress.
    hex() { od -An -tx1 -v "$1" | tr -d ' \n'; }
    hex "$root/usr/share/icons/hicolor/48x48/apps/$app_id.png" >"$scratch/icon.hex"
    hex "$program" >"$scratch/program.hex"
    grep -qFf "$scratch/icon.hex" "$scratch/program.hex" ||
        fail "the program does not carry the installed 48x48 icon for its window"

    # The program as the package installs it starts and paints its window:
    # with KARVELUNE_EXIT_AFTER_FIRST_PAINT it ends once it has painted its
    # first window, status 0 for the main window and 1 for the error box of a
    # failed start. The time-out only guards against a hang. Qt's -platform
    # option picks the offscreen platform, with no display variable set.
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM KARVELUNE_EXIT_AFTER_FIRST_PAINT=1 \
        timeout 60 "$program" -platform offscreen >"$scratch/out" 2>&1 || status=$?
    if ((status != 0)); then
        cat "$scratch/out" >&2
        ((status == 124)) && fail "the packaged program neither painted a window nor failed in 60 s"
        ((status == 1)) && fail "the packaged program failed to start (status 1)"
        fail "the packaged program ended with status $status"
    fi
}

case $mode in
tree) check_tree "${@:2}" ;;
package) check_package "${@:2}" ;;
man) check_man_pages "${@:2}" ;;
*) fail "unknown mode $mode" ;;
esac
