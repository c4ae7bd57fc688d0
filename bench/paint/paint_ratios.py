#!/usr/bin/env python3
"""Runs paint_bench (pinned to one processor, 3 repetitions) and prints the medians and the
full paint's ratios to the faster peer and to the memset floor at every client size.

    bench/paint/paint_ratios.py BUILD_DIR/bench/paint/paint_bench [CPU]
"""
import json
import subprocess
import sys
import tempfile


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    program = sys.argv[1]
    cpu = sys.argv[2] if len(sys.argv) > 2 else "2"
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run(["taskset", "-c", cpu, program, "--benchmark_repetitions=3",
                        "--benchmark_report_aggregates_only=true",
                        "--benchmark_out=" + out.name, "--benchmark_out_format=json"],
                       check=True)
        report = json.load(open(out.name))
    medians = {}
    for b in report["benchmarks"]:
        if b.get("aggregate_name") == "median":
            name, w, h = b["run_name"].split("/")[:3]
            medians[(name, w[2:] + "x" + h[2:])] = b["real_time"]
    sizes = []
    for (_, size) in medians:
        if size not in sizes:
            sizes.append(size)
    print()
    print("median real time, us (one processor, 3 repetitions)")
    names = []
    for (name, _) in medians:
        if name not in names:
            names.append(name)
    print("%-24s" % "" + "".join("%12s" % s for s in sizes))
    for name in names:
        print("%-24s" % name + "".join("%12.1f" % medians.get((name, s), float("nan"))
                                        for s in sizes))
    print()
    print("full paint against the faster peer and the memset floor")
    print("%-12s%12s%12s%14s%14s" % ("size", "faster peer", "full/peer", "full/memset",
                                     "goal"))
    for s in sizes:
        full = medians.get(("FullPaint", s))
        peers = [medians[(p, s)] for p in ("PixmanBilinear", "QtSmooth") if (p, s) in medians]
        floor = medians.get(("MemsetFloor", s))
        if full is None or not peers or floor is None:
            continue
        peer = min(peers)
        goal = ""
        if s in ("1920x1080", "3840x2160"):
            goal = "met" if full <= peer / 2 and full <= 10 * floor else "MISSED"
        print("%-12s%12.1f%12.2f%14.1f%14s" % (s, peer, full / peer, full / floor, goal))


if __name__ == "__main__":
    main()
