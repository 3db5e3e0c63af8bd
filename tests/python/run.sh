#!/usr/bin/env bash
# The Python module as its users have it: its wheel installed by pip into a
# fresh venv, then its tests run by that venv's python.
#   run.sh install PYTHON WHEEL VENV
#   run.sh test VENV KARVELUNE_NAMES SOURCE_DIR [PYTEST_ARGUMENT...]
# The venv is a plain one: it holds pip, setuptools and the module alone.
# pytest, Faker, mypy and numpy, which the tests use, are Debian's
# (python3-pytest, python3-fake-factory, python3-mypy, python3-numpy): their
# folders are added at the end of the venv's path, so that the venv's own
# module comes first whatever else is installed on the machine. The tests check that it does.
set -euo pipefail

case $1 in
install)
    python=$2 wheel=$3 venv=$4
    rm -rf "$venv"
    "$python" -m venv "$venv"
    "$venv/bin/pip" install --quiet --no-index --no-deps --disable-pip-version-check "$wheel"
    site=$("$venv/bin/python" -c 'import sysconfig; print(sysconfig.get_paths()["purelib"])')
    "$python" -c '
import os
import faker, mypy, numpy, pytest
for module in (pytest, faker, mypy, numpy):
    print(os.path.dirname(os.path.dirname(module.__file__)))
' | sort -u >"$site/zz-debian-test-tools.pth"
    ;;
test)
    venv=$(realpath "$2") names=$(realpath "$3") source=$(realpath "$4")
    shift 4
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    cd "$scratch"
    KARVELUNE_NAMES=$names KARVELUNE_SOURCE=$source PYTHONDONTWRITEBYTECODE=1 \
        "$venv/bin/python" -m pytest -q -p no:cacheprovider "$source/tests/python" "$@"
    ;;
*)
    echo "run.sh: install or test, not '$1'" >&2
    exit 2
    ;;
esac
