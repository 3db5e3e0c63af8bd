#!/usr/bin/env bash
# Runs every benchmark of a bench build and prints its figures: medians and
# ratios measured in this one run.
#   bench/run.sh BUILD_DIR [START_UP_RUNS [WEB_SITE_DIR]]
# With KARVELUNE_BENCH_BRIEF=1 (make test), every benchmark takes one round
# on about a hundredth of its work, to show that it runs: its figures mean
# nothing. The byte checks still run, on those smaller counts.
set -euo pipefail
bin=$1/bin
runs=${2:-30}
brief=0
[[ ${KARVELUNE_BENCH_BRIEF:-} != 1 ]] || brief=1
# An amount of work (names): a hundredth of it in a brief run.
work() { echo $(($1 / (brief ? 100 : 1))); }
((brief == 0)) || runs=1

# Every process of the run is pinned to the same CPUs where taskset can pin
# them: KARVELUNE_BENCH_CPUS, by default the last four of the machine's.
if [[ -z ${KARVELUNE_BENCH_PINNED:-} ]] && command -v taskset >/dev/null; then
    cpus=$(nproc)
    cpus=${KARVELUNE_BENCH_CPUS:-$((cpus > 4 ? cpus - 4 : 0))-$((cpus - 1))}
    if taskset -c "$cpus" true 2>/dev/null; then
        export KARVELUNE_BENCH_PINNED=$cpus
        exec taskset -c "$cpus" "$0" "$@"
    fi
fi
echo "== the machine"
echo "$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), $(nproc --all) CPUs," \
    "pinned to ${KARVELUNE_BENCH_PINNED:-none}; load average $(cut -d' ' -f1-3 /proc/loadavg);" \
    "$(uname -sm)"
((brief == 0)) || echo "a brief run: one round of each benchmark on a hundredth of its work; no figure means anything"

echo "== ComposeName and the possibility caption (Google Benchmark, medians of 10)"
# The whole report goes to a file first, so that a failing benchmark's own
# message is shown rather than filtered away.
report=$(mktemp)
trap 'rm -f "$report"' EXIT
if ((brief)); then
    # One repetition in a hundredth of the default time: its own lines.
    compose=(--benchmark_min_time=0.005) shown='Benchmark|----|^[A-Za-z]+Bench/'
else
    compose=(--benchmark_repetitions=10 --benchmark_report_aggregates_only=true
        --benchmark_display_aggregates_only=true) shown='Benchmark|----|_median'
fi
if ! "$bin/ComposeBench" "${compose[@]}" >"$report" 2>&1; then
    cat "$report" >&2
    echo "bench: ComposeBench failed" >&2
    exit 1
fi
grep -E "$shown" "$report"

echo "== the window on the offscreen platform"
QT_QPA_PLATFORM=offscreen "$bin/PressBench"

echo "== start-up against a bare Qt window"
QT_QPA_PLATFORM=offscreen "$bin/StartupBench" "$runs" "$bin/BareWindow" "$bin/karvelune"
if command -v xvfb-run >/dev/null; then
    env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY xvfb-run -a -s "-screen 0 1280x1024x24" \
        "$bin/StartupBench" "$runs" "$bin/BareWindow" "$bin/karvelune"
else
    echo "start-up on X11: skipped, Xvfb is not installed (scripts/setup.sh bench installs it)"
fi

echo "== karvelune-names: 10 million names to /dev/null, a whole process, against its floor and a peer"
# The floor writes the command line's bytes, or the run stops here.
names=$(work 10000000)
for format in list text csv jsonl; do
    if ! cmp <("$bin/NamesFloor" "$format" 1 "$names") \
        <("$bin/karvelune-names" --seed 1 --count "$names" --format "$format"); then
        echo "bench: NamesFloor and karvelune-names differ in $format" >&2
        exit 1
    fi
done
peer=$(dirname "$0")/peer
# The peer's package, pinned by its lock file.
(cd "$peer" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
"$bin/NamesBench" "$bin/karvelune-names" "$bin/NamesFloor" "$peer/peer.mjs"

echo "== the C library: a million names through karvelune_write, against karvelune-names"
if ! cmp <("$bin/LibraryBench" --write) \
    <("$bin/karvelune-names" --seed 1 --count "$(work 1000000)" --format list); then
    echo "bench: LibraryBench and karvelune-names differ" >&2
    exit 1
fi
"$bin/LibraryBench" "$bin/karvelune-names"

echo "== the web page in headless Chromium: its weight, its start, names in bulk against the peer"
if [[ -n ${3:-} ]]; then
    # Driven and served as the page's tests do, with their packages
    # (puppeteer-core), pinned by their lock file: installed as the build of
    # the tests installs them, when the lock is newer than what is there.
    tests_web=$(dirname "$0")/../tests/web
    [[ $tests_web/node_modules/.package-lock.json -nt $tests_web/package-lock.json ]] ||
        (cd "$tests_web" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
    node "$(dirname "$0")/web/web_bench.mjs" "$3" "$peer/node_modules/@faker-js/faker/dist"
    node "$(dirname "$0")/web/press_bench.mjs" "$3" "$bin/karvelune-names"
else
    echo "skipped: no web page given (make bench builds it)"
fi

echo "== the Python module: a million names against Python's own strings, a stream's memory"
# Its wheel, installed into a fresh venv as its users install it.
venv=$(mktemp -d)
trap 'rm -f "$report"; rm -rf "$venv"' EXIT
/usr/bin/python3 -m venv "$venv"
"$venv/bin/pip" install --quiet --no-index --no-deps --disable-pip-version-check \
    "$1"/python/dist/karvelune-*.whl
"$venv/bin/python" "$(dirname "$0")/python/python_bench.py"
rm -rf "$venv"

echo "== the npm package in Node.js: a million names against the peer, a stream's memory"
# The newest tarball (make bench packs it just before), as an absolute path:
# npm installs it from another folder.
tarball=$(ls -t "${3:-/nonexistent}"/../npm/karvelune-*.tgz 2>/dev/null | head -n1 || true)
if [[ -n $tarball ]]; then
    tarball=$(realpath "$tarball")
    app=$(mktemp -d)
    trap 'rm -f "$report"; rm -rf "$app"' EXIT
    (cd "$app" && echo '{ "private": true }' >package.json &&
        npm install --offline --no-audit --no-fund --loglevel=error "$tarball" >/dev/null)
    node --expose-gc "$(dirname "$0")/npm/npm_bench.mjs" "$app/node_modules/karvelune" \
        "$peer/node_modules/@faker-js/faker"
else
    echo "skipped: no npm package (make bench packs it with make npm)"
fi

echo "== the Windows window under Wine: start-up against a bare window of the same toolchain"
"$(dirname "$0")/win/run.sh" "${KARVELUNE_WINDOWS_BUILD:-$(dirname "$0")/../build-windows}" "$runs"
