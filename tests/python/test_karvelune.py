"""The Python module as a user has it, installed from its wheel into a venv
(run.sh): the golden files and karvelune-names' names, its refusals in
Python's words, its defaults, records, streams and type stubs, and what a
careless or hostile caller may do to it.

KARVELUNE_NAMES is the karvelune-names to compare with; KARVELUNE_SOURCE is
the source tree.
"""

import collections
import csv
import inspect
import io
import itertools
import json
import os
import pickle
import re
import subprocess
import sys
from pathlib import Path

import numpy
import pytest

import karvelune

PROGRAM = os.environ["KARVELUNE_NAMES"]
SOURCE = Path(os.environ["KARVELUNE_SOURCE"])
GOLDEN = SOURCE / "tests/cli/golden"
# karvelune-names' short options, as the golden cases write them.
SHORT = {"n": "count", "s": "seed", "t": "translate", "r": "rude", "l": "letters",
         "u": "unique", "f": "format"}
LARGEST = 2**64 - 1


def run(*args, check=True):
    return subprocess.run([PROGRAM, *args], capture_output=True, text=True, check=check)


def python(script):
    """What `script` prints, run by this venv's python in a process of its
    own (a crash fails the test, not the test run)."""
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True,
                          timeout=300)
    assert done.returncode == 0, done.stderr
    return done.stdout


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


def test_the_venvs_module_from_the_wheel():
    # Not a module of the machine's, nor of the source tree: the one pip put
    # in this venv, on the stable ABI.
    assert sys.prefix != sys.base_prefix
    package = Path(karvelune.__file__).parent
    assert package.is_relative_to(sys.prefix), package
    assert Path(karvelune._karvelune.__file__).name == "_karvelune.abi3.so"
    assert (package / "py.typed").is_file()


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
    names = karvelune.names(**kwargs)
    got = as_records(names)
    assert len(got) == kwargs["count"] == len(expected)
    assert matching(got, expected) == expected
    assert names.seed == kwargs["seed"]
    # A stream gives the same names.
    assert as_records(karvelune.stream(**kwargs)) == got


@pytest.mark.parametrize("kwargs, args", [
    (dict(seed=3, prefix=1, river=2, place=0, suffix=2, complement=1, rude=True),
     ["-s", "3", "--prefix", "1", "--river", "2", "--place", "0", "--suffix", "2",
      "--complement", "1", "-r"]),
    (dict(seed=LARGEST, unique=True, min_letters=30, max_letters=35),
     ["-s", str(LARGEST), "-u", "--min-letters", "30", "--max-letters", "35"]),
    # A count beyond int64 is clamped: this far below, no prefix word.
    (dict(seed=0, prefix=-10**30, river=0), ["-s", "0", "--prefix", "-4", "--river", "0"]),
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


TOO_LONG = "these settings give names of more than 2000 words, the most a name may hold"


@pytest.mark.parametrize("kwargs, text", [
    # A value out of its range, said in Python's terms.
    (dict(count=-1), "count must be from 0 to 2**64 - 1, not -1"),
    (dict(seed=2**64), "seed must be from 0 to 2**64 - 1, not 18446744073709551616"),
    (dict(seed=-1), "seed must be from 0 to 2**64 - 1, not -1"),
    (dict(max_letters=-10**30),
     "max_letters must be from 0 to 2**64 - 1, not -1000000000000000000000000000000"),
    (dict(count=1 << 20000),
     "count must be from 0 to 2**64 - 1, not an int of more digits than Python writes"),
    # Settings that give no names: the library's texts, which name the
    # settings as the keywords do.
    (dict(prefix=3000), TOO_LONG),
    (dict(prefix=2**63), TOO_LONG),
    (dict(suffix=10**40), TOO_LONG),
    (dict(min_letters=9, max_letters=8), "min_letters is above max_letters"),
    (dict(min_letters=500), "no name has at least 500 letters with these settings: their names "
                            "have from 23 to 47 letters"),
    (dict(count=10**8, unique=True),
     "unique: these settings give 308000 distinct names, fewer than the 100000000 asked for"),
    (dict(count=5, unique=True, prefix=0, river=0, place=0, suffix=1, max_letters=4),
     "unique: these settings give 4 distinct names of at most 4 letters, fewer than the 5 "
     "asked for"),
], ids=["count-negative", "seed-over", "seed-negative", "bound-far-below", "count-huge",
        "word-limit", "word-limit-int64", "word-limit-clamped", "inverted-range", "no-length",
        "too-few-distinct", "none-in-range"])
def test_refusals(kwargs, text):
    for function in (karvelune.names, karvelune.stream):
        with pytest.raises(ValueError) as refused:
            function(**kwargs)
        assert str(refused.value) == text


class Index:
    """An int-like, as numpy's integers are."""

    def __init__(self, value):
        self.value = value

    def __index__(self):
        return self.value


class Hostile:
    def __index__(self):
        raise ZeroDivisionError("not a number today")


@pytest.mark.parametrize("call, error, text", [
    (lambda: karvelune.names(3, translate=1), TypeError,
     "names() argument 'translate' must be True or False, not int"),
    (lambda: karvelune.names(3, unique="yes"), TypeError,
     "names() argument 'unique' must be True or False, not str"),
    (lambda: karvelune.names("3"), TypeError, "names() argument 'count' must be int, not str"),
    (lambda: karvelune.names(True), TypeError, "names() argument 'count' must be int, not bool"),
    (lambda: karvelune.names(3, prefix=False), TypeError,
     "names() argument 'prefix' must be int, not bool"),
    (lambda: karvelune.names(3, seed=1.0), TypeError,
     "names() argument 'seed' must be int or None, not float"),
    (lambda: karvelune.names(None), TypeError,
     "names() argument 'count' must be int, not NoneType"),
    (lambda: karvelune.stream(min_letters=[]), TypeError,
     "stream() argument 'min_letters' must be int or None, not list"),
    (lambda: karvelune.names(3, colour=True), TypeError,
     "names() got an unexpected keyword argument 'colour'"),
    (lambda: karvelune.names(3, format="list"), TypeError,
     "names() got an unexpected keyword argument 'format'"),
    (lambda: karvelune.names(3, 4), TypeError,
     "names() takes at most 1 positional argument (2 given)"),
    (lambda: karvelune.stream(3, count=4), TypeError,
     "stream() got multiple values for argument 'count'"),
    (lambda: karvelune.Stream(), TypeError,
     "cannot create 'karvelune.Stream' instances: karvelune.stream() opens one"),
    # An __index__ of its own: what it raises, as Python says it.
    (lambda: karvelune.names(Index("3")), TypeError, None),
    (lambda: karvelune.names(3, seed=Hostile()), ZeroDivisionError, "not a number today"),
], ids=["flag-int", "flag-str", "count-str", "count-bool", "group-bool", "seed-float",
        "count-none", "bound-list", "unknown", "command-line-only", "two-positional",
        "count-twice", "stream-type", "index-not-int", "index-raises"])
def test_wrong_types_and_keywords(call, error, text):
    with pytest.raises(error) as refused:
        call()
    assert text is None or str(refused.value) == text


def test_numpys_integers_but_not_its_truth_values():
    assert karvelune.names(numpy.uint64(5), seed=numpy.int64(3), prefix=numpy.int8(-1)) == \
        karvelune.names(5, seed=3, prefix=-1)
    for keywords in (dict(count=numpy.bool_(True)), dict(prefix=numpy.True_),
                     dict(seed=numpy.False_)):
        keyword = next(iter(keywords))
        with pytest.raises(TypeError, match=f"^names\\(\\) argument '{keyword}' must be int"
                           r"( or None)?, not bool_?$"):
            karvelune.names(**keywords)


def test_int_likes_and_clamped_counts():
    plain = karvelune.names(30, seed=LARGEST, prefix=0, min_letters=15)
    assert karvelune.names(Index(30), seed=Index(LARGEST), prefix=Index(-2),
                           min_letters=Index(15)) == plain
    # Past int64 a word count means what int64's end does.
    assert karvelune.names(30, seed=LARGEST, prefix=-2**63, min_letters=15) == plain
    assert karvelune.names(30, seed=LARGEST, prefix=-10**100, min_letters=15) == plain


def test_defaults_are_the_tables():
    signature = inspect.signature(karvelune.names)
    assert inspect.signature(karvelune.stream) == signature
    defaults = {name: parameter.default for name, parameter in signature.parameters.items()}
    assert defaults["count"] == 1 and defaults["seed"] is None
    # Without a seed, a fresh one, which the list and the stream tell.
    one = karvelune.names()
    assert isinstance(one, karvelune.Names) and isinstance(one, list) and len(one) == 1
    assert isinstance(one.seed, int) and 0 <= one.seed <= LARGEST
    assert karvelune.names().seed != one.seed
    # Every default as the signature says it is what a setting not given is.
    assert karvelune.names(**(defaults | {"seed": one.seed})) == one
    assert karvelune.names(seed=one.seed) == one
    streamed = karvelune.stream()
    assert list(streamed) == karvelune.names(seed=streamed.seed)
    assert list(karvelune.stream(seed=one.seed)) == one
    # The help lists each keyword with its default.
    for function in (karvelune.names, karvelune.stream):
        for name, default in defaults.items():
            assert f"\n  {name}={default!r}: " in function.__doc__, (function, name)


def test_keywords_are_the_command_lines_options():
    help_text = run("--help").stdout
    options = re.findall(r"^\s+(?:-\w, )?--([\w-]+)", help_text, re.MULTILINE)
    own = {"print-seed", "format", "help", "version"}
    expected = [o.replace("-", "_") for o in options if o not in own]
    assert list(inspect.signature(karvelune.names).parameters) == expected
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
    # Lists and records go through pickle (multiprocessing) whole.
    listed = karvelune.names(3, seed=12, letters=True)
    again = pickle.loads(pickle.dumps(listed))
    assert type(again) is karvelune.Names and again == listed and again.seed == 12
    assert isinstance(again[0], karvelune.Name)


def test_streams():
    first = karvelune.stream(1000)
    assert list(first) == karvelune.names(1000, seed=first.seed)
    assert list(first) == []
    # No end in sight (read far past any batch), and lazy.
    endless = karvelune.stream(LARGEST, seed=4)
    assert list(itertools.islice(endless, 70000))[-3:] == karvelune.names(70000, seed=4)[-3:]
    assert karvelune.names(0, seed=4) == [] and list(karvelune.stream(0)) == []


def test_version_is_the_command_lines():
    assert run("--version").stdout == f"karvelune-names {karvelune.__version__}\n"


def test_non_ascii_names():
    # The French complements hold accented letters: each name's letters are
    # its characters.
    names = karvelune.names(300, seed=1, complement=2, translate=True)
    assert any(not n.name.isascii() for n in names)
    assert all(n.letters == len(n.name) for n in names)


def test_the_example():
    example = SOURCE / "examples/python/names.py"
    got = subprocess.run([sys.executable, str(example)], capture_output=True, text=True,
                         check=True).stdout
    expected = run("--seed", "2026", "--count", "12", "--prefix", "2", "--translate",
                   "--letters", "--format", "jsonl").stdout
    assert got == expected
    # Its reader gone before it writes (python3 names.py | head -5): it
    # stops quietly, as karvelune-names does.
    child = subprocess.Popen([sys.executable, str(example)], stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, text=True)
    child.stdout.close()
    assert (child.stderr.read(), child.wait()) == ("", 0)


def test_type_stubs(tmp_path):
    # What a type checker makes of calls, from the stubs the wheel holds.
    use = tmp_path / "use.py"
    use.write_text(
        "import karvelune\n"
        "def flag() -> bool:\n"
        "    return bool()\n"
        "reveal_type(karvelune.names(3))\n"
        "reveal_type(karvelune.names(3, translate=False, letters=False, prefix=2))\n"
        "reveal_type(karvelune.names(3, translate=True))\n"
        "reveal_type(karvelune.names(letters=True, seed=4))\n"
        "reveal_type(karvelune.names(3, translate=flag()))\n"
        "reveal_type(karvelune.stream(min_letters=None))\n"
        "reveal_type(karvelune.stream(3, letters=True))\n"
        "reveal_type(karvelune.stream(3, letters=flag()))\n"
        "reveal_type(karvelune.names(3).seed)\n"
        "reveal_type(next(karvelune.stream()))\n"
        "reveal_type(karvelune.names(1, letters=True)[0].french)\n"
        "karvelune.names(3, colour=True)\n"
        "karvelune.names(3, 4)\n")
    done = subprocess.run([sys.executable, "-m", "mypy", "--no-incremental",
                           "--cache-dir", str(tmp_path / "cache"), "--no-error-summary",
                           str(use)], capture_output=True, text=True, cwd=tmp_path)
    # (mypy shows a Name as the tuple it is.)
    shown = re.sub(r"Tuple\[[^]]*\], builtins\.int, fallback=karvelune\.Name\]", "karvelune.Name",
                   done.stdout)
    found = re.findall(r'^use\.py:(\d+): (?:note: Revealed type is "(.*)"|(error): (.*))$',
                       shown, re.MULTILINE)
    names, stream = "karvelune.Names[{}]", "karvelune.Stream[{}]"
    either = "Union[{0}, {1}]"
    assert [(int(line), revealed or f"error: {text}") for line, revealed, _, text in found] == [
        (4, names.format("builtins.str")),
        (5, names.format("builtins.str")),
        (6, names.format("karvelune.Name")),
        (7, names.format("karvelune.Name")),
        (8, either.format(names.format("builtins.str"), names.format("karvelune.Name"))),
        (9, stream.format("builtins.str")),
        (10, stream.format("karvelune.Name")),
        (11, either.format(stream.format("builtins.str"), stream.format("karvelune.Name"))),
        (12, "builtins.int"),
        (13, "builtins.str"),
        (14, "Union[builtins.str, None]"),
        (15, 'error: No overload variant of "names" matches argument types "int", "bool"  '
             '[call-overload]'),
        (16, 'error: No overload variant of "names" matches argument types "int", "int"  '
             '[call-overload]'),
    ], done.stdout + done.stderr


# What a careless or hostile caller may do: never a crash, a clean exception.

def test_one_stream_read_by_many_threads():
    # Threads that share a stream take turns: every name goes to one of them,
    # each in the stream's order.
    out = python("""
import threading, karvelune
count, settings = 200_000, dict(seed=5, complement=1)
shared = karvelune.stream(count, **settings)
got = [[] for _ in range(4)]
threads = [threading.Thread(target=lambda mine: mine.extend(shared), args=(mine,))
           for mine in got]
for thread in threads:
    thread.start()
for thread in threads:
    thread.join()
expected = karvelune.names(count, **settings)
def in_order(mine):
    rest = iter(expected)
    return all(name in rest for name in mine)
print(sorted(name for mine in got for name in mine) == sorted(expected),
      all(map(in_order, got)))
""")
    assert out == "True True\n"


@pytest.mark.parametrize("drawing", [
    "karvelune.names(3 * 10**7, seed=1)",
    # C code that reads a stream to its end, never back in Python between
    # two names
    "list(karvelune.stream(10**8, seed=1))",
    "set(karvelune.stream(2**64 - 1, seed=1))",
], ids=["names", "list-of-stream", "set-of-endless-stream"])
def test_ctrl_c_stops_a_long_list_and_frees_it(drawing):
    # Ctrl-C (SIGINT) once the list has grown by 20 MB: the drawing stops at
    # once, its peak memory far below the gigabytes of the whole list, and
    # what it made is freed.
    out = python("""
import os, signal, sys, threading, time, karvelune
def status(field):
    with open("/proc/self/status") as status:
        return int(status.read().split(field + ":")[1].split()[0])  # KiB
start, blocks = status("VmRSS"), sys.getallocatedblocks()
def interrupt():
    while status("VmRSS") < start + 20 * 1024:
        time.sleep(0.001)
    os.kill(os.getpid(), signal.SIGINT)
threading.Thread(target=interrupt, daemon=True).start()
try:
    DRAWING
    print("not interrupted")
except KeyboardInterrupt:
    print(status("VmHWM") - start, sys.getallocatedblocks() - blocks)
""".replace("DRAWING", drawing))
    grown, blocks = map(int, out.split())
    assert grown < 200 * 1024, f"{grown} KiB"
    assert blocks < 1000


def test_a_value_that_empties_the_keywords():
    # An __index__ may empty the very dict of keywords names() reads (found
    # here through the garbage collector), and fill the memory it freed.
    out = python("""
import gc, karvelune
class Index:
    def __init__(self, value):
        self.value = value
    def __index__(self):
        return self.value
class Emptying:
    def __index__(self):
        for keywords in gc.get_referrers(self):
            if isinstance(keywords, dict) and "seed" in keywords:
                keywords.clear()
        junk.extend(Index(1000 + i) for i in range(1000))
        return 2
junk = []
print(karvelune.names(**{"count": Emptying(), "seed": Index(7)}) == karvelune.names(2, seed=7))
""")
    assert out == "True\n"


@pytest.mark.parametrize("count", [10**10, 10**15, sys.maxsize, sys.maxsize + 1, LARGEST])
def test_more_names_than_a_list_holds(count):
    with pytest.raises(MemoryError) as refused:
        karvelune.names(count)
    assert str(refused.value).startswith(f"names({count}): ")
    assert "karvelune.stream()" in str(refused.value)
    # The settings themselves are fine: a stream draws them.
    assert next(karvelune.stream(count, seed=1)) == karvelune.names(seed=1)[0]
