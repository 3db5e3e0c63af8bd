#!/usr/bin/env python3
"""Writes the page module's WebAssembly as a script, for the page opened from
disk, where it may fetch no file: the script sets KarveluneWasm to the bytes
in base64.

    wasm_script.py MODULE.wasm OUTPUT.js
"""
import base64
import pathlib
import sys

wasm, script = (pathlib.Path(arg) for arg in sys.argv[1:3])
script.write_text('"use strict";\nvar KarveluneWasm = "' + base64.b64encode(wasm.read_bytes()).decode("ascii") + '";\n')
