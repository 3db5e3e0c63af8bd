"""Made-up Alsatian village names, the same as karvelune-names draws.

    >>> import karvelune
    >>> karvelune.names(3, seed=2026)
    ['Altenuntendrinnensouffelwickerwiller', ...]

names() gives a list (karvelune.Names, whose .seed is the seed the names were
drawn from), stream() the same names lazily, in flat memory, for any count.
Their keywords are the settings of the C library's table, by its names
(prefix=2, min_letters=20: help(karvelune.names) lists them), and a setting
not given takes the table's default: names() and stream() give one name,
from a fresh seed. The n-th name drawn from a seed is the n-th name that
`karvelune-names --seed` writes with the same settings, in every later
version too. With translate or letters, the names come as Name records
(name, french, letters).

karvelune.faker.Provider gives the names to Faker (pip install
'karvelune[faker]').
"""

from ._karvelune import Name, Names, Stream, __version__, names, stream

__all__ = ["Name", "Names", "Stream", "__version__", "names", "stream"]
