#!/usr/bin/env bash
# `make install`: installs a build under a prefix, through sudo when the
# prefix is not the user's, and lists the files in BUILD_DIR/installed-files.txt
# (out of the way of CPack, which writes install_manifest.txt of its own).
# Then, as a library's `make install` does on GNU/Linux, it makes the shared
# library loadable at once: ldconfig, as root, when the library's folder is
# one the loader searches (/usr/local/lib/<triplet> and the system's own);
# for any other folder, a note on how programs reach it. Nothing of the
# kind with DESTDIR, which stages files for someone else to install.
#   install.sh BUILD_DIR PREFIX
set -euo pipefail
build=$1
prefix=$(realpath -m "$2")

dir=${DESTDIR:-}$prefix
while [[ ! -d $dir ]]; do dir=$(dirname "$dir"); done
sudo=()
if ((EUID != 0)) && [[ ! -w $dir ]]; then sudo=(sudo); fi
(
    set -x
    "${sudo[@]}" cmake --install "$build" --prefix "$prefix"
    "${sudo[@]}" mv -f "$build/install_manifest.txt" "$build/installed-files.txt"
)

[[ -z ${DESTDIR:-} ]] || exit 0
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:[A-Z]*=//p' "$build/CMakeCache.txt")
[[ $libdir == /* ]] || libdir=$prefix/$libdir
ldconfig=$(PATH=$PATH:/usr/sbin:/sbin command -v ldconfig) || exit 0

# The folders ldconfig puts in the loader's cache: /etc/ld.so.conf's and the
# loader's own (listed without writing anything, which any user may do).
searched=false
while IFS= read -r folder; do
    if [[ $folder -ef $libdir ]]; then searched=true; fi
done < <("$ldconfig" -v -N -X 2>/dev/null | sed -n 's|^\(/[^:]*\):.*|\1|p')

if $searched && { ((EUID == 0)) || ((${#sudo[@]} > 0)); }; then
    (
        set -x
        "${sudo[@]}" "$ldconfig"
    )
elif $searched; then
    echo "install: libkarvelune.so.1 is in $libdir; run 'sudo ldconfig' so that programs find it"
else
    cat <<EOF
install: libkarvelune.so.1 is in a folder the loader does not search:
    $libdir
Programs built against it find it there with one of:
    LD_LIBRARY_PATH=$libdir when they run;
    -Wl,-rpath,$libdir when they are linked;
    the folder in a file of /etc/ld.so.conf.d/, then 'sudo ldconfig'.
To build against it, tell pkg-config PKG_CONFIG_PATH=$libdir/pkgconfig,
and CMake -DCMAKE_PREFIX_PATH=$prefix.
EOF
fi
