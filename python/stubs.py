"""Writes the karvelune package's type stubs (__init__.pyi) from the table of
settings of the module just built: setup.py runs it after the module.

    stubs.py MODULE OUTPUT   (MODULE: the built _karvelune extension)

names() and stream() get one overload for each case a type checker can tell
apart: every record flag (a flag that adds a field to the names: translate,
letters) surely False gives str, any of them Literal[True] gives Name
records, and flags known only at run time either.
"""

import importlib.machinery
import importlib.util
import sys

TYPES = {"int": "SupportsIndex", "uint": "SupportsIndex", "bool": "bool"}


def load(path):
    """The built module, from its file (the package around it need not be
    importable yet)."""
    loader = importlib.machinery.ExtensionFileLoader("karvelune._karvelune", path)
    spec = importlib.util.spec_from_file_location("karvelune._karvelune", path, loader=loader)
    module = importlib.util.module_from_spec(spec)
    loader.exec_module(module)
    return module


def parameters(settings, record_flags, on, positional):
    """The parameters of names() or stream(). `on`: the record flag that is
    Literal[True] (the others plain bools), "" for every record flag
    Literal[False], None for every flag a plain bool."""
    text = []
    for index, (name, kind, optional, default, _description) in enumerate(settings):
        annotation, shown = TYPES[kind] + (" | None" if optional else ""), repr(default)
        if name in record_flags and on is not None:
            if name == on:
                annotation, shown = "Literal[True]", None
            elif on == "":
                annotation = "Literal[False]"
        text.append(f"{name}: {annotation}" + (f" = {shown}" if shown is not None else ""))
        if index == 0 and name == positional:
            text.append("*")  # the count alone may come by position
        elif index == 0:
            text.insert(0, "*")
    return ", ".join(text)


def docstring(text, indent):
    """`text` as the body of a docstring at `indent`."""
    text = text.replace("\\", "\\\\").replace('"""', '\\"\\"\\"')
    return "\n".join((indent + line).rstrip() if number else line
                     for number, line in enumerate(text.rstrip().split("\n")))


def overloads(module, function, result, settings, record_flags):
    positional = module._positional()
    doc = docstring(getattr(module, function).__doc__.split("--\n\n", 1)[-1], "    ")
    cases = [("", "str")] + [(flag, "Name") for flag in record_flags] + [(None, None)]
    out = []
    for on, item in cases:
        returns = (f"{result}[{item}]" if item else f"{result}[str] | {result}[Name]")
        body = f'\n    """{doc}\n    """' if on is None else " ..."
        out.append(f"@overload\ndef {function}({parameters(settings, record_flags, on, positional)})"
                   f" -> {returns}:{body}\n")
    return "\n".join(out)


def main():
    module = load(sys.argv[1])
    settings, record_flags = module._settings(), module._record_flags()
    fields = "\n".join(
        f"    @property\n    def {name}(self) -> {kind}:\n"
        f'        """{docstring(getattr(module.Name, name).__doc__, "        ")}"""'
        for name, kind in (("name", "str"), ("french", "str | None"), ("letters", "int"))
    )
    text = f'''"""Made-up Alsatian village names: see help(karvelune)."""
# Written by python/stubs.py from the module's table of settings: do not edit.

from collections.abc import Iterator
from typing import Generic, Literal, SupportsIndex, TypeVar, overload

__version__: str

class Name(tuple[str, str | None, int]):
    """{docstring(module.Name.__doc__, "    ")}"""

{fields}

_N = TypeVar("_N", str, Name)

class Names(list[_N]):
    """{docstring(module.Names.__doc__, "    ")}"""

    seed: int

class Stream(Iterator[_N], Generic[_N]):
    """{docstring(module.Stream.__doc__, "    ")}"""

    @property
    def seed(self) -> int:
        """the seed the stream draws from"""
    def __iter__(self) -> Stream[_N]: ...
    def __next__(self) -> _N: ...

{overloads(module, "names", "Names", settings, record_flags)}
{overloads(module, "stream", "Stream", settings, record_flags)}'''
    with open(sys.argv[2], "w", encoding="utf-8") as out:
        out.write(text)


main()
