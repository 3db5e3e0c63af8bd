"""The Python module's figures: names() against Python's own floor for
making the same strings, and the memory of a stream.

    python3 bench/python/python_bench.py [STREAM_NAMES]

with the module installed, as bench/run.sh installs its wheel into a venv.

names(1_000_000, seed=1) is timed against the fastest way Python itself has
to split the same million names out of one bytes object into a list of str
(decoding the bytes, then splitting at the newlines): the cost of making the
strings, which names() pays too. Each side runs in an interpreter of its own
(neither pays for the other's memory), once untimed, then timed; the sides
are taken in turn in every round, in another order each round, for ROUNDS
rounds: min and median. The stream's memory is the peak resident size
(VmHWM) of a fresh interpreter that reads STREAM_NAMES names (10 million by
default; 100 million take minutes on a busy machine and show the same)
against one that reads 1,000.
"""

import os
import statistics
import subprocess
import sys
import tempfile

# KARVELUNE_BENCH_BRIEF=1 (make test): one round on a hundredth of the
# work, to show that it runs; its figures mean nothing.
BRIEF = os.environ.get("KARVELUNE_BENCH_BRIEF") == "1"
COUNT = 10_000 if BRIEF else 1_000_000
ROUNDS = 1 if BRIEF else 11
STREAM_NAMES = 100_000 if BRIEF else 10_000_000

# Each side: the lines an interpreter runs to make its list once; BYTES is
# the file of the names' bytes.
SIDES = {
    "names": "import karvelune\nmake = lambda: karvelune.names(COUNT, seed=1)\n",
    'data.decode().split("\\n")':
        "data = open(BYTES, 'rb').read()\nmake = lambda: data.decode().split('\\n')\n",
    "data.decode().splitlines()":
        "data = open(BYTES, 'rb').read()\nmake = lambda: data.decode().splitlines()\n",
}
TIMED = """
import gc, time
first = len(make())
gc.collect()
start = time.perf_counter()
made = make()
elapsed = time.perf_counter() - start
assert len(made) == first == COUNT, (first, len(made))
print(elapsed)
"""


def side(name, data):
    script = f"COUNT = {COUNT}\nBYTES = {data!r}\n" + SIDES[name] + TIMED
    out = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True,
                         check=True)
    return float(out.stdout)


def peak_kib(count):
    """Peak resident memory (KiB) of a fresh interpreter that reads `count`
    names of a stream."""
    # VmHWM, the peak of the process' own memory: getrusage's figure would
    # count the parent's memory at the fork.
    script = (
        "import karvelune\n"
        f"for name in karvelune.stream({count}, seed=1):\n"
        "    pass\n"
        "status = open('/proc/self/status').read()\n"
        "print(status.split('VmHWM:')[1].split()[0])\n"
    )
    out = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True,
                         check=True)
    return int(out.stdout)


def main():
    import karvelune

    stream_names = int(sys.argv[1]) if len(sys.argv) > 1 else STREAM_NAMES
    names = karvelune.names(COUNT, seed=1)
    with tempfile.NamedTemporaryFile(suffix=".txt", delete=False) as out:
        out.write("\n".join(names).encode())
    del names
    try:
        order = list(SIDES)
        times = {name: [] for name in order}
        for round_ in range(ROUNDS):
            turn = order[round_ % len(order):] + order[:round_ % len(order)]
            for name in turn:
                times[name].append(side(name, out.name))
    finally:
        os.unlink(out.name)
    low = {name: min(runs) for name, runs in times.items()}
    mid = {name: statistics.median(runs) for name, runs in times.items()}
    floors = [name for name in order if name != "names"]
    floor = min(floors, key=mid.get)
    ratios = low["names"] / low[floor], mid["names"] / mid[floor]
    print(f"{ROUNDS} rounds, each side in an interpreter of its own, min / median:")
    print(f"karvelune.names({COUNT:_}, seed=1): {low['names'] * 1000:.0f} / "
          f"{mid['names'] * 1000:.0f} ms ({COUNT / mid['names'] / 1e6:.2f} million names/s "
          "at the median)")
    for name in floors:
        print(f"  Python's own {name}: {low[name] * 1000:.0f} / {mid[name] * 1000:.0f} ms")
    print(f"  names() over the fastest of them: {ratios[0]:.2f} / {ratios[1]:.2f} x "
          "(target: at most 1.2 x)")

    small, large = peak_kib(1000), peak_kib(stream_names)
    print(f"karvelune.stream(): peak memory reading {stream_names:,} names against 1,000: "
          f"{large:,} KiB against {small:,} KiB, {large - small:+,} KiB "
          f"(target: within 1,024 KiB)")
    if ratios[1] > 1.2 or large - small > 1024:
        print("python bench: a target is missed", file=sys.stderr)


main()
