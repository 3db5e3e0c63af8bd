#!/usr/bin/env python3
"""Writes the page module's WebAssembly as a script, which the page's one
script holds (site.py): it sets KarveluneWasm to the bytes in base64, so that
the page compiles them as soon as its script runs, with no request of their
own (and none at all opened from disk, where a page may fetch no file).

    wasm_script.py MODULE.wasm OUTPUT.js
"""
import base64
import pathlib
import sys

wasm, script = (pathlib.Path(arg) for arg in sys.argv[1:3])
script.write_text('"use strict";\nvar KarveluneWasm = "' + base64.b64encode(wasm.read_bytes()).decode("ascii") + '";\n')
