#!/usr/bin/env bash
# The installer, silently, as an administrator deploys it: for this user,
# then for every user with karvelune-names on the PATH, then in a folder of
# one's own. Each time: the
# programs in place and running, the Start-menu entry, the installed
# programs' entry (name, version, publisher); then the silent uninstall
# leaves the folders and the PATH as they were.
#   installer.sh SETUP_EXE 32|64 VERSION PUBLISHER
# In the environment of karvelune_wine_test: KARVELUNE_WINE, KARVELUNE_WINE_PREFIX.
set -euo pipefail
setup=$1 bits=$2 version=$3 publisher=$4
drive=$KARVELUNE_WINE_PREFIX/drive_c
key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Karvelune'
run() { "$KARVELUNE_WINE" run "$KARVELUNE_WINE_PREFIX" "$@"; }
fail() { echo "FAIL: $*" >&2; exit 1; }
# A value of the registry as the installer sees it (a 32-bit one's software
# keys are a view of their own), or nothing; Wine's reg.exe writes CRLF lines.
value() { # key, name
    run "$drive/windows/system32/reg.exe" query "$1" /v "$2" "/reg:$bits" 2>/dev/null | tr -d '\r' |
        awk -v name="$2" '$1 == name { sub(/^ *[^ ]+ +REG_[A-Z_]+ +/, ""); print }' || true
}
unix_path() { local p=${1//\\//}; echo "$drive/${p#C:/}"; }
# Every file and folder an installation may touch, but the temporary ones.
files() {
    find "$drive/Program Files" "$drive/Program Files (x86)" "$drive/ProgramData" "$drive/users" \
        -name Temp -prune -o -print | sort
}

check_round() { # hive, options...
    local hive=$1
    shift
    local user_path system_path
    user_path=$(value 'HKCU\Environment' Path)
    system_path=$(value 'HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment' Path)
    files >"$scratch/before"

    # (A 32-bit installer cannot start on a machine that runs no 32-bit code: 77.)
    run "$setup" /S "$@" || { status=$?; ((status == 77)) && exit 77; fail "setup $* exited with $status"; }
    [[ $(value "$hive\\$key" DisplayName) == Karvelune ]] || fail "no entry Karvelune in $hive"
    [[ $(value "$hive\\$key" DisplayVersion) == "$version" ]] || fail "DisplayVersion is not $version"
    [[ $(value "$hive\\$key" Publisher) == "$publisher" ]] || fail "Publisher is not $publisher"
    local location folder
    location=$(value "$hive\\$key" InstallLocation)
    folder=$(unix_path "$location")
    local option
    for option; do
        [[ $option != /D=* || $location == "${option#/D=}" ]] || fail "installed in $location, not ${option#/D=}"
    done
    [[ -f $folder/karvelune-names.exe && -f $folder/uninstall.exe ]] || fail "nothing installed in $folder"
    # (The 32-bit program, which the 64-bit twin installs too, runs where
    # the machine runs 32-bit code.)
    local said status=0
    said=$(run "$folder/karvelune-names.exe" --version) || status=$?
    ((status == 77)) || [[ $said == "karvelune-names $version" ]] ||
        fail "the installed karvelune-names does not run"
    files | comm -13 "$scratch/before" - >"$scratch/added"
    grep -q '/Start Menu/Programs/Karvelune\.lnk$' "$scratch/added" || fail "no Start-menu entry"
    if [[ " $* " == *" /AddToPath "* ]]; then
        [[ ";$(value 'HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment' Path);" == *";$location;"* ]] ||
            fail "$location is not on the PATH"
    fi
    echo "installed in $location ($hive): $(wc -l <"$scratch/added") files and folders added"

    run "$folder/uninstall.exe" /S || fail "uninstall exited with $?"
    # The uninstaller runs on from a copy of itself and returns at once.
    for ((tenths = 0; tenths < 600; tenths++)); do
        [[ -e $folder || -n $(value "$hive\\$key" DisplayName) ]] || break
        sleep 0.1
    done
    [[ ! -e $folder ]] || fail "$folder is left after uninstalling"
    [[ -z $(value "$hive\\$key" DisplayName) ]] || fail "the entry in $hive is left after uninstalling"
    files | diff "$scratch/before" - || fail "uninstalling left files behind"
    [[ $(value 'HKCU\Environment' Path) == "$user_path" ]] || fail "the user's PATH changed"
    [[ $(value 'HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment' Path) == "$system_path" ]] ||
        fail "the system's PATH changed"
    echo "uninstalled: nothing left"
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
check_round HKCU
check_round HKLM /AllUsers /AddToPath
check_round HKCU '/D=C:\Karvelune'

