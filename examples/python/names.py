#!/usr/bin/env python3
"""Twelve names of seed 2026 with two prefix words, their French rendering and
letter count, as JSON lines: the bytes of
    karvelune-names --seed 2026 --count 12 --prefix 2 --translate --letters --format jsonl
Run: python3 names.py, with karvelune installed (pip install . at the top of
the checkout). Like karvelune-names, it stops quietly when its reader does
(python3 names.py | head -5)."""
import json
import os
import sys

import karvelune

try:
    for name in karvelune.stream(12, seed=2026, prefix=2, translate=True, letters=True):
        record = {"name": name.name, "french": name.french, "letters": name.letters}
        print(json.dumps(record, ensure_ascii=False, separators=(",", ":")))
    sys.stdout.flush()
except ValueError as refused:  # settings that give no names: the reason
    sys.exit(f"names: {refused}")
except BrokenPipeError:  # the reader has gone: nothing more to write, nor to say
    # Python would flush standard output again at exit and complain.
    os.dup2(os.open(os.devnull, os.O_WRONLY), sys.stdout.fileno())
