"""The Python module against karvelune-names: the golden files, the same
names as the command line for any settings, its refusals with its texts, and
the module's own types.

Run by CTest with the built package on PYTHONPATH and KARVELUNE_NAMES set to
the karvelune-names to compare with; KARVELUNE_SOURCE is the source tree.
"""

import csv
import io
import itertools
import json
import os
import re
import subprocess
from pathlib import Path

import pytest

import karvelune

PROGRAM = os.environ["KARVELUNE_NAMES"]
GOLDEN = Path(os.environ["KARVELUNE_SOURCE"]) / "tests/cli/golden"
# karvelune-names' short options, as the golden cases write them.
SHORT = {"n": "count", "s": "seed", "t": "translate", "r": "rude", "l": "letters",
         "u": "unique", "f": "format"}


def run(*args, check=True):
    return subprocess.run([PROGRAM, *args], capture_output=True, text=True, check=check)


def count_value(text):
    """A count as karvelune-names reads it: decimal, or $/x/0x hexadecimal."""
    hexadecimal = re.fullmatch(r"(?:\$|0?x)([0-9A-Fa-f]+)", text)
    return int(hexadecimal.group(1), 16) if hexadecimal else int(text)


def keywords_of(args):
    """The keywords of names() that ask what the command line `args` asks,
    and the format the command line writes."""
    kwargs, output = {}, "text"
    args = list(args)
    while args:
        arg = args.pop(0)
        if arg.startswith("--"):
            name, _, value = arg[2:].partition("=")
        else:
            name, value = SHORT[arg[1]], arg[2:]
        flag = name in ("translate", "rude", "letters", "unique")
        if not flag and not value:
            value = args.pop(0)
        if name == "format":
            output = value
        elif flag:
            kwargs[name] = True
        else:
            kwargs[name.replace("-", "_")] = count_value(value)
    return kwargs, output


def cases():
    for line in (GOLDEN / "cases.txt").read_text().splitlines():
        if line and not line.startswith("#"):
            name, *args = line.split(" ")
            yield pytest.param(name, args, id=name)


def records(text, output):
    """(name, french, letters) of each record of karvelune-names' output, with
    None where the format leaves a field out."""
    if output == "list":
        return [(line, None, None) for line in text.splitlines()]
    if output == "jsonl":
        return [(r["name"], r.get("french"), r.get("letters"))
                for r in map(json.loads, text.splitlines())]
    if output == "csv":
        rows = list(csv.DictReader(io.StringIO(text, newline="")))
        return [(r["name"], r.get("french"), int(r["letters"]) if "letters" in r else None)
                for r in rows]
    raise ValueError(output)


def as_records(names):
    return [(n, None, None) if isinstance(n, str) else tuple(n) for n in names]


def matching(got, expected):
    """`got` with the fields left out of `expected` left out too."""
    return [tuple(g if e is not None else None for g, e in zip(gr, er))
            for gr, er in zip(got, expected)]


@pytest.mark.parametrize("case, args", cases())
def test_golden_cases(case, args):
    kwargs, output = keywords_of(args)
    if output == "text":
        # The text format is for people: the same run as JSON lines (the
        # command line's own tests hold it to its golden file).
        output, text = "jsonl", run(*args, "--format", "jsonl").stdout
    else:
        text = (GOLDEN / f"{case}.out").read_text(encoding="utf-8")
    expected = records(text, output)
    got = as_records(karvelune.names(**kwargs))
    assert len(got) == kwargs["count"] == len(expected)
    assert matching(got, expected) == expected
    # A stream gives the same names.
    assert as_records(karvelune.stream(**kwargs)) == got


@pytest.mark.parametrize("kwargs, args", [
    (dict(seed=3, prefix=1, river=2, place=0, suffix=2, complement=1, rude=True),
     ["-s", "3", "--prefix", "1", "--river", "2", "--place", "0", "--suffix", "2",
      "--complement", "1", "-r"]),
    (dict(seed=2**64 - 1, unique=True, min_letters=30, max_letters=35),
     ["-s", str(2**64 - 1), "-u", "--min-letters", "30", "--max-letters", "35"]),
    (dict(seed=0, prefix=-4, river=0), ["-s", "0", "--prefix", "-4", "--river", "0"]),
], ids=["counts", "unique-range", "negative"])
def test_many_names_are_the_command_lines(kwargs, args):
    count = 20000
    expected = run("-n", str(count), "-f", "jsonl", "-t", "-l", *args).stdout.splitlines()
    expected = [json.loads(line) for line in expected]
    plain = karvelune.names(count, **kwargs)
    assert plain == [r["name"] for r in expected]
    full = karvelune.names(count, translate=True, letters=True, **kwargs)
    assert [tuple(n) for n in full] == [(r["name"], r["french"], r["letters"]) for r in expected]
    assert list(karvelune.stream(count, **kwargs)) == plain


@pytest.mark.parametrize("kwargs, args", [
    (dict(count=-1), ["-n", "-1"]),
    (dict(count=1, seed=2**64), ["-s", str(2**64)]),
    (dict(count=1, seed=-1), ["-s", "-1"]),
    (dict(count=1, prefix=10**22), ["--prefix", str(10**22)]),
    (dict(count=1, prefix=3000), ["--prefix", "3000"]),
    (dict(count=1, min_letters=9, max_letters=8), ["--min-letters", "9", "--max-letters", "8"]),
    (dict(count=1, min_letters=500), ["--min-letters", "500"]),
    (dict(count=10**8, unique=True), ["-n", str(10**8), "-u"]),
    (dict(count=5, unique=True, prefix=0, river=0, place=0, suffix=1, max_letters=4),
     ["-n", "5", "-u", "--prefix", "0", "--river", "0", "--place", "0", "--suffix", "1",
      "--max-letters", "4"]),
], ids=["count", "seed-over", "seed-negative", "count-text", "word-limit", "inverted-range",
        "no-length", "too-few-distinct", "none-in-range"])
def test_refusals_are_the_command_lines(kwargs, args):
    failed = run(*args, check=False)
    assert failed.returncode in (1, 2) and failed.stdout == ""
    text = re.fullmatch(r"karvelune-names: (.*?)(?: \(see --help\))?\n", failed.stderr).group(1)
    with pytest.raises(ValueError) as refused:
        karvelune.names(**kwargs)
    assert str(refused.value) == text
    with pytest.raises(ValueError) as refused:
        karvelune.stream(**kwargs)
    assert str(refused.value) == text


@pytest.mark.parametrize("call", [
    lambda: karvelune.names(3, translate=1),
    lambda: karvelune.names(3, unique="yes"),
    lambda: karvelune.names(3, prefix="3"),
    lambda: karvelune.names(3, prefix=True),
    lambda: karvelune.names(3, seed=1.0),
    lambda: karvelune.names("3"),
    lambda: karvelune.names(3, colour=True),
    lambda: karvelune.names(3, format="list"),
    lambda: karvelune.names(),
    lambda: karvelune.names(3, 4),
    lambda: karvelune.names(3, count=4),
    lambda: karvelune.stream(min_letters=[]),
], ids=["flag-int", "flag-str", "count-str", "count-bool", "seed-float", "count-text",
        "unknown", "command-line-only", "no-count", "two-positional", "count-twice",
        "letters-list"])
def test_wrong_types_and_keywords(call):
    with pytest.raises(TypeError):
        call()


def test_keywords_are_the_command_lines_options():
    help_text = run("--help").stdout
    options = re.findall(r"^\s+(?:-\w, )?--([\w-]+)", help_text, re.MULTILINE)
    own = {"print-seed", "format", "help", "version"}
    expected = [o.replace("-", "_") for o in options if o not in own]
    keywords = [k for k in __import__("inspect").signature(karvelune.names).parameters]
    assert keywords == expected
    assert [k for k in __import__("inspect").signature(karvelune.stream).parameters] == expected
    # Every one of them reaches the run (a keyword read and then dropped
    # would give the plain names).
    plain = karvelune.names(50, seed=8)
    for keyword, value in [("prefix", 1), ("river", 0), ("place", 2), ("suffix", 0),
                           ("complement", 1), ("rude", True), ("min_letters", 40),
                           ("max_letters", 30)]:
        assert karvelune.names(50, seed=8, **{keyword: value}) != plain, keyword


def test_records():
    name, = karvelune.names(1, seed=12, letters=True)
    assert isinstance(name, karvelune.Name)
    assert name.french is None and name.letters == len(name.name)
    assert karvelune.names(1, seed=12) == [name.name]
    with pytest.raises(AttributeError):
        name.letters = 3
    translated, = karvelune.names(1, seed=12, translate=True)
    assert translated.name == name.name and translated.french
    assert translated.letters == name.letters
    assert "karvelune.Name(name=" in repr(name)


def test_streams():
    # Without a seed: a fresh one, told by the stream, that draws its names
    # again.
    first = karvelune.stream(1000)
    assert isinstance(first.seed, int) and 0 <= first.seed < 2**64
    assert list(first) == karvelune.names(1000, seed=first.seed)
    assert list(first) == []
    assert karvelune.stream().seed != karvelune.stream().seed
    # No count: no end (read far past any batch), and lazy.
    endless = karvelune.stream(seed=4)
    assert list(itertools.islice(endless, 70000))[-3:] == karvelune.names(70000, seed=4)[-3:]
    assert next(karvelune.stream(10**18, seed=4)) == karvelune.names(1, seed=4)[0]
    assert karvelune.names(0, seed=4) == [] and list(karvelune.stream(0)) == []
    with pytest.raises(TypeError):
        karvelune.Stream()


def test_version_is_the_command_lines():
    assert run("--version").stdout == f"karvelune-names {karvelune.__version__}\n"
    assert re.fullmatch(r"\d+\.\d+\.\d+", karvelune.__version__)


def test_non_ascii_names():
    # The French complements hold accented letters: each name's letters are
    # its characters.
    names = karvelune.names(300, seed=1, complement=2, translate=True)
    assert any(not n.name.isascii() for n in names)
    assert all(n.letters == len(n.name) for n in names)


def test_stubs_name_every_keyword():
    stubs = (Path(karvelune.__file__).parent / "__init__.pyi").read_text()
    for keyword in __import__("inspect").signature(karvelune.names).parameters:
        assert f" {keyword}:" in stubs or f"({keyword}:" in stubs
    compile(stubs, "__init__.pyi", "exec")
