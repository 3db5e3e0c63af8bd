#!/usr/bin/env bash
# Installs the Python module's wheel into a fresh venv, with pip, the way a
# user does, and runs the module's tests (pytest) with the venv's python.
#   run.sh PYTHON WHEEL SCRATCH_DIR KARVELUNE_NAMES SOURCE_DIR [PYTEST_ARGUMENT...]
# The venv is a plain one: it holds pip, setuptools and the module alone.
# pytest, Faker and mypy, which the tests use, are Debian's (python3-pytest,
# python3-fake-factory, python3-mypy): their folders are added at the end of
# the venv's path, so that the venv's own module comes first whatever else
# is installed on the machine. The tests check that it does.
set -euo pipefail
python=$1 wheel=$2 scratch=$3 names=$(realpath "$4") source=$(realpath "$5")
shift 5

rm -rf "$scratch"
mkdir -p "$scratch"
venv=$scratch/venv
"$python" -m venv "$venv"
"$venv/bin/pip" install --quiet --no-index --no-deps --disable-pip-version-check "$wheel"

site=$("$venv/bin/python" -c 'import sysconfig; print(sysconfig.get_paths()["purelib"])')
"$python" -c '
import os, sys
import faker, mypy, pytest
for module in (pytest, faker, mypy):
    print(os.path.dirname(os.path.dirname(module.__file__)))
' | sort -u >"$site/zz-debian-test-tools.pth"

cd "$scratch"
KARVELUNE_NAMES=$names KARVELUNE_SOURCE=$source PYTHONDONTWRITEBYTECODE=1 \
    "$venv/bin/python" -m pytest -q -p no:cacheprovider "$source/tests/python" "$@"
