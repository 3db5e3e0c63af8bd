"""The Python module's figures: names() against Python's own floor for
making the same strings, and the memory of a stream.

    python3 bench/python/python_bench.py [STREAM_NAMES]

with the module installed, as bench/run.sh installs its wheel into a venv.

names(1_000_000, seed=1) is timed against the fastest way Python itself has
to split the same million names out of one bytes object into a list of str
(decoding the bytes, then splitting at the newlines): the cost of making the
strings, which names() pays too. Medians of 9 runs each, taken in turn in one
process. The stream's memory is the peak resident size (VmHWM) of a fresh
interpreter that reads STREAM_NAMES names (10 million by default; 100 million
take minutes on a busy machine and show the same) against one that reads
1,000.
"""

import gc
import statistics
import subprocess
import sys
import time

import karvelune

COUNT = 1_000_000
RUNS = 9


def timed(make):
    gc.collect()
    start = time.perf_counter()
    result = make()
    elapsed = time.perf_counter() - start
    del result
    return elapsed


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
    stream_names = int(sys.argv[1]) if len(sys.argv) > 1 else 10_000_000
    names = karvelune.names(COUNT, seed=1)
    data = ("\n".join(names)).encode()
    assert data.decode().split("\n") == names
    floors = {
        'data.decode().split("\\n")': lambda: data.decode().split("\n"),
        "data.decode().splitlines()": lambda: data.decode().splitlines(),
    }
    times = {"names": []} | {floor: [] for floor in floors}
    for _ in range(RUNS):
        times["names"].append(timed(lambda: karvelune.names(COUNT, seed=1)))
        for floor, make in floors.items():
            times[floor].append(timed(make))
    medians = {what: statistics.median(runs) for what, runs in times.items()}
    floor = min(floors, key=medians.get)
    ratio = medians["names"] / medians[floor]
    print(f"karvelune.names({COUNT:_}, seed=1): {medians['names'] * 1000:.0f} ms "
          f"({COUNT / medians['names'] / 1e6:.2f} million names/s)")
    for what in floors:
        print(f"  Python's own {what}: {medians[what] * 1000:.0f} ms")
    print(f"  names() over the fastest of them: {ratio:.2f} x (target: at most 1.2 x)")

    small, large = peak_kib(1000), peak_kib(stream_names)
    print(f"karvelune.stream(): peak memory reading {stream_names:,} names against 1,000: "
          f"{large:,} KiB against {small:,} KiB, {large - small:+,} KiB "
          f"(target: within 1,024 KiB)")
    if ratio > 1.2 or large - small > 1024:
        print("python bench: a target is missed", file=sys.stderr)


main()
