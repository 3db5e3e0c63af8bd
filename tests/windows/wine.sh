#!/usr/bin/env bash
# Runs the Windows build's programs under Wine, in one prefix per test run:
#   wine.sh make PREFIX [COPY]...        a new prefix (an old one removed),
#                                        and copies of it made before any
#                                        program has run in it
#   wine.sh run PREFIX PROGRAM [ARG]...  a Windows program, 32- or 64-bit as
#                                        its header says; its status is the
#                                        program's
#   wine.sh end PREFIX [COPY]...         ends every Wine process of the
#                                        prefixes
#   wine.sh stand-in PREFIX COMMAND...   runs COMMAND, a 64-bit test that
#                                        stands in for a 32-bit one, only where
#                                        the 32-bit one cannot run (else 77)
#   wine.sh fill-in PREFIX COMMAND...    the same, for a 64-bit test whose
#                                        32-bit twin runs only in part on the
#                                        emulator: it runs there too
#   wine.sh how PREFIX PROGRAM           how the program runs here: native,
#                                        emulated or none
# A prefix takes 5 to 20 s to make, so the tests share one (the CTest fixture
# wine_prefix). It is a 64-bit prefix, which runs both kinds of program. A
# kernel may have its IA-32 emulation turned off (ia32_emulation=off): Wine's
# 32-bit loader cannot start there, and 32-bit programs run on qemu's i386
# emulator instead (qemu-user-static), registered for 32-bit executables in
# a binfmt_misc of the program's own user namespace, which the machine's
# other processes never see. Where neither can run them, `run` exits 77,
# which the tests report as skipped.
set -euo pipefail

usage() { echo "usage: wine.sh make|end PREFIX [COPY]... | wine.sh how PREFIX PROGRAM | wine.sh run|stand-in|fill-in PREFIX PROGRAM [ARG]..." >&2; exit 2; }
(($# >= 2)) || usage
command=$1
WINEPREFIX=$(realpath -m "$2")
shift 2
export WINEPREFIX WINEDEBUG=-all
# No menu entries or file associations written into the home folder.
export WINEDLLOVERRIDES=winemenubuilder.exe=d
# The arguments reach the program as UTF-16, converted from UTF-8.
export LC_ALL=C.UTF-8

# Debian's wine script tries the 32-bit loader first, which cannot start on a
# machine that runs no 32-bit code: each loader is named here.
loader32=/usr/lib/wine/wine
loader64=/usr/lib/wine/wine64
[[ -x $loader64 ]] || loader64=$(command -v wine64 || echo wine)
[[ -x $loader32 ]] || loader32=$(command -v wine || echo wine)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)

# How this machine runs Wine's 32-bit loader: natively, on the emulator, or
# not at all (none). KARVELUNE_WINE_EMULATION=0 leaves the emulator out (a
# benchmark's figures mean nothing on it).
thirty_two_bits() {
    # (An emulator the machine registered for 32-bit executables runs them
    # too, not natively: it is left out.)
    if ! grep -qs '^magic 7f454c4601010100000000000000000002000300' /proc/sys/fs/binfmt_misc/* &&
        "$loader32" --version >/dev/null 2>&1; then
        echo native
    elif [[ ${KARVELUNE_WINE_EMULATION:-1} != 0 && -x $qemu32 ]] &&
        "${emulated[@]}" "$loader32" --version >/dev/null 2>&1; then
        echo emulated
    else
        echo none
    fi
}
qemu32=/usr/bin/qemu-i386-static
# Runs a command with the emulator registered for 32-bit x86 executables, in
# a user and mount namespace of its own (the same user inside). The guest's
# address space ends where a 32-bit Windows program's does (2 GB, less 64 KB).
# Wine tries to reserve all that lies above it, 64 KB at a time; the emulator
# (qemu 7.2) takes each try for a hint, searches down from the top of the
# space for room and maps it, and Wine unmaps it again: some 32,000 times a
# process. Ending the space at the limit keeps each search short: a process
# starts in half the time it took with 16 MB more.
emulated=(env QEMU_RESERVED_VA=0x7fff0000 unshare --map-current-user --keep-caps --mount bash -c '
        mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc &&
            printf "%s" ":karvelune-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:$0:OCF" \
                >/proc/sys/fs/binfmt_misc/register &&
            exec "$@"' "$qemu32")

# The machine field of a PE file's header: 14c for i386, 8664 for x86-64.
pe_machine() {
    local offset
    offset=$(od -An -tu4 -j60 -N4 "$1" | tr -d ' ')
    printf '%x' "$((16#$(od -An -tx2 -j$((offset + 4)) -N2 "$1" | tr -d ' ')))"
}

case $command in
make)
    # A run that was stopped may have left its servers and services behind.
    prefixes=("$WINEPREFIX")
    for copy in "$@"; do prefixes+=("$(realpath -m "$copy")"); done
    for prefix in "${prefixes[@]}"; do
        if [[ -d $prefix ]]; then WINEPREFIX=$prefix "$wineserver" -k 2>/dev/null || true; fi
        rm -rf "$prefix"
    done
    mkdir -p "$(dirname "$WINEPREFIX")"
    # A 64-bit prefix gets its 32-bit half from 32-bit programs of Wine's:
    # on the emulator, where it stands in.
    launch=()
    [[ $(thirty_two_bits) != emulated ]] || launch=("${emulated[@]}")
    "${launch[@]}" env WINEARCH=win64 WINELOADER=$loader64 "$loader64" wineboot --init >/dev/null 2>&1
    "$wineserver" -w
    # Debian's Wine leaves its own fonts out of a new prefix; the window's
    # "MS Sans Serif" is one of them.
    cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
    # A copy of a prefix that no program has run in yet is a new prefix, made
    # in a few seconds rather than in a prefix's time.
    for prefix in "${prefixes[@]:1}"; do
        mkdir -p "$(dirname "$prefix")"
        cp -a "$WINEPREFIX" "$prefix"
    done
    # One server for the whole run, with Wine's own services (a program
    # started without them waits a second or more for them), until `end`.
    # They hold none of the descriptors a test runner handed down, which
    # would keep the runner waiting for them.
    (
        for fd in $(ls /proc/$BASHPID/fd); do
            ((fd > 2)) && eval "exec $fd>&-" 2>/dev/null
        done
        for prefix in "${prefixes[@]}"; do
            export WINEPREFIX=$prefix
            "$wineserver" -p
            WINELOADER=$loader64 "$loader64" wineboot
        done
    ) </dev/null >/dev/null 2>&1
    ;;
run)
    (($# >= 1)) || usage
    [[ -f $1 ]] || { echo "wine.sh: no program $1" >&2; exit 1; }
    [[ -d $WINEPREFIX/drive_c ]] || { echo "wine.sh: no prefix at $WINEPREFIX (wine.sh make)" >&2; exit 1; }
    case $(pe_machine "$1") in
    8664) export WINELOADER=$loader64; exec "$loader64" "$@" ;;
    14c)
        export WINELOADER=$loader32
        case $(thirty_two_bits) in
        native) exec "$loader32" "$@" ;;
        emulated) exec "${emulated[@]}" "$loader32" "$@" ;;
        *)
            echo "wine.sh: this machine cannot run 32-bit code here (its kernel's IA-32 emulation is off, and no emulator stands in): $(basename "$1") not run" >&2
            exit 77
            ;;
        esac
        ;;
    *) echo "wine.sh: $1 is not a Windows program for x86" >&2; exit 1 ;;
    esac
    ;;
end)
    for prefix in "$WINEPREFIX" "$@"; do
        WINEPREFIX=$(realpath -m "$prefix") "$wineserver" -k 2>/dev/null || true
    done
    ;;
stand-in | fill-in)
    how=$(thirty_two_bits)
    if [[ $how == native || ($how == emulated && $command == stand-in) ]]; then
        echo "wine.sh: this machine runs 32-bit code ($how): the 32-bit test runs instead" >&2
        exit 77
    fi
    exec "$@"
    ;;
how)
    (($# == 1)) || usage
    case $(pe_machine "$1") in
    14c) thirty_two_bits ;;
    *) echo native ;;
    esac
    ;;
*) usage ;;
esac
