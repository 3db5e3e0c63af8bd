"""Builds the Python module karvelune (`pip install .`, `python3 -m build`).

Its compiled part, karvelune._karvelune, is python/Module.cpp over the C
library's public interface (lib/karvelune.h), with the library's own sources
(lib/, and the generator, names/) compiled into it: the wheel holds all it
needs and loads no libkarvelune. It is built on CPython's stable ABI of 3.9
(Py_LIMITED_API): one wheel, tagged cp39-abi3, for every CPython from 3.9 on.

The version and the description are the project's, read from project.json
(as CMake's project() reads them); the headers CMake configures from names/Version.h.in and
lib/karvelune_version.h.in are written in the build's temporary folder. Once
the module is built, python/stubs.py writes the package's type stubs
(__init__.pyi) from the module's table of settings.

The project's own build (python/CMakeLists.txt) sets, besides the usual
CFLAGS, CPPFLAGS and LDFLAGS:
  KARVELUNE_LIBRARY     its libkarvelune.a, made of the same sources, which is
                        linked in place of compiling them a second time;
  KARVELUNE_BUILD_BASE  a folder of its build tree for setuptools' own files
                        (else build-setuptools/ and python/*.egg-info), kept out
                        of the source tree.
"""

import json
import os
import re
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = Path(__file__).resolve().parent
# The oldest CPython whose stable ABI the module keeps to.
LIMITED_API = (3, 9)


def project():
    """The name, version and description of project.json, as CMake's
    project() takes them from there."""
    about = json.loads((ROOT / "project.json").read_text(encoding="utf-8"))
    name, description = about["name"], about["description"]
    major, minor, patch = about["version"].split(".")
    return {
        "PROJECT_NAME": name,
        "PROJECT_VERSION": f"{major}.{minor}.{patch}",
        "PROJECT_VERSION_MAJOR": major,
        "PROJECT_VERSION_MINOR": minor,
        "PROJECT_VERSION_PATCH": patch,
        "PROJECT_DESCRIPTION": description,
    }


PROJECT = project()


def configure(template, output, values):
    """What CMake's configure_file(@ONLY) writes: each @NAME@ replaced."""
    text = (ROOT / template).read_text(encoding="utf-8")

    def value(match):
        if match.group(1) not in values:
            sys.exit(f"setup.py: {template} uses @{match.group(1)}@, which is not known here")
        return values[match.group(1)]

    output.parent.mkdir(parents=True, exist_ok=True)
    output.write_text(re.sub(r"@(\w+)@", value, text), encoding="utf-8")


def relative(pattern):
    return sorted(str(path.relative_to(ROOT)) for path in ROOT.glob(pattern))


# The library linked in, or its sources compiled in.
library = os.environ.get("KARVELUNE_LIBRARY")
sources = ["python/Module.cpp"] + ([] if library else relative("names/*.cpp") + relative("lib/*.cpp"))
# The project's warnings; its build (CMake) makes them errors with -Werror in
# CFLAGS.
warnings = ["-Wall", "-Wextra", "-Wpedantic", "-Wshadow", "-Wconversion", "-Wsign-conversion"]
module = Extension(
    "karvelune._karvelune",
    sources=sources,
    depends=relative("names/*.h") + relative("lib/*.h") + relative("lib/*.in") +
    relative("names/*.in") + ([library] if library else []),
    include_dirs=["lib", "names"],
    define_macros=[("Py_LIMITED_API", f"0x{LIMITED_API[0]:02x}{LIMITED_API[1]:02x}0000")],
    extra_objects=[library] if library else [],
    extra_compile_args=["-std=c++20", "-fvisibility=hidden", "-fvisibility-inlines-hidden",
                        *warnings],
    # Only the module's entry is seen outside it.
    extra_link_args=[f"-Wl,--version-script={ROOT / 'python/module.map'}"],
    language="c++",
    py_limited_api=True,
)


class BuildExt(build_ext):
    """The module, with its configured headers, then its type stubs."""

    def build_extensions(self):
        generated = Path(self.build_temp).resolve() / "generated"
        configure("names/Version.h.in", generated / "Version.h", PROJECT)
        configure("lib/karvelune_version.h.in", generated / "karvelune_version.h", PROJECT)
        for extension in self.extensions:
            extension.include_dirs.insert(0, str(generated))
        # The interpreter's headers are not the project's code: no warning of
        # theirs. (An -isystem folder also named by -I is a system one.)
        for folder in self.include_dirs:
            self.compiler.compiler_so += ["-isystem", folder]
        self.compile_in_parallel()
        super().build_extensions()
        for extension in self.extensions:
            built = Path(self.get_ext_fullpath(extension.name))
            subprocess.run([sys.executable, str(ROOT / "python/stubs.py"), str(built),
                            str(built.parent / "__init__.pyi")], check=True)

    def compile_in_parallel(self):
        """The compiler's files, each on a core of its own."""
        compiler = self.compiler

        def compile_all(sources, output_dir=None, macros=None, include_dirs=None, debug=0,
                        extra_preargs=None, extra_postargs=None, depends=None):
            macros, objects, extra_postargs, pp_opts, build = compiler._setup_compile(
                output_dir, macros, include_dirs, sources, depends, extra_postargs)
            cc_args = compiler._get_cc_args(pp_opts, debug, extra_preargs)

            def one(obj):
                if obj in build:
                    source, extension = build[obj]
                    compiler._compile(obj, source, extension, cc_args, extra_postargs, pp_opts)

            with ThreadPoolExecutor(os.cpu_count() or 1) as pool:
                list(pool.map(one, objects))
            return objects

        compiler.compile = compile_all


# setuptools' own files: by default in build-setuptools/ (build/ is CMake's).
options = {"bdist_wheel": {"py_limited_api": f"cp{LIMITED_API[0]}{LIMITED_API[1]}"},
           "build": {"build_base": "build-setuptools"}}
build_base = os.environ.get("KARVELUNE_BUILD_BASE")
if build_base:
    Path(build_base).mkdir(parents=True, exist_ok=True)
    options["build"] = {"build_base": build_base}
    options["egg_info"] = {"egg_base": build_base}

setup(
    version=PROJECT["PROJECT_VERSION"],
    description=PROJECT["PROJECT_DESCRIPTION"],
    python_requires=f">={LIMITED_API[0]}.{LIMITED_API[1]}",
    packages=["karvelune"],
    package_dir={"": "python"},
    package_data={"karvelune": ["py.typed"]},
    license_files=["LICENSE"],
    ext_modules=[module],
    cmdclass={"build_ext": BuildExt},
    options=options,
)
