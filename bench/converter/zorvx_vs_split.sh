#!/usr/bin/env bash
# ZORVX converting generated menu.com files of 10,000, 100,000 and
# 1,000,000 items (output files of twenty items each) beside `split -l 20`
# on the same input in the same run, the floor: the time of writing that
# many small files at all (split makes no promise after a power cut; ZORVX's
# files are on the disk, names and bytes, when it exits). Each starts right
# after its output directory was made, again after a pause of 100 ms, and
# over the outputs of its previous run (ZORVX replaces each file whole,
# split truncates and rewrites it); wall time and peak memory, medians of
# alternating runs. The goal: within 1.5x of split in time (and 1.5 s over
# 5,000 existing outputs), memory within 2x.
#
#   bench/converter/zorvx_vs_split.sh [path to zorvx] [runs] [sizes...]
set -euo pipefail
cd "$(dirname "$0")/../.."
zorvx=$(realpath "${1:-build/gcc/bin/zorvx}")
runs=${2:-3}
shift 2 2>/dev/null || shift $#
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10000 100000 1000000)
[ -x "$zorvx" ] || { echo "build zorvx first ($zorvx)"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source "bench/bench_helpers.sh"
source "bench/converter/menucom_input.sh"

# Peak resident memory (KB) and wall time (s) of a command, "kb seconds",
# appended to the file $1; the command runs in $2, made just before (and
# after a pause when $3 is "pause"; kept as the last run left it when $3 is
# "over").
measure() {
  local out=$1 dir=$2 start=$3
  shift 3
  if [ "$start" != over ] || [ ! -d "$dir" ]; then
    rm -rf "$dir"
    mkdir "$dir"
  fi
  [ "$start" != pause ] || sleep 0.1
  (cd "$dir" && measure_command "$@") >> "$out"
}

printf "%-26s %10s %10s %7s %9s %9s %7s\n" "items, start" "zorvx s" "split s" "ratio" "zorvx MB" "split MB" "ratio"
for items in "${sizes[@]}"; do
  make_input "$items" "$work/IN.MNU"
  for start in at-once pause over; do
    : > "$work/z"; : > "$work/s"
    for ((r = 0; r < runs; r++)); do
      # In the output directory, so that the names (M, M2 ...) fit the
      # twelve bytes of a next-menu link.
      measure "$work/z" "$work/zorvx" "$start" env ZORVA_DRIVES="A=$work" "$zorvx" 'A:\IN.MNU' M
      measure "$work/s" "$work/split" "$start" split -l 20 "$work/IN.MNU" x
    done
    [ "$(ls "$work/zorvx" | wc -l)" -eq $(((items + 19) / 20)) ] || { echo "zorvx wrote too few files"; exit 1; }
    zt=$(awk '{ print $2 }' "$work/z" | median); zm=$(awk '{ print $1 }' "$work/z" | median)
    st=$(awk '{ print $2 }' "$work/s" | median); sm=$(awk '{ print $1 }' "$work/s" | median)
    awk -v n="$items" -v p="$start" -v zt="$zt" -v zm="$zm" -v st="$st" -v sm="$sm" 'BEGIN {
      printf "%-26s %10.3f %10.3f %7.2f %9.1f %9.1f %7.2f\n", n ", " p, zt, st,
        zt / (st > 0 ? st : 0.01), zm / 1024, sm / 1024, zm / sm
    }'
  done
done
echo "goal: time ratio at most 1.5 (and at most 1.5 s over 5,000 existing outputs), memory ratio at most 2"
