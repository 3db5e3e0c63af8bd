"""Writes the karvelune package's type stubs (__init__.pyi) from the keywords
the built module reads from karvelune-names' option table.

    stubs.py OUTPUT   (with the built package on PYTHONPATH)
"""

import sys

# Not the package's sources beside this script: the built package, from
# PYTHONPATH.
del sys.path[0]

import karvelune  # noqa: E402
from karvelune import _karvelune  # noqa: E402


def keyword_type(default):
    if isinstance(default, bool):
        return "bool"
    if isinstance(default, int):
        return "int"
    return "int | None"


def parameters(count, record_flags, on):
    """The parameters of names() or stream(). `on`: the record flag that is
    Literal[True] (the others plain bools), "" for every record flag
    Literal[False], None for every flag a plain bool."""
    text = [count, "*"]
    for name, default, _help in _karvelune._keywords():
        if name == "count":
            continue
        kind, shown = keyword_type(default), repr(default)
        if name in record_flags and on is not None:
            if name == on:
                kind, shown = "Literal[True]", None
            elif on == "":
                kind = "Literal[False]"
        text.append(f"{name}: {kind}" + (f" = {shown}" if shown is not None else ""))
    return ", ".join(text)


def overloads(function, count, result, record_flags):
    """Overloads of one function: str without the record flags, Name with
    any one of them, either for flags known only at run time."""
    doc = getattr(_karvelune, function).__doc__.rstrip().replace("\n", "\n    ")
    cases = [("", "str")] + [(flag, "Name") for flag in record_flags] + [(None, "str | Name")]
    out = []
    for on, item in cases:
        body = f'\n    """{doc}\n    """' if on is None else " ..."
        params = parameters(count, record_flags, on)
        out.append(f"@overload\ndef {function}({params}) -> {result.replace('%s', item)}:{body}\n")
    return "\n".join(out)


def main():
    record_flags = _karvelune._record_flags()
    fields = "\n".join(
        f"    @property\n    def {name}(self) -> {kind}:\n"
        f'        """{getattr(karvelune.Name, name).__doc__}"""'
        for name, kind in (("name", "str"), ("french", "str | None"), ("letters", "int"))
    )
    text = f'''"""{karvelune.__doc__.strip()}
"""
# Written by stubs.py from the keywords of the built module: do not edit.

from collections.abc import Iterator
from typing import Literal, overload

__version__: str

class Name(tuple[str, str | None, int]):
    """{karvelune.Name.__doc__}"""

{fields}

class Stream(Iterator[str | Name]):
    """{karvelune.Stream.__doc__}"""

    @property
    def seed(self) -> int:
        """the seed the stream draws from"""
    def __iter__(self) -> Stream: ...
    def __next__(self) -> str | Name: ...

{overloads("names", "count: int", "list[%s]", record_flags)}
{overloads("stream", "count: int | None = None", "Stream", record_flags)}'''
    with open(sys.argv[1], "w", encoding="utf-8") as out:
        out.write(text)


main()
