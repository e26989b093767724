#!/usr/bin/env bash
# ZORVX converting a generated menu.com file of 100,000 items (5,000 output
# files of twenty items) and, on the same input in the same run, `split -l
# 20` as the floor: the time of writing that many small files at all. The
# goal is within twice the floor.
#
#   bench/converter/zorvx_vs_split.sh [path to zorvx] [items]
set -euo pipefail
cd "$(dirname "$0")/../.."
zorvx=$(realpath "${1:-build/gcc/bin/zorvx}")
items=${2:-100000}
[ -x "$zorvx" ] || { echo "build zorvx first ($zorvx)"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/zorvx" "$work/split"

# The input in CP932 with CR LF: a title, then items "項目N" 0x01 and a
# command of three parts.
awk -v n="$items" 'BEGIN {
  printf "%%%%MENU%%%%\r\n; generated for the benchmark\r\n\203\170\203\223\203\140\203\175\201\133\203\116\r\n"
  for (i = 1; i <= n; i++)
    printf "\215\200\226\332%d\001cd \\apps\\prog%d & prog%d /opt /x & cd \\\r\n", i, i, i
}' > "$work/IN.MNU"

now() { date +%s.%N; }
t0=$(now)
# In the output directory, so that the names (M, M2 ... M5000) fit the
# twelve bytes of a next-menu link.
(cd "$work/zorvx" && ZORVA_DRIVES="A=$work" "$zorvx" 'A:\IN.MNU' M > "$work/zorvx.log")
t1=$(now)
split -l 20 "$work/IN.MNU" "$work/split/x"
t2=$(now)

files=$(ls "$work/zorvx" | wc -l)
awk -v a="$t0" -v b="$t1" -v c="$t2" -v items="$items" -v files="$files" 'BEGIN {
  z = b - a; s = c - b
  printf "items %d, ZORVA menu files written %d\n", items, files
  printf "zorvx       %8.3f s\n", z
  printf "split -l 20 %8.3f s\n", s
  printf "ratio       %8.1f (goal: at most 2)\n", z / s
}'
