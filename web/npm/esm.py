"""Writes emscripten's loader (a script that defines one factory) as an ES
module whose default export is that factory, for browsers.

    esm.py LOADER OUTPUT FACTORY_NAME
"""
import sys

loader, output, name = sys.argv[1:]
with open(loader, encoding="utf-8") as f:
    text = f.read()
if f"var {name} =" not in text:
    sys.exit(f"esm.py: {loader} defines no {name}")
with open(output, "w", encoding="utf-8") as f:
    # Its tail hands the factory to CommonJS or AMD when they are there: in a
    # module they are not, and the export below is what hands it on.
    f.write(text + f"\nexport default {name};\n")
