#!/usr/bin/env python3
"""karvelune-names as a process: seeded output against golden files, the
formats read back with Python's csv and json modules, bad usage, pipes, full
disks, --unique and the letter filters.

    cli_test.py PROGRAM VERSION SOURCE_DIR PRINT_WORD_LISTS BASH_COMPLETION [-k PATTERN]...

KARVELUNE_UPDATE_GOLDEN=1 rewrites the golden files: do it only for a change
of seeded output that is meant, and say so in the commit. KARVELUNE_RUNNER,
when set, is a command that runs the programs (split as a shell splits
words): the Windows build's tests run them under Wine.
"""
import csv
import io
import json
import os
import pathlib
import re
import shlex
import subprocess
import sys
import tempfile
import time
import unittest

PROGRAM, VERSION, SOURCE = sys.argv[1], sys.argv[2], pathlib.Path(sys.argv[3])
RUNNER = shlex.split(os.environ.get("KARVELUNE_RUNNER", ""))
# Seconds within which a refusal is "at once" (a search that does not stop
# takes minutes): more where the runner is an emulator, KARVELUNE_AT_ONCE.
AT_ONCE = float(os.environ.get("KARVELUNE_AT_ONCE", "20"))
COMMAND = [*RUNNER, PROGRAM]
# KARVELUNE_ARGUMENTS=utf-16: the program's arguments are UTF-16 (Windows),
# which cannot hold bytes that are not UTF-8; Wine makes up what it passes
# for some of them.
UTF16_ARGUMENTS = os.environ.get("KARVELUNE_ARGUMENTS") == "utf-16"
PRINT_WORD_LISTS = sys.argv[4]
GOLDEN = SOURCE / "tests/cli/golden"
COMPLETION = pathlib.Path(sys.argv[5])
HINT = " (see --help)\n"
# The formats in the program's order, as its completion (made from its
# table) offers them.
FORMATS = re.search(r'formats="([^"]*)"', COMPLETION.read_text()).group(1).split()


def read_word_lists():
    """The word lists as the library holds them, so that the figures these
    tests expect follow the data instead of restating it."""
    printed = subprocess.run([*RUNNER, PRINT_WORD_LISTS], capture_output=True, check=True, timeout=30)
    return json.loads(printed.stdout.decode("utf-8"))


WORDS = read_word_lists()
# Three prefix words, then one river, place and suffix word each: the groups of
# a name at the window's first counts, spelt out.
THREE_ONE_ONE_ONE = ["--prefix", "3", "--river", "1", "--place", "1", "--suffix", "1",
                     "--complement", "0"]
THREE_ONE_ONE_ONE_LISTS = ["PrefixWords"] * 3 + ["RiverWords", "PlaceWords", "SuffixWords"]


def names_by_length(lists):
    """How many word choices give each name length, one list after another."""
    counts = {0: 1}
    for name in lists:
        following = {}
        for length, ways in counts.items():
            for word in WORDS[name]:
                following[length + len(word)] = following.get(length + len(word), 0) + ways
        counts = following
    return counts


# The limit stops a run that hangs; it is no speed check (a build under the
# sanitizers on a busy machine is many times slower).
def run(*args, timeout=600):
    return subprocess.run([*COMMAND, *args], capture_output=True, timeout=timeout)


def ok(*args):
    result = run(*args)
    assert result.returncode == 0 and result.stderr == b"", (args, result)
    return result.stdout.decode("utf-8")


# Seeded output that users rely on: never changes unless on purpose. The
# cases are shared with the C library's tests.
GOLDEN_CASES = {
    line.split()[0]: line.split()[1:]
    for line in (GOLDEN / "cases.txt").read_text(encoding="utf-8").splitlines()
    if line.strip() and not line.startswith("#")
}


class Golden(unittest.TestCase):
    def test_seeded_output_is_the_golden_files(self):
        update = os.environ.get("KARVELUNE_UPDATE_GOLDEN") == "1"
        for name, args in GOLDEN_CASES.items():
            with self.subTest(name):
                output = run(*args)
                self.assertEqual((output.returncode, output.stderr), (0, b""))
                path = GOLDEN / f"{name}.out"
                if update:
                    path.write_bytes(output.stdout)
                self.assertEqual(output.stdout, path.read_bytes())

    def test_same_seed_same_bytes_other_seed_other_names(self):
        args = ["-n", "300", "-f", "jsonl", "-t", "-l", "--complement", "1"]
        first = ok("-s", "123", *args)
        self.assertEqual(ok("-s", "123", *args), first)
        self.assertNotEqual(ok("-s", "124", *args), first)

    def test_a_told_seed_reproduces_an_unseeded_run(self):
        runs = [run("-n", "50", "--print-seed") for _ in range(2)]
        seeds = []
        for result in runs:
            self.assertEqual(result.returncode, 0)
            match = re.fullmatch(rb"seed: (\d+)\n", result.stderr)
            self.assertIsNotNone(match, result.stderr)
            seeds.append(match.group(1).decode())
            self.assertEqual(ok("-n", "50", "--seed", seeds[-1]), result.stdout.decode())
        self.assertNotEqual(seeds[0], seeds[1])

    def test_gnu_forms_of_an_option_agree(self):
        expected = ok("--seed", "3", "--count", "4", "--format", "list")
        for args in (["-s3", "-n4", "-flist"], ["--seed=3", "--count=4", "--format=list"],
                     ["-s", "3", "-n", "4", "-f", "list"], ["-n", "4", "-s", "3", "-flist"],
                     # Unambiguous abbreviations of long options.
                     ["--se", "3", "--coun", "4", "--form=list"],
                     ["--see=3", "--cou=4", "--fo", "list", "--pref", "3", "--ri=1"]):
            self.assertEqual(ok(*args), expected, args)


class Formats(unittest.TestCase):
    """Every format holds the same names; csv and jsonl read back exactly."""

    SETTINGS = ["-s", "31", "-n", "400", "--complement", "1", "-t", "-l"]

    def records(self, *extra):
        text = ok(*self.SETTINGS, *extra)
        # The lines of each press: name, heading, rendering, letters, empty.
        presses = text.split("\n")[:-1]
        self.assertEqual(len(presses), 400 * 5)
        return [(presses[i], presses[i + 2], int(re.fullmatch(r"S'gebt (\d+) letter\.",
                                                                presses[i + 3]).group(1)))
                for i in range(0, len(presses), 5)]

    def test_csv_and_jsonl_read_back_as_the_text_records(self):
        expected = self.records()
        complements = [f" {connector} {noun}" for connector in WORDS["ConnectorWords"]
                       for noun in WORDS["ComplementNouns"]]
        for name, french, letters in expected:
            self.assertEqual(len(name), letters)
            # The one complement ends both lines; in the rendering it follows
            # the space after the last word.
            ending = [c for c in complements if name.endswith(c)]
            self.assertEqual(len(ending), 1, name)
            self.assertTrue(french.endswith(" " + ending[0]), (name, french))

        raw = run(*self.SETTINGS, "-f", "csv").stdout
        self.assertTrue(raw.endswith(b"\r\n"))
        self.assertEqual(raw.count(b"\n"), raw.count(b"\r\n"))
        rows = list(csv.reader(io.StringIO(raw.decode("utf-8"), newline=""), strict=True))
        self.assertEqual(rows[0], ["name", "french", "letters"])
        self.assertEqual([(n, f, int(c)) for n, f, c in rows[1:]], expected)

        lines = ok(*self.SETTINGS, "-f", "jsonl").splitlines()
        objects = [json.loads(line) for line in lines]
        self.assertTrue(all(list(o) == ["name", "french", "letters"] for o in objects))
        self.assertEqual([(o["name"], o["french"], o["letters"]) for o in objects], expected)

        self.assertEqual(ok(*self.SETTINGS, "-f", "list").splitlines(), [e[0] for e in expected])

    def test_names_alone_are_the_names_of_fuller_records(self):
        # A record of the name alone is written by a path of its own: its
        # names are those of the same run's records with the letter count.
        for settings in (["-s", "31", "-n", "400", "--complement", "1"],
                         ["-s", "4", "-n", "400", "-r", "--prefix", "0", "--complement", "2"]):
            with self.subTest(settings=settings):
                fuller = [json.loads(line)["name"]
                          for line in ok(*settings, "-l", "-f", "jsonl").splitlines()]
                self.assertEqual(len(fuller), 400)
                rows = list(csv.reader(io.StringIO(ok(*settings, "-f", "csv"), newline="")))
                self.assertEqual(rows, [["name"]] + [[name] for name in fuller])
                self.assertEqual([json.loads(line) for line in ok(*settings, "-f", "jsonl").splitlines()],
                                 [{"name": name} for name in fuller])
                self.assertEqual(ok(*settings, "-f", "list").splitlines(), fuller)

    def test_fields_follow_the_options(self):
        for extra, header, keys in ((["-t"], "name,french", ["name", "french"]),
                                    (["-l"], "name,letters", ["name", "letters"]),
                                    ([], "name", ["name"])):
            self.assertEqual(ok("-n", "2", "-f", "csv", *extra).split("\r\n")[0], header)
            first = json.loads(ok("-n", "2", "-f", "jsonl", *extra).splitlines()[0])
            self.assertEqual(list(first), keys)

    def test_a_comma_in_a_field_is_quoted_and_reads_back(self):
        raw = ok("-n", "1", "-f", "csv", "-t", "--prefix=0", "--river=0", "--place=0",
                 "--suffix=0")
        self.assertEqual(raw, "name,french\r\nAh du speck du denkcht du bich fillich drole hein ?,"
                              "\"Ainsi donc vous eussiez cru être spirituel, cher utilisateur ?\"\r\n")

    def test_no_names_asked(self):
        self.assertEqual(ok("-n", "0"), "")
        self.assertEqual(ok("-n", "0", "-f", "jsonl"), "")
        self.assertEqual(ok("-n", "0", "-f", "csv", "-l"), "name,letters\r\n")


# Bad usage: one line naming what is wrong, a hint to --help, status 2.
BAD_USAGE = [
    (["--count", "abc"], "--count: 'abc' is not a number from 0 to 18446744073709551615"),
    (["-n", "-1"], "--count: '-1' is not a number from 0 to 18446744073709551615"),
    (["--count=18446744073709551616"],
     "--count: '18446744073709551616' is not a number from 0 to 18446744073709551615"),
    (["-n", " 5"], "--count: ' 5' is not a number from 0 to 18446744073709551615"),
    (["--seed=0x10"], "--seed: '0x10' is not a number from 0 to 18446744073709551615"),
    (["--min-letters", "+3"], "--min-letters: '+3' is not a number from 0 to 18446744073709551615"),
    (["-n"], "-n: a value is missing"),
    (["--seed"], "--seed: a value is missing"),
    (["--frobnicate"], "unknown option '--frobnicate'"),
    (["-q"], "unknown option '-q'"),
    (["-n-1"], "--count: '-1' is not a number from 0 to 18446744073709551615"),
    (["-t=1"], "unknown option '-='"),
    (["-é"], "unknown option '-é'"),
    (["--cöunt"], "unknown option '--cöunt'"),
    (["names"], "unexpected argument 'names'"),
    (["--", "-n"], "unexpected argument '-n'"),
    (["--format", "xml"], f"--format: 'xml' is not one of {', '.join(FORMATS)}"),
    (["--translate=yes"], "--translate: takes no value, not 'yes'"),
    # Whatever it quotes, a message stays on one line.
    (["--format", "x\ny\x1b"], f"--format: 'x\\ny\\x1B' is not one of {', '.join(FORMATS)}"),
    # The window's own message for a count text it cannot read, after the
    # option; the first bad field in group order is named.
    (["--place", "trois"], "--place: 'trois' is not a valid integer value"),
    (["--prefix", "abc"], "--prefix: 'abc' is not a valid integer value"),
    (["--suffix", "5 ", "--river", ""], "--river: '' is not a valid integer value"),
    # A count beyond the window's 32 bits is still a count: over the word limit.
    (["--prefix", "2147483648"], "Hopla, doucement ! Pas plus de 2000 mol en tout, sinon le "
                                 "village il déborde de partout !"),
    (["--min-letters", "30", "--max-letters", "29"], "--min-letters is above --max-letters"),
    # An abbreviation that fits several options names them all, as getopt_long does.
    (["--p", "1"], "option '--p' is ambiguous; possibilities: '--print-seed' '--prefix' "
                   "'--place'"),
    (["--pr=1"], "option '--pr' is ambiguous; possibilities: '--print-seed' '--prefix'"),
    (["-s", "1", "--m", "3"], "option '--m' is ambiguous; possibilities: '--min-letters' "
                              "'--max-letters'"),
    (["--rude=no"], "--rude: takes no value, not 'no'"),
    # What it quotes of an argument that is not valid UTF-8 is, with U+FFFD.
    (["-f", "\udcff\udcfe"], "--format: '\ufffd\ufffd' is not one of " + ", ".join(FORMATS)),
    (["-n", "\udcff"], "--count: '\ufffd' is not a number from 0 to 18446744073709551615"),
    (["--prefix", "1\udce9"], "--prefix: '1\ufffd' is not a valid integer value"),
    (["--translate=\udcff"], "--translate: takes no value, not '\ufffd'"),
    (["-\udcff"], "unknown option '-\ufffd'"),
    (["--ru=no"], "--rude: takes no value, not 'no'"),
    (["--place", "2001"], "Hopla, doucement ! Pas plus de 2000 mol en tout, sinon le village il "
                          "déborde de partout !"),
]


class Usage(unittest.TestCase):
    def test_bad_usage_table(self):
        for args, message in BAD_USAGE:
            with self.subTest(args=args):
                if UTF16_ARGUMENTS and any("\udc80" <= c <= "\udcff" for c in "".join(args)):
                    self.skipTest("not UTF-8, so not a UTF-16 argument")
                result = run(*args)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stdout, b"")
                self.assertEqual(result.stderr.decode("utf-8"),
                                 f"karvelune-names: {message}{HINT}")

    def test_counts_read_as_the_window_reads_them(self):
        self.assertEqual(ok("-s", "9", "--prefix", "$2", "--river", "x1", "--place", "0x1",
                            "--suffix", " 1", "--complement", "-4"),
                         ok("-s", "9", "--prefix", "2"))
        # A negative count of any size leaves its group out.
        self.assertEqual(ok("-s", "9", "--complement", "-99999999999999999999999"),
                         ok("-s", "9"))

    def test_help_and_version(self):
        self.assertEqual(ok("--version"), f"karvelune-names {VERSION}\n")
        # -V and -v, as the window takes them.
        self.assertEqual(ok("-V"), ok("--version"))
        self.assertEqual(ok("-v"), ok("--version"))
        help_text = ok("--help")
        self.assertEqual(ok("-h"), help_text)
        self.assertTrue(help_text.startswith("Usage: karvelune-names [OPTION]...\n"))
        self.assertTrue(all(len(line) < 80 for line in help_text.splitlines()), help_text)

    def test_completion_offers_options_and_formats(self):
        cases = ((["--fo"], "--format"), (["-f", "j"], "jsonl"), (["--format", "=", "c"], "csv"),
                 (["--format", "="], " ".join(FORMATS)), (["--uni"], "--unique"),
                 (["-n", ""], ""))
        for words, offered in cases:
            script = (f'source "{COMPLETION}"; COMP_WORDS=(karvelune-names "$@"); '
                      'COMP_CWORD=$#; _karvelune_names; echo "${COMPREPLY[*]}"')
            result = subprocess.run(["bash", "-c", script, "bash", *words], capture_output=True,
                                    text=True, timeout=30)
            self.assertEqual((result.returncode, result.stdout), (0, offered + "\n"), words)


class Streams(unittest.TestCase):
    def test_a_closed_pipe_ends_the_run_quietly(self):
        result = subprocess.run(
            ["bash", "-c", 'set -o pipefail; "$@" -n 100000000 | head -1', "bash", *COMMAND],
            capture_output=True, timeout=60)
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stderr, b"")
        self.assertEqual(result.stdout.count(b"\n"), 1)

    def test_a_seed_that_cannot_be_told_costs_no_names_and_is_status_1(self):
        for closed in (True, False):
            with self.subTest(closed_pipe=closed), tempfile.TemporaryFile() as out:
                if closed:
                    reader, writer = os.pipe()
                    os.close(reader)
                    err = writer
                else:
                    err = os.open("/dev/full", os.O_WRONLY)
                try:
                    result = subprocess.run([*COMMAND, "--print-seed", "-n", "5", "-f", "list"],
                                            stdout=out, stderr=err, timeout=60)
                finally:
                    os.close(err)
                out.seek(0)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(out.read().count(b"\n"), 5)

    def test_a_full_disk_is_one_line_and_status_1(self):
        with open("/dev/full", "wb") as full:
            result = subprocess.run([*COMMAND, "-n", "100000"], stdout=full,
                                    stderr=subprocess.PIPE, timeout=60)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr, b"karvelune-names: write error: No space left on device\n")


class Limits(unittest.TestCase):
    """Impossible asks are refused at once, with the exact figure."""

    ONE_PREFIX = ["--prefix", "1", "--river", "0", "--place", "0", "--suffix", "0"]

    def refused(self, *args):
        start = time.monotonic()
        result = run(*args)
        self.assertLess(time.monotonic() - start, AT_ONCE, "not refused at once")
        self.assertEqual((result.returncode, result.stdout), (1, b""))
        return result.stderr.decode("utf-8")

    def test_unique_finishes_every_name_of_a_small_setting_and_refuses_one_more(self):
        prefixes = WORDS["PrefixWords"]
        names = ok(*self.ONE_PREFIX, "-u", "-n", str(len(prefixes)), "-f", "list").splitlines()
        self.assertEqual(sorted(names), sorted(w[0].upper() + w[1:] for w in prefixes))
        self.assertEqual(self.refused(*self.ONE_PREFIX, "-u", "-n", str(len(prefixes) + 1)),
                         f"karvelune-names: --unique: these settings give {len(prefixes)} "
                         f"distinct names, fewer than the {len(prefixes) + 1} asked for\n")
        distinct = sum(names_by_length(THREE_ONE_ONE_ONE_LISTS).values())
        self.assertEqual(self.refused(*THREE_ONE_ONE_ONE, "-u", "-n", str(distinct + 1)),
                         f"karvelune-names: --unique: these settings give {distinct} distinct "
                         f"names, fewer than the {distinct + 1} asked for\n")
        short = sum(1 for word in prefixes if len(word) <= 6)
        self.assertEqual(self.refused(*self.ONE_PREFIX, "-u", "-n", str(short + 1),
                                      "--max-letters", "6"),
                         f"karvelune-names: --unique: these settings give {short} distinct names "
                         f"of at most 6 letters, fewer than the {short + 1} asked for\n")

    def test_letter_filters_keep_only_names_in_range(self):
        lengths = names_by_length(THREE_ONE_ONE_ONE_LISTS)
        shortest, longest = min(lengths), max(lengths)
        middle = (shortest + longest) // 2
        for low, high in ((middle - 1, middle + 1), (longest - 2, longest - 2), (0, shortest + 2)):
            lines = ok(*THREE_ONE_ONE_ONE, "-s", "4", "-n", "300", "-f", "jsonl", "-l",
                       "--min-letters", str(low), "--max-letters", str(high)).splitlines()
            self.assertEqual(len(lines), 300)
            for line in lines:
                record = json.loads(line)
                self.assertEqual(record["letters"], len(record["name"]))
                self.assertTrue(low <= record["letters"] <= high, record)

    def test_a_letter_range_is_said_in_good_english(self):
        lengths = names_by_length(THREE_ONE_ONE_ONE_LISTS)
        span = f"their names have from {min(lengths)} to {max(lengths)} letters\n"
        most = str(2**64 - 1)
        for bounds, said in ((["--max-letters", "1"], "at most 1 letter"),
                             (["--min-letters", "1000", "--max-letters", "1000"],
                              "exactly 1000 letters"),
                             (["--min-letters", most, "--max-letters", most],
                              f"exactly {most} letters")):
            with self.subTest(bounds=bounds):
                self.assertEqual(self.refused(*THREE_ONE_ONE_ONE, *bounds),
                                 f"karvelune-names: no name has {said} with these settings: "
                                 + span)
        # The fallback name alone: one length.
        self.assertTrue(self.refused(*self.ONE_PREFIX, "--prefix", "0", "--min-letters", "999")
                        .endswith(" letters with these settings: their names have exactly 51 "
                                  "letters\n"))

    def test_impossible_or_too_rare_lengths_are_refused_at_once(self):
        lengths = names_by_length(THREE_ONE_ONE_ONE_LISTS)
        shortest, longest = min(lengths), max(lengths)
        span = f"their names have from {shortest} to {longest} letters\n"
        self.assertEqual(self.refused(*THREE_ONE_ONE_ONE, "--min-letters", str(longest + 1)),
                         f"karvelune-names: no name has at least {longest + 1} letters with these "
                         f"settings: " + span)
        self.assertEqual(self.refused(*THREE_ONE_ONE_ONE, "--min-letters", str(longest + 1),
                                      "--max-letters", str(longest + 5)),
                         f"karvelune-names: no name has between {longest + 1} and "
                         f"{longest + 5} letters with these settings: " + span)

    def test_names_too_rare_to_find_by_chance_are_drawn_by_number(self):
        # Ten prefix words, all of them among the shortest: about one draw in
        # a million gives one, too few for a search by chance.
        ten = names_by_length(["PrefixWords"] * 10)
        limit = min(ten) + 1
        rare = sum(ways for length, ways in ten.items() if length <= limit)
        self.assertLess(rare / sum(ten.values()), 2e-6)
        args = ["--prefix", "10", "--river", "0", "--place", "0", "--suffix", "0",
                "--max-letters", str(limit), "-f", "list"]
        names = ok("-s", "8", "-n", "3000", *args).splitlines()
        self.assertEqual(len(names), 3000)
        self.assertTrue(all(len(name) <= limit for name in names))
        self.assertGreater(len(set(names)), 2000)
        # All of them, each once, and not one more.
        every = ok("-s", "8", "-n", str(rare), "-u", *args).splitlines()
        self.assertEqual(len(set(every)), rare)
        self.assertTrue(all(len(name) <= limit for name in every))
        self.assertIn(f"these settings give {rare} distinct names of at most {limit} letters",
                      self.refused("-n", str(rare + 1), "-u", *args))

    def test_unique_can_ask_for_every_name_there_is(self):
        # A million names, every one of six prefix words: the last ones are
        # one draw in a million, yet the run takes seconds.
        six = ["--prefix", "6", "--river", "0", "--place", "0", "--suffix", "0", "-f", "list"]
        distinct = sum(names_by_length(["PrefixWords"] * 6).values())
        for count in (distinct, distinct - 1):
            names = ok("-s", "1", "-u", "-n", str(count), *six).splitlines()
            self.assertEqual((len(names), len(set(names))), (count, count))
        self.assertEqual(self.refused("-s", "1", "-u", "-n", str(distinct + 1), *six),
                         f"karvelune-names: --unique: these settings give {distinct} distinct "
                         f"names, fewer than the {distinct + 1} asked for\n")
        # One of a kind is one name.
        four = [word for word in WORDS["RiverWords"] if len(word) <= 4]
        self.assertEqual(len(four), 1)
        self.assertEqual(self.refused(*self.ONE_PREFIX, "--prefix", "0", "--river", "1", "-u",
                                      "-n", "2", "--max-letters", "4"),
                         "karvelune-names: --unique: these settings give 1 distinct name of "
                         "at most 4 letters, fewer than the 2 asked for\n")

    def test_unique_refuses_at_once_what_it_could_not_remember(self):
        pattern = (r"karvelune-names: --unique: remembering (\d+) names takes about (\d+) MiB "
                   r"\(about (\d+) bytes a name\), more than the 2048 MiB a run may use: "
                   r"ask for at most (\d+)\n")
        for count, prefix in (("10000000000000000000", "20"), ("18446744073709551615", "1997"),
                              ("30000000", "8")):
            with self.subTest(prefix=prefix):
                message = self.refused("-u", "-n", count, "--prefix", prefix)
                match = re.fullmatch(pattern, message)
                self.assertIsNotNone(match, message)
                asked, mib, per_name, most = map(int, match.groups())
                self.assertEqual(asked, int(count))
                # A name of this setting takes its bytes and at least 64 more.
                mean = (int(prefix) * sum(len(w.encode()) for w in WORDS["PrefixWords"]) /
                        len(WORDS["PrefixWords"]))
                self.assertGreater(per_name, mean + 64)
                self.assertAlmostEqual(mib, asked * per_name / 2**20, delta=mib * 1e-6 + 1)
                self.assertLessEqual(most * per_name, 2 << 30)
                self.assertGreater((most + 1) * per_name, 2 << 30)

    def test_no_name_rare_beyond_numbering_hangs(self):
        # 2^2000 names of the shortest prefix words: too many to number, and
        # the message's figure is a bound, not a false count.
        shortest = min(len(word) for word in WORDS["PrefixWords"])
        self.assertEqual(self.refused(*self.ONE_PREFIX, "--prefix", "2000",
                                      "--max-letters", str(2000 * shortest + 1)),
                         "karvelune-names: too rare to find: fewer than 1 draw in "
                         "1000000000000000000 gives a name of at most "
                         f"{2000 * shortest + 1} letters, and the search stops after "
                         "10000000 draws in a row without one\n")


if __name__ == "__main__":
    # Further arguments are unittest's own (-k PATTERN).
    unittest.main(argv=sys.argv[:1] + sys.argv[6:], verbosity=1)
