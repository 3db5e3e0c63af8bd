"""Made-up Alsatian village names for Faker.

    from faker import Faker
    from karvelune.faker import Provider

    fake = Faker()
    fake.add_provider(Provider)
    fake.village()                       # a made-up village name
    fake.village(prefix=1, max_letters=24, translate=True)   # a karvelune.Name

Each name is drawn from a seed that the provider takes from the Faker
instance's random generator: seeding that instance, fake.seed_instance(n) in
every Faker (Debian 12's 0.9.3 too), makes the names repeat as its other
fakes do; so does seeding the generator that unseeded instances share,
Faker.seed(n) from Faker 4 on (faker.Generator.seed(n) before). Faker is needed only here: `import karvelune`
does not load it (pip install 'karvelune[faker]' installs both).
"""

from faker.providers import BaseProvider

from . import names


class Provider(BaseProvider):
    """Made-up Alsatian village names: village()."""

    def village(self, **settings):
        """One made-up village name, drawn with the Faker instance's random
        generator: a str, or a karvelune.Name record with translate=True or
        letters=True. The keywords are those of karvelune.names() but count
        and seed (prefix=1, min_letters=20, ...)."""
        for own in ("count", "seed"):
            if own in settings:
                raise TypeError(f"village() takes no {own}: it draws one name, from a seed "
                                "of Faker's random generator")
        return names(1, seed=self.generator.random.getrandbits(64), **settings)[0]
