#!/usr/bin/env bash
# The man page formats without a warning from either formatter.
#   check-man.sh GROFF MANDOC PAGE
set -euo pipefail
groff=$1 mandoc=$2 page=$3
warnings=$("$groff" -man -ww -z "$page" 2>&1)
warnings+=$("$mandoc" -T lint -W all "$page" 2>&1 || true)
if [[ -n $warnings ]]; then
    printf '%s\n' "$warnings"
    exit 1
fi
echo "man page: no warnings from groff or mandoc"
