#!/usr/bin/env python3
"""A made-up address book with Faker: five people, each in a made-up
Alsatian village, the same five on every run (Faker is seeded, and the
villages follow its seed).
Run: python3 faker_villages.py (with karvelune and Faker installed:
pip install '.[faker]' at the top of the checkout, or Debian's
python3-fake-factory)."""
from faker import Faker

from karvelune.faker import Provider

fake = Faker("fr_FR")
fake.add_provider(Provider)
fake.seed_instance(1871)
for _ in range(5):
    print(f"{fake.name()}, {fake.village(prefix=1)}")
