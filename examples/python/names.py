#!/usr/bin/env python3
"""Twelve names of seed 2026 with two prefix words, their French rendering and
letter count, as JSON lines: the bytes of
    karvelune-names --seed 2026 --count 12 --prefix 2 --translate --letters --format jsonl
Run: python3 names.py, with karvelune installed (pip install . at the top of
the checkout)."""
import json
import sys

import karvelune

try:
    for name in karvelune.stream(12, seed=2026, prefix=2, translate=True, letters=True):
        record = {"name": name.name, "french": name.french, "letters": name.letters}
        print(json.dumps(record, ensure_ascii=False, separators=(",", ":")))
except ValueError as refused:  # settings that give no names: the reason
    sys.exit(f"names: {refused}")
