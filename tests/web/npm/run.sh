#!/usr/bin/env bash
# The packed npm package installed as a user installs it: into an empty
# folder, offline, from the tarball alone; then imported by Node.js
# (package.test.mjs) and by a plain page in Chromium (page.test.mjs, which
# the page's tests' packages drive: tests/web/node_modules).
#   run.sh TARBALL SCRATCH_DIR KARVELUNE_NAMES SOURCE_DIR
set -euo pipefail
tarball=$1 scratch=$2 names=$3 source=$4
here=$(cd "$(dirname "$0")" && pwd)

rm -rf "$scratch"
mkdir -p "$scratch/app"
cd "$scratch/app"
echo '{ "name": "app", "private": true, "type": "module" }' >package.json
npm install --offline --no-audit --no-fund --loglevel=error "$tarball" >/dev/null
[[ -f node_modules/karvelune/karvelune.js ]] || { echo "FAIL: the package holds no karvelune.js" >&2; exit 1; }
[[ ! -e node_modules/.package-lock.json ]] ||
    ! grep -q '"node_modules/[^k]' node_modules/.package-lock.json ||
    { echo "FAIL: the package brought dependencies" >&2; exit 1; }
cp "$here/package.test.mjs" "$here/page.html" .
KARVELUNE_NAMES=$names KARVELUNE_SOURCE=$source node --test package.test.mjs
KARVELUNE_APP=$scratch/app KARVELUNE_NAMES=$names node --test "$here/page.test.mjs"
