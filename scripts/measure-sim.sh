#!/usr/bin/env bash
# Measures radozu-sim's speed with every paint drawn: 300 games of 1000 obeyed commands (seed
# 3) at the default client size, with the arrow hint off and on, each run pinned to one
# processor, in a fresh directory holding the build's sprite sheet. Prints every run's
# commands per second, the median, minimum and maximum, and the load average before and after.
#   scripts/measure-sim.sh BUILD_DIR [CPU] [RUNS]
set -euo pipefail
build=${1:?usage: scripts/measure-sim.sh BUILD_DIR [CPU] [RUNS]}
cpu=${2:-2}
runs=${3:-3}
sim=$(cd "$build" && pwd)/tools/radozu-sim/radozu-sim
sheet=$(cd "$build" && pwd)/play/KELDOVAR.DIB
[ -x "$sim" ] || { echo "measure-sim: no $sim (build the radozu-sim target)" >&2; exit 2; }
[ -f "$sheet" ] || { echo "measure-sim: no $sheet (build the sprites target)" >&2; exit 2; }
source "$(dirname "$0")/session.sh"
session_begin measure-sim
cp "$sheet" "$work/"
cd "$work"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg); processor $cpu, $runs runs each"
for hint in off on; do
  flag=()
  [ "$hint" = on ] && flag=(--arrows)
  rates=()
  for ((i = 0; i < runs; ++i)); do
    rm -f KELDOVAR.dat
    line=$(taskset -c "$cpu" "$sim" --games 300 --limit 1000 --seed 3 "${flag[@]}")
    rate=$(sed -n 's/.* \([0-9][0-9]*\) commands per second.*/\1/p' <<<"$line")
    [ -n "$rate" ] || { echo "measure-sim: run $((i + 1)) gave no figure: $line" >&2; exit 1; }
    rates+=("$rate")
  done
  [ "${#rates[@]}" -gt 0 ] || { echo "measure-sim: nothing measured ($runs runs)" >&2; exit 1; }
  sorted=$(printf '%s\n' "${rates[@]}" | sort -n)
  median=$(sed -n "$(((runs + 1) / 2))p" <<<"$sorted")
  echo "arrows $hint: commands/s ${rates[*]}; median $median [$(head -1 <<<"$sorted")-$(tail -1 <<<"$sorted")]"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
