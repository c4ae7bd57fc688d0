#!/usr/bin/env python3
"""Runs paint_bench (pinned to one processor, 3 repetitions) and prints the medians, the full
paint's ratios to the faster peer and to the memset floor, and the arrow hint's cost beside the
full paint at every client size, all from the same run, with the load average before and after.
With one repetition the single measurement of each benchmark stands for its median. Exits
non-zero, saying why, when a benchmark failed or nothing was measured.

    bench/paint/paint_ratios.py BUILD_DIR/bench/paint/paint_bench [CPU] [REPETITIONS]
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
    repetitions = sys.argv[3] if len(sys.argv) > 3 else "3"
    if not repetitions.isdigit() or int(repetitions) < 1:
        sys.exit("paint_ratios: REPETITIONS must be a whole number of at least 1, not %r"
                 % repetitions)
    load_before = open("/proc/loadavg").read().split()[:3]
    # One repetition has no aggregates: its runs are reported as they are.
    command = ["taskset", "-c", cpu, program, "--benchmark_repetitions=" + repetitions]
    if int(repetitions) > 1:
        command.append("--benchmark_report_aggregates_only=true")
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run(command + ["--benchmark_out=" + out.name, "--benchmark_out_format=json"],
                       check=True)
        report = json.load(open(out.name))
    medians = {}
    failed = []
    for b in report.get("benchmarks", []):
        if b.get("error_occurred"):
            failed.append("%s: %s" % (b.get("run_name", b.get("name")), b.get("error_message")))
            continue
        if int(repetitions) > 1 and b.get("aggregate_name") != "median":
            continue
        if int(repetitions) == 1 and b.get("run_type") != "iteration":
            continue
        name, w, h = b["run_name"].split("/")[:3]
        medians[(name, w[2:] + "x" + h[2:])] = b["real_time"]
    if not medians:
        sys.exit("paint_ratios: %s measured nothing%s" % (
            program, "; failed: " + "; ".join(failed) if failed else ""))
    sizes = []
    for (_, size) in medians:
        if size not in sizes:
            sizes.append(size)
    print()
    load_after = open("/proc/loadavg").read().split()[:3]
    print("median real time, us (processor %s, %s repetitions; load %s before, %s after)"
          % (cpu, repetitions, " ".join(load_before), " ".join(load_after)))
    names = []
    for (name, _) in medians:
        if name not in names:
            names.append(name)
    print("%-24s" % "" + "".join("%12s" % s for s in sizes))
    for name in names:
        print("%-24s" % name + "".join("%12.1f" % medians.get((name, s), float("nan"))
                                        for s in sizes))
    print()
    print("full paint (with its erase) against the faster peer and the memset floor;")
    print("the arrow hint of a new command (alone, and the whole partial paint) against it")
    print("%-12s%10s%11s%13s%12s%14s%8s" % ("size", "peer us", "full/peer", "full/memset",
                                          "arrow/full", "partial+arrow", "goals"))
    for s in sizes:
        full = medians.get(("FullPaint", s))
        peers = [medians[(p, s)] for p in ("PixmanBilinear", "QtSmooth") if (p, s) in medians]
        floor = medians.get(("MemsetFloor", s))
        arrow = medians.get(("ArrowOverlay", s))
        partial = medians.get(("PartialPaintWithArrows", s))
        if full is None or not peers or floor is None or arrow is None or partial is None:
            continue
        peer = min(peers)
        goal = ""
        if s == "1920x1080":
            goal = "met" if (full <= 0.3 * peer and full <= 6 * floor and arrow <= 0.1 * full
                             and partial <= 0.1 * full) else "MISSED"
        elif s == "3840x2160":
            goal = "met" if arrow <= 0.1 * full and partial <= 0.1 * full else "MISSED"
        print("%-12s%10.1f%11.2f%13.1f%12.3f%14.3f%8s" % (s, peer, full / peer, full / floor,
                                                        arrow / full, partial / full, goal))
    if failed:
        sys.exit("paint_ratios: some benchmarks failed, so the table is incomplete: "
                 + "; ".join(sorted(set(failed))))

if __name__ == "__main__":
    main()
