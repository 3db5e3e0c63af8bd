#!/usr/bin/env bash
# Runs the commands of examples/README.md, each in the folder it names,
# against the library installed into a scratch prefix, and compares what each
# example writes with karvelune-names; the Python example with the module
# installed there too. The README's set-up runs as printed on make install's
# own tree (build-package); on another tree, its install takes the place of
# `make install`, with the variables the set-up sets. Nothing may be left in
# examples/. (The snippets of README.md are run by tests/docs.)
#   run.sh BUILD_DIR SCRATCH_DIR KARVELUNE_NAMES SOURCE_DIR
set -euo pipefail
build_dir=$1 scratch=$2 names=$3 source=$4
readme=$source/examples/README.md

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The lines of the first LANG block after the line HEADING of FILE, up to the
# next heading.
block() { # file, heading, lang
    awk -v heading="$2" -v fence="\`\`\`$3" '
        $0 == heading { inside = 1; next }
        inside && /^#/ { exit }
        inside && $0 == fence { taking = 1; next }
        taking && $0 == "```" { exit }
        taking { print }' "$1"
}

rm -rf "$scratch"
mkdir -p "$scratch"
prefix=$scratch/prefix
site=$(sed -n 's/^KARVELUNE_WEB_SITE:[A-Z]*=//p' "$build_dir/CMakeCache.txt")
setup=$(block "$readme" "## Set-up" sh)
for variable in prefix libdir PKG_CONFIG_PATH LD_LIBRARY_PATH CMAKE_PREFIX_PATH build tarball; do
    grep -Eq "^(export )?$variable=" <<<"$setup" ||
        fail "examples/README.md's set-up no longer sets $variable; update this script"
done
if [[ $build_dir -ef $source/build-package && -n $site ]]; then
    # make install's own tree, and the page's: the set-up as printed, from
    # the top of the source tree, with the scratch prefix in place of its
    # example's; its variables kept for the commands below.
    (
        unset MAKEFLAGS MFLAGS MAKELEVEL
        cd "$source"
        sed "s|^prefix=.*|prefix=$(printf '%q' "$prefix")|" <<<"$setup" >"$scratch/setup.sh"
        echo 'declare -p prefix libdir PKG_CONFIG_PATH LD_LIBRARY_PATH CMAKE_PREFIX_PATH tarball' \
            >>"$scratch/setup.sh"
        bash -euo pipefail "$scratch/setup.sh" >"$scratch/setup.out" 2>"$scratch/setup.log"
    ) || { cat "$scratch/setup.log" >&2; fail "examples/README.md's set-up fails"; }
    # shellcheck disable=SC1091
    source <(grep '^declare' "$scratch/setup.out")
    export PKG_CONFIG_PATH LD_LIBRARY_PATH CMAKE_PREFIX_PATH
else
    # Another tree: its install, with the variables the set-up sets.
    for component in libkarvelune1 libkarvelune-dev; do
        cmake --install "$build_dir" --prefix "$prefix" --component "$component" >/dev/null
    done
    libdir=$prefix/$(sed -n 's/^CMAKE_INSTALL_LIBDIR:[A-Z]*=//p' "$build_dir/CMakeCache.txt")
    tarball=
    if [[ -n $site ]]; then
        tarball=$(echo "$site"/../npm/karvelune-*.tgz)
    fi
    export PKG_CONFIG_PATH=$libdir/pkgconfig LD_LIBRARY_PATH=$libdir CMAKE_PREFIX_PATH=$prefix
fi
# Every warning an error (CMake reads CXXFLAGS); npm offline and quiet.
export CXXFLAGS="-Wall -Wextra -Werror" npm_config_offline=true npm_config_audit=false \
    npm_config_fund=false npm_config_update_notifier=false npm_config_loglevel=error
mkdir "$scratch/build"
before=$(find "$source/examples" | sort)

# Runs an example's commands from the README in its folder: all but the last
# line, which builds it, into NAME.log; the last, which runs it, into NAME.out.
run_example() { # name, heading, folder
    local commands script=$scratch/$1.sh
    commands=$(block "$readme" "$2" sh)
    [[ -n $commands ]] || fail "examples/README.md has no commands under '$2'"
    {
        echo 'set -euo pipefail'
        printf 'cd %q\n' "$source/examples/$3"
        echo '{'
        sed '$d' <<<"$commands"
        printf '} >%q 2>&1\n' "$scratch/$1.log"
        sed -n '$p' <<<"$commands"
    } >"$script"
    build=$scratch/build tarball=$tarball bash "$script" >"$scratch/$1.out" ||
        { cat "$scratch/$1.log" >&2; fail "the $1 example's commands fail"; }
}

run_example c "## C: \`c/names.c\`, built with pkg-config" c
! grep -i 'warning' "$scratch/c.log" || fail "the C example builds with warnings"
"$names" --seed 42 --count 10 --translate --format csv >"$scratch/c.expected"
cmp "$scratch/c.out" "$scratch/c.expected" || fail "the C example differs from karvelune-names"
# It loads the installed library, by its SONAME.
loaded=$(ldd "$scratch/build/names-c")
[[ $loaded == *"libkarvelune.so.1 => $libdir/libkarvelune.so.1 "* ]] ||
    fail "the C example does not load $libdir/libkarvelune.so.1: $loaded"

run_example cpp "## C++: \`cpp/\`, built with CMake's \`find_package(Karvelune)\`" cpp
"$names" --seed 7 --count 20 --unique --max-letters 24 --letters --format jsonl \
    >"$scratch/cpp.expected"
cmp "$scratch/cpp.out" "$scratch/cpp.expected" || fail "the C++ example differs from karvelune-names"

# Python, the module installed under the prefix as `make install` puts it.
if grep -q '^KARVELUNE_PYTHON_MODULE:' "$build_dir/CMakeCache.txt"; then
    cmake --install "$build_dir" --prefix "$prefix" --component python3-karvelune >/dev/null
    PYTHONPATH=$prefix/lib/python3/dist-packages python3 "$source/examples/python/names.py" \
        >"$scratch/python.out"
    "$names" --seed 2026 --count 12 --prefix 2 --translate --letters --format jsonl \
        >"$scratch/python.expected"
    cmp "$scratch/python.out" "$scratch/python.expected" ||
        fail "the Python example differs from karvelune-names"
    # The Faker example, by Debian's python3, which has Faker: five lines,
    # the same on every run.
    for run in 1 2; do
        PYTHONPATH=$prefix/lib/python3/dist-packages /usr/bin/python3 \
            "$source/examples/python/faker_villages.py" >"$scratch/faker.$run"
    done
    [[ $(wc -l <"$scratch/faker.1") -eq 5 ]] || fail "the Faker example does not write five lines"
    cmp "$scratch/faker.1" "$scratch/faker.2" || fail "the Faker example differs from run to run"
fi

# Node.js, with the npm package installed from its tarball (make npm), when
# the web build that packs it is known.
if [[ -n $tarball ]]; then
    run_example node "## Node.js: \`node/names.mjs\`" node
    "$names" --seed 42 --count 10 --unique --translate --letters --format jsonl >"$scratch/node.expected"
    cmp "$scratch/node.out" "$scratch/node.expected" || fail "the Node.js example differs from karvelune-names"
fi

[[ $(find "$source/examples" | sort) == "$before" ]] ||
    fail "the examples' commands left files in examples/: $(diff <(echo "$before") \
        <(find "$source/examples" | sort) | sed -n 's/^> //p')"

echo "the examples write what karvelune-names writes"
