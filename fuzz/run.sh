#!/usr/bin/env bash
# Runs every fuzz target for a bounded time on a scratch copy of its seed
# corpus, so that the committed corpus only changes by hand.
#   fuzz/run.sh BIN_DIR SECONDS
# Fails on the first crash, leak, sanitizer report, hang or broken property;
# the input that caused it is kept in fuzz/corpus-run/.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=$1
seconds=$2
targets=(ReadCountFuzz PressFuzz CliFuzz)

for target in "${targets[@]}"; do
    scratch=fuzz/corpus-run/$target
    rm -rf "$scratch"
    mkdir -p "$scratch"
    cp fuzz/corpus/"$target"/* "$scratch"/
    log=fuzz/corpus-run/$target.log
    echo "fuzz: $target for ${seconds} s"
    if ! "$bin/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix=fuzz/corpus-run/"$target"- "$scratch" >"$log" 2>&1; then
        tail -n 60 "$log"
        echo "fuzz: $target FAILED (log: $log)" >&2
        exit 1
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz: $target: $runs executions, corpus $(ls "$scratch" | wc -l) inputs, no failure"
done
