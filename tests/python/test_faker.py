"""karvelune.faker.Provider in Faker, whichever version is installed
(Debian's python3-fake-factory in the tests): names, settings, and seeding
Faker makes them repeat."""

import subprocess
import sys

import faker
import pytest

import karvelune
from karvelune.faker import Provider


def fake():
    made = faker.Faker()
    made.add_provider(Provider)
    return made


def test_village():
    made = fake()
    villages = [made.village() for _ in range(20)]
    assert all(isinstance(village, str) and village for village in villages)
    assert len(set(villages)) > 10
    record = made.village(prefix=0, translate=True)
    assert isinstance(record, karvelune.Name) and record.french
    assert len(made.village(min_letters=40, max_letters=40)) == 40
    for own in ("count", "seed"):
        with pytest.raises(TypeError, match=f"village\\(\\) takes no {own}"):
            made.village(**{own: 1})
    with pytest.raises(ValueError, match="min_letters is above max_letters"):
        made.village(min_letters=9, max_letters=8)


def test_seeding_faker_repeats_the_villages():
    made = fake()

    def five():
        return [made.village() for _ in range(5)]

    made.seed_instance(2026)
    first = five()
    made.seed_instance(2026)
    assert five() == first
    made.seed_instance(2027)
    assert five() != first
    # The generator the unseeded instances share: Faker.seed, or
    # Generator.seed before Faker 4.
    seed_all = getattr(faker.Faker, "seed", None) or faker.Generator.seed
    seed_all(7)
    shared = [fake().village() for _ in range(3)]
    seed_all(7)
    assert [fake().village() for _ in range(3)] == shared


def test_karvelune_alone_loads_no_faker():
    loaded = subprocess.run(
        [sys.executable, "-c", "import sys, karvelune; karvelune.names(); "
         "print('faker' in sys.modules)"], capture_output=True, text=True, check=True).stdout
    assert loaded == "False\n"
