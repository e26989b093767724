#!/usr/bin/env bash
# ZORVX writing a chain of 5,000 menus (100,000 items) into a directory of a
# disk image's FAT16 volume (64 MB, 1,024-byte sectors, made by mkfs.fat)
# beside the same conversion into a host directory, alternating, in the same
# run: wall time and peak memory, medians. The image and the host directory
# lie in BASE (the host's temporary directory, where flushes reach the
# disk; /dev/shm leaves them out). Goal: within 1.5x of the host directory.
#
#   bench/converter/zorvx_image_vs_host.sh [path to zorvx] [runs] [BASE]
set -euo pipefail
cd "$(dirname "$0")/../.."
zorvx=$(realpath "${1:-build/gcc/bin/zorvx}")
runs=${2:-3}
base=${3:-${TMPDIR:-/tmp}}
items=100000
[ -x "$zorvx" ] || { echo "build zorvx first ($zorvx)"; exit 1; }
command -v mkfs.fat >/dev/null || PATH="$PATH:/usr/sbin:/sbin"
command -v mkfs.fat >/dev/null && command -v mmd >/dev/null || { echo "needs mkfs.fat and mtools"; exit 1; }
export MTOOLS_SKIP_CHECK=1

work=$(mktemp -d "$base/zorvx_image_XXXXXX")
trap 'rm -rf "$work"' EXIT
source "bench/bench_helpers.sh"
source "bench/converter/menucom_input.sh"
mkdir "$work/in"
make_input "$items" "$work/in/IN.MNU"
mkfs.fat -C -F 16 -S 1024 "$work/empty.img" 65536 >/dev/null
mmd -i "$work/empty.img" ::/OUT

# Peak resident memory (KB) and wall time (s) of a conversion into drive A:
# mapped to $2, appended to the file $1.
measure() {
  ZORVA_DRIVES="A=$2;B=$work/in" measure_command "$zorvx" 'B:\IN.MNU' 'A:\OUT\M' >> "$1"
}

: > "$work/i"; : > "$work/h"
for ((r = 0; r < runs; r++)); do
  cp --sparse=never "$work/empty.img" "$work/a.img"  # written whole, as emulators make them
  sync -f "$work/a.img"
  measure "$work/i" "$work/a.img"
  rm -rf "$work/host"; mkdir -p "$work/host/OUT"
  sync -f "$work/host"
  measure "$work/h" "$work/host"
done
written=$(mdir -b -i "$work/a.img" ::/OUT | wc -l)
[ "$written" -eq $((items / 20)) ] || { echo "zorvx wrote $written files into the image"; exit 1; }
fsck.fat -n "$work/a.img" >/dev/null || { echo "fsck.fat found faults in the image"; exit 1; }
it=$(awk '{ print $2 }' "$work/i" | median); im=$(awk '{ print $1 }' "$work/i" | median)
ht=$(awk '{ print $2 }' "$work/h" | median); hm=$(awk '{ print $1 }' "$work/h" | median)
printf "%-28s %10s %10s %7s %9s %9s %7s\n" "5,000 menus, in $base" "image s" "host s" "ratio" "image MB" "host MB" "ratio"
awk -v it="$it" -v im="$im" -v ht="$ht" -v hm="$hm" 'BEGIN {
  printf "%-28s %10.3f %10.3f %7.2f %9.1f %9.1f %7.2f\n", "", it, ht, it / (ht > 0 ? ht : 0.01), im / 1024, hm / 1024, im / hm
}'
echo "goal: time ratio at most 1.5"
