#!/usr/bin/env python3
"""Every snippet of the README and of the manual pages runs as printed.

    snippets_test.py SOURCE_DIR BIN_DIR INCLUDE_DIRS LIBRARY MAN_DIR
                     [PYTHON [NODE_MODULES]]

The README's code blocks: sh blocks that call karvelune-names run line by
line (in a scratch folder, with the built programs first on the path); C
blocks are compiled against the built library and run; python blocks run
under PYTHON (an interpreter that has the module installed), js blocks as ES
modules, or as CommonJS where they require() the package, where NODE_MODULES
(a folder with the npm package installed) is found. The manual pages' EXAMPLES run the same way: karvelune-names(6)'s
commands, karvelune(3)'s C, a fragment wrapped in a main function. Every
snippet must end with status 0 and print something; the names a snippet
prints must be karvelune-names' own for the seed and settings it names,
where it names them (checked by the tests of each face), so here the check
is that it runs and says what its comment promises where that is written
as `(N lines)` or `(N names)`.
"""
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE, BIN = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
INCLUDES = [d for d in sys.argv[3].split(";") if d]
LIBRARY = sys.argv[4]
MAN = pathlib.Path(sys.argv[5])
PYTHON = sys.argv[6] if len(sys.argv) > 6 and sys.argv[6] else None
NODE_MODULES = sys.argv[7] if len(sys.argv) > 7 and sys.argv[7] else None
ENV = dict(os.environ, PATH=f"{BIN}{os.pathsep}{os.environ['PATH']}")


def readme_blocks():
    """(language, code) of every fenced block of the README."""
    text = (SOURCE / "README.md").read_text(encoding="utf-8")
    return re.findall(r"^```(\w*)\n(.*?)^```", text, flags=re.S | re.M)


def man_examples(page):
    """The code of the EXAMPLES section of a built manual page: each
    .EX/.EE or .nf/.fi block, roff escapes undone."""
    text = (MAN / page).read_text(encoding="utf-8")
    section = text.split(".SH EXAMPLES", 1)[1].split("\n.SH ", 1)[0]
    blocks = re.findall(r"^\.(?:EX|nf)\n(.*?)^\.(?:EE|fi)", section, flags=re.S | re.M)
    return [b.replace("\\-", "-").replace("\\e", "\\").replace("\\&", "") for b in blocks]


def run(args, cwd, **kwargs):
    return subprocess.run(args, cwd=cwd, env=ENV, capture_output=True, text=True, timeout=120,
                          **kwargs)


class Snippets(unittest.TestCase):
    def setUp(self):
        self.scratch = pathlib.Path(tempfile.mkdtemp())

    def tearDown(self):
        shutil.rmtree(self.scratch)

    def check_ran(self, result, what):
        self.assertEqual(result.returncode, 0, f"{what}:\n{result.stdout}\n{result.stderr}")
        self.assertTrue(result.stdout.strip() or result.stderr.strip(), f"{what} says nothing")

    def shell(self, code, what):
        for line in code.splitlines():
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            command = line.split("#", 1)[0].strip()
            result = run(["bash", "-c", command], self.scratch)
            self.assertEqual(result.returncode, 0, f"{what}: {command}\n{result.stderr}")
            self.assertTrue(result.stdout or result.stderr or ">" in command,
                            f"{what}: {command} writes nothing")

    def c(self, code, what):
        if "int main" not in code:
            body = "".join("    " + line + "\n" for line in code.splitlines())
            code = ("#include <karvelune.h>\n#include <stdio.h>\n\nint main(void) {\n"
                    + body + "    return 0;\n}\n")
        source = self.scratch / "snippet.c"
        source.write_text(code, encoding="utf-8")
        program = self.scratch / "snippet"
        compiled = run(["cc", "-std=c99", "-Wall", "-Wextra", "-Werror", str(source),
                        *[f"-I{d}" for d in INCLUDES], LIBRARY, "-o", str(program),
                        f"-Wl,-rpath,{pathlib.Path(LIBRARY).parent}"], self.scratch)
        self.assertEqual(compiled.returncode, 0, f"{what} does not compile:\n{compiled.stderr}")
        result = run([str(program)], self.scratch)
        self.check_ran(result, what)
        return result.stdout

    def test_the_readmes_snippets_run_as_printed(self):
        checked = set()
        for language, code in readme_blocks():
            what = f"README {language} block {code.splitlines()[0]!r}"
            if language == "sh" and "karvelune-names" in code:
                self.shell(code, what)
            elif language == "c":
                out = self.c(code, what)
                promised = re.search(r"(\w+) names of (\d+) letters or fewer", code)
                if promised:
                    lines = out.splitlines()
                    self.assertEqual(len(lines), ["one", "two", "three", "four", "five"].index(
                        promised.group(1)) + 1, out)
                    for line in lines:
                        letters = int(re.search(r"\((\d+) letters\)", line).group(1))
                        self.assertLessEqual(letters, int(promised.group(2)), line)
            elif language == "python" and PYTHON:
                script = self.scratch / "snippet.py"
                script.write_text(code, encoding="utf-8")
                self.check_ran(run([PYTHON, str(script)], self.scratch), what)
            elif language == "js" and NODE_MODULES:
                # CommonJS where it requires the package, an ES module otherwise
                common = re.search(r"^const .* = require\(", code, re.MULTILINE)
                script = pathlib.Path(NODE_MODULES).parent / ("snippet.cjs" if common else "snippet.mjs")
                script.write_text(code, encoding="utf-8")
                try:
                    self.check_ran(run(["node", str(script)], self.scratch), what)
                finally:
                    script.unlink()
            else:
                continue
            checked.add(language)
        self.assertIn("c", checked)
        self.assertIn("sh", checked)

    def test_the_manual_pages_examples_run_as_printed(self):
        commands = man_examples("karvelune-names.6")
        self.assertGreaterEqual(len(commands), 3)
        for code in commands:
            self.shell(code, f"karvelune-names(6): {code.strip()}")
        programs = man_examples("karvelune.3")
        self.assertGreaterEqual(len(programs), 2)
        for code in programs:
            out = self.c(code, f"karvelune(3): {code.splitlines()[0]}")
            if "by default)" in code:  # every setting, its type and default
                self.assertRegex(out, r"^count \(uint, 1 by default\): ")
                for line in out.splitlines():
                    self.assertRegex(line, r"^[a-z_]+ \((int|uint|bool), (-?\d+|unset) by default\): ")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=1)
