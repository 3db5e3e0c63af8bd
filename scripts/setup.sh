#!/usr/bin/env bash
# Installs the system packages a task needs when they are missing.
#   scripts/setup.sh run|test|bench|fuzz|package|screenshot|format|web|abi|wheel|windows
# Debian and Ubuntu only; elsewhere it names what to install and stops.
set -euo pipefail

# The Python module is built by setuptools (python3-build runs it, with no
# network), on Python's headers.
wheel_pkgs=(g++ python3 python3-dev python3-setuptools python3-wheel python3-build)
# `make build` configures the tests too (one build directory for both), so
# GoogleTest comes with the program's own needs.
run_pkgs=(cmake ninja-build g++ make pkg-config "${wheel_pkgs[@]}" qt6-base-dev
          qt6-base-dev-tools libgl-dev libfontconfig-dev qt6-wayland fonts-wine fonts-liberation
          fonts-dejavu-core librsvg2-bin libgtest-dev)
# The Python module is tested in a venv of its own, with Debian's pytest,
# Faker for its provider, mypy for its type stubs and numpy for its integers
# and truth values.
python_test_pkgs=(python3-venv python3-pytest python3-fake-factory python3-mypy python3-numpy)
# The web page: the generator compiled to WebAssembly by Debian's emscripten,
# whose optimiser needs acorn; node runs the module's tests.
web_pkgs=(emscripten node-acorn python3 make)
# The page is tested in the three browser engines: Chromium and Firefox ESR
# (driven by the tests' own puppeteer-core, from npm) and WebKitGTK (its
# WebDriver and the MiniBrowser of its library, under a private X server).
browser_pkgs=(chromium firefox-esr webkit2gtk-driver libwebkit2gtk-4.1-0 xvfb xauth)
# The Windows build: the programs and the C library cross-compiled by
# mingw-w64 (its -posix compilers, for std::thread and std::mutex), 32-bit and
# a 64-bit library, the installer by NSIS, the icon made from the SVG by
# rsvg-convert and icotool; the tests run them under Wine (32- and 64-bit, so
# the i386 architecture; on qemu's i386 emulator where the kernel runs no
# 32-bit code), the window under Xvfb.
windows_pkgs=(cmake ninja-build make python3 g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix
              wine wine32:i386 wine64 qemu-user-static nsis librsvg2-bin icoutils xvfb xauth)
# The test set runs the message boxes under a private X server with a window
# manager (IceWM) and reads the windows' properties back with xprop, and
# compares the C library's ABI with the last release's (abigail-tools).
test_pkgs=("${run_pkgs[@]}" clang libclang-rt-dev clang-format desktop-file-utils appstream
           dpkg-dev file git lintian groff-base groff man-db mandoc xvfb xauth icewm x11-utils zsh fish
           abigail-tools "${python_test_pkgs[@]}" "${web_pkgs[@]}" "${browser_pkgs[@]}"
           "${windows_pkgs[@]}")
declare -A sets=(
    [run]="${run_pkgs[*]}"
    [test]="${test_pkgs[*]}"
    [bench]="${run_pkgs[*]} python3-venv libbenchmark-dev xvfb xauth ${web_pkgs[*]} ${browser_pkgs[*]}"
    [fuzz]="${run_pkgs[*]} clang libclang-rt-dev"
    [package]="${run_pkgs[*]} dpkg-dev file lintian"
    [screenshot]="${run_pkgs[*]} xvfb xauth"
    [format]="clang-format git"
    [web]="${web_pkgs[*]} cmake ninja-build"
    [abi]="${run_pkgs[*]} abigail-tools git"
    [wheel]="${wheel_pkgs[*]}"
    [windows]="${windows_pkgs[*]}"
)

task=${1:-run}
[[ -n ${sets[$task]:-} ]] || { echo "setup: unknown task '$task'" >&2; exit 2; }
read -r -a wanted <<<"${sets[$task]}"
# The command-line generator's benchmark times a node program against it;
# node from another source than Debian's is fine, so only a missing one is
# installed.
if [[ $task == bench || $task == test ]]; then
    command -v node >/dev/null || wanted+=(nodejs)
    command -v npm >/dev/null || wanted+=(npm)
fi

if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
    echo "setup: this is not Debian or Ubuntu; install the equivalents of: ${wanted[*]}" >&2
    exit 1
fi

# What is installed, asked of dpkg once (a package of the machine's own
# architecture may come back as name:arch).
native=$(dpkg --print-architecture)
declare -A installed=()
while IFS=$'\t' read -r pkg status; do
    [[ $status == "install ok installed" ]] || continue
    installed[$pkg]=1
    if [[ $pkg == *:"$native" ]]; then installed[${pkg%:*}]=1; fi
done < <(dpkg-query -W -f='${binary:Package}\t${Status}\n' "${wanted[@]}" 2>/dev/null || true)
missing=()
for pkg in "${wanted[@]}"; do
    [[ -n ${installed[$pkg]:-} ]] || missing+=("$pkg")
done
((${#missing[@]} == 0)) && exit 0

echo "setup: installing ${missing[*]}"
if ((EUID == 0)); then
    sudo=()
elif command -v sudo >/dev/null; then
    sudo=(sudo)
else
    echo "setup: not root and no sudo; as root, run: apt-get install ${missing[*]}" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
# A package of another architecture (wine32:i386) needs that architecture
# known to dpkg before apt can see it.
for pkg in "${missing[@]}"; do
    [[ $pkg == *:* ]] || continue
    arch=${pkg#*:}
    if [[ $arch != "$(dpkg --print-architecture)" ]] &&
        ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
        "${sudo[@]}" dpkg --add-architecture "$arch"
    fi
done
# Another apt or dpkg (an unattended upgrade, a second build) may hold the
# lock for a while: apt waits for it rather than failing.
apt_wait=(-o DPkg::Lock::Timeout=600)
"${sudo[@]}" apt-get "${apt_wait[@]}" update -qq
"${sudo[@]}" apt-get "${apt_wait[@]}" install -y -qq --no-install-recommends "${missing[@]}"
