#!/usr/bin/env python3
"""What the build makes from the table of settings is complete and current:
each file names every setting, in the spelling of its face, and making it
again from the table gives the same bytes.

    generated_test.py LIST_SETTINGS CASES_FILE

CASES_FILE has one case a line, tab-separated: a name, the built file, the
spelling of a setting in it (dashes: --min-letters; roff: \-\-min\-letters;
fish: -l min-letters; camel: minLetters; snake: min_letters), and the command (its words separated by spaces) that
writes the file again, with {out} where its output goes.
"""
import json
import pathlib
import re
import subprocess
import sys
import tempfile
import unittest

LIST_SETTINGS, CASES = sys.argv[1], pathlib.Path(sys.argv[2])
SETTINGS = [json.loads(line) for line in
            subprocess.run([LIST_SETTINGS], capture_output=True, text=True,
                           check=True).stdout.splitlines()]


def spelt(name, spelling):
    dashed = name.replace("_", "-")
    if spelling == "dashes":
        return "--" + dashed
    if spelling == "roff":
        return "\\-\\-" + dashed.replace("-", "\\-")
    if spelling == "fish":
        return "-l " + dashed
    if spelling == "camel":
        return re.sub(r"_(.)", lambda m: m.group(1).upper(), name)
    return name


class Generated(unittest.TestCase):
    def test_every_generated_file_names_every_setting_and_is_current(self):
        cases = [line.split("\t") for line in CASES.read_text().splitlines() if line.strip()]
        self.assertTrue(cases)
        self.assertTrue(SETTINGS)
        for name, built, spelling, command in cases:
            with self.subTest(name):
                text = pathlib.Path(built).read_text(encoding="utf-8")
                for setting in SETTINGS:
                    word = spelt(setting["name"], spelling)
                    self.assertRegex(text, r"(?<![\w\\-])" + re.escape(word) + r"(?![\w\\-])",
                                     f"{name} lacks {word}")
                with tempfile.TemporaryDirectory() as scratch:
                    out = pathlib.Path(scratch) / pathlib.Path(built).name
                    subprocess.run(command.replace("{out}", str(out)).split(" "), check=True)
                    self.assertEqual(out.read_bytes(), pathlib.Path(built).read_bytes(),
                                     f"{built} is not what the table makes now")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=1)
