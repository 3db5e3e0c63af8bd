#!/usr/bin/env python3
"""The README's set-up commands run as printed: installing the Python
module, the npm package, the page, the Debian packages and `make install`.

    setup_test.py SOURCE_DIR SCRATCH_DIR

The commands that need a checkout of their own (the Python module's, which
leave a venv and setuptools' files beside the sources) run in a copy of
the checkout's files, as in a fresh clone; the others run in the source
folder itself, whose trees `make test` has built already (the page, and the
Release tree of `make package` and `make install`), so they only finish
what those trees hold. What the machine would keep is kept in the scratch
folder: `make install` takes PREFIX from the environment, as make does,
and apt only simulates its installs. The blocks of karvelune-names' own
commands and the code of each language are run by snippets_test.py.
"""
import os
import pathlib
import re
import shutil
import signal
import subprocess
import sys
import time
import unittest
import urllib.request

SOURCE, SCRATCH = pathlib.Path(sys.argv[1]).resolve(), pathlib.Path(sys.argv[2]).resolve()
# The commands run by themselves, not as a part of the make that runs the
# tests, and npm takes the tarball it is given without asking a registry.
ENV = {k: v for k, v in os.environ.items() if k not in ("MAKEFLAGS", "MFLAGS", "MAKELEVEL")}
ENV.update(npm_config_offline="true", npm_config_audit="false", npm_config_fund="false",
           npm_config_update_notifier="false", npm_config_loglevel="error")


def readme_sections():
    """{heading: text} of the README's sections, each up to the next heading."""
    text = (SOURCE / "README.md").read_text(encoding="utf-8")
    sections = re.split(r"^(#+ .*)$", text, flags=re.M)
    return {sections[i].lstrip("# ").strip(): sections[i + 1] for i in range(1, len(sections), 2)}


def sh_blocks(section):
    return re.findall(r"^```sh\n(.*?)^```", section, flags=re.S | re.M)


def commands(block):
    """The block's commands, without their comments."""
    lines = (line.split("  #", 1)[0].strip() for line in block.splitlines())
    return [line for line in lines if line and not line.startswith("#")]


def script(lines):
    return "set -euo pipefail\n" + "\n".join(lines) + "\n"


class SetUp(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.sections = readme_sections()
        shutil.rmtree(SCRATCH, ignore_errors=True)
        SCRATCH.mkdir(parents=True)

    def run_script(self, lines, cwd, what, env=None, timeout=600):
        result = subprocess.run(["bash", "-c", script(lines)], cwd=cwd, env=env or ENV,
                                capture_output=True, text=True, timeout=timeout)
        self.assertEqual(result.returncode, 0,
                         f"{what}: {lines}\n{result.stdout[-3000:]}\n{result.stderr[-3000:]}")
        return result

    def block_of(self, heading, containing):
        blocks = [b for b in sh_blocks(self.sections[heading]) if containing in b]
        self.assertEqual(len(blocks), 1, f"README's '{heading}' has no single block with {containing}")
        return commands(blocks[0])

    def test_the_python_module_installs_offline_as_printed(self):
        lines = self.block_of("Python", "pip install")
        checkout = SCRATCH / "checkout"
        files = subprocess.run(["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                               cwd=SOURCE, capture_output=True, check=True).stdout.split(b"\0")
        for name in filter(None, files):
            path = pathlib.Path(os.fsdecode(name))
            if (SOURCE / path).is_file():
                (checkout / path).parent.mkdir(parents=True, exist_ok=True)
                shutil.copy2(SOURCE / path, checkout / path)
        # No network: pip may ask no index for what the build needs.
        env = dict(ENV, PIP_NO_INDEX="1", PIP_DISABLE_PIP_VERSION_CHECK="1")
        self.run_script(lines, checkout, "README's Python set-up", env)
        ran = subprocess.run([str(checkout / "venv/bin/python"), "-c",
                              "import karvelune; print(karvelune.names(3, seed=2026)[0])"],
                             capture_output=True, text=True)
        self.assertEqual(ran.returncode, 0, ran.stderr)
        shown = re.search(r"karvelune\.names\(3, seed=2026\)\s*# \['(\w+)'", self.sections["Python"])
        self.assertIsNotNone(shown, "the README shows no first name of names(3, seed=2026)")
        self.assertEqual(ran.stdout.strip(), shown.group(1))

    def test_the_npm_package_installs_as_printed(self):
        lines = self.block_of("JavaScript", "npm install")
        self.assertRegex(lines[0], r"^karvelune=")
        project = SCRATCH / "project"
        project.mkdir()
        self.run_script([f"karvelune={SOURCE}"] + lines[1:], project, "README's npm set-up")
        ran = subprocess.run(["node", "--input-type=module", "-e",
                              'import { names } from "karvelune"; '
                              'console.log((await names({ count: 2, seed: 1n })).length)'],
                             cwd=project, capture_output=True, text=True, env=ENV)
        self.assertEqual((ran.returncode, ran.stdout.strip()), (0, "2"), ran.stderr)

    def test_the_page_builds_and_is_served_as_printed(self):
        lines = self.block_of("In a web browser", "make web-serve")
        serve = [line for line in lines if "web-serve" in line]
        self.run_script([line for line in lines if line not in serve], SOURCE, "make web")
        self.assertEqual(len(serve), 1)
        port = "18473"
        log = SCRATCH / "web-serve.log"
        with open(log, "w", encoding="utf-8") as out:
            server = subprocess.Popen(["bash", "-c", serve[0]], cwd=SOURCE,
                                      env=dict(ENV, WEB_PORT=port), stdout=out,
                                      stderr=subprocess.STDOUT, start_new_session=True)
        try:
            page = None
            deadline = time.monotonic() + 120
            while page is None and time.monotonic() < deadline and server.poll() is None:
                try:
                    with urllib.request.urlopen(f"http://localhost:{port}/", timeout=5) as answer:
                        page = answer.read().decode("utf-8")
                except OSError:
                    time.sleep(0.5)
            self.assertIsNotNone(page, f"make web-serve served nothing:\n{log.read_text()}")
            self.assertIn("Hopla !", page)
        finally:
            os.killpg(server.pid, signal.SIGTERM)
            server.wait(timeout=30)

    def test_the_packages_and_make_install_run_as_printed(self):
        install = self.sections["Install"]
        package = self.block_of("Install", "make package")
        self.assertEqual(package[0].split()[:2], ["make", "package"])
        self.run_script(package[:1], SOURCE, "make package")
        # Every `apt install ./build-package/...` the README gives, the C
        # library's in its C section too, resolves: apt simulates it.
        apt = re.findall(r"(?:sudo )?apt install ((?:\./build-package/\S+\.deb\s*)+)",
                         self.sections["C and C++"] + "\n".join(package))
        self.assertGreaterEqual(len(apt), 2, "the README names no packages to install with apt")
        for debs in apt:
            self.run_script([f"apt-get install --simulate {' '.join(debs.split())}"], SOURCE, "apt install")
        prefix = SCRATCH / "prefix"
        env = dict(ENV, PREFIX=str(prefix))
        self.run_script(self.block_of("Install", "make install"), SOURCE, "make install", env)
        self.assertTrue((prefix / "games/karvelune-names").is_file())
        uninstall = [b for b in sh_blocks(install) if "installed-files.txt" in b]
        self.assertEqual(len(uninstall), 1)
        self.run_script(commands(uninstall[0]), SOURCE, "the uninstall", env)
        left = [p for p in prefix.rglob("*") if not p.is_dir()]
        self.assertEqual(left, [], "the uninstall leaves files behind")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
