"""Made-up Alsatian village names, the same as karvelune-names draws.

    >>> import karvelune
    >>> karvelune.names(3, seed=2026)
    ['Altenuntendrinnensouffelwickerwiller', ...]

names() gives a list, stream() the same names lazily; their keywords are
karvelune-names' options (prefix=2 is --prefix 2, min_letters=20 is
--min-letters 20). The n-th name drawn from a seed is the n-th name that
`karvelune-names --seed` writes with the same options, in every later
version too. With translate or letters, the names come as Name records
(name, french, letters).
"""

from ._karvelune import Name, Stream, __version__, names, stream

__all__ = ["Name", "Stream", "__version__", "names", "stream"]
