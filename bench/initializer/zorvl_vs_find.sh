#!/usr/bin/env bash
# ZORVL in a temporary directory of many files, of which half are the menu
# runtime's temporary files (ZORVAxyz.BAT, .$B$, .$A$, .$C$), beside `find
# -delete` doing the same job on an identical directory in the same run:
# wall time and peak memory of each, medians of alternating runs. The other
# half of the files have long names (DATA00000.TXT, which need ~N aliases)
# or 8.3 names (DAT00000.TXT). The goal: within 2x of find in time and
# memory.
#
#   bench/initializer/zorvl_vs_find.sh [path to zorvl] [files] [runs]
set -euo pipefail
cd "$(dirname "$0")/../.."
zorvl=$(realpath "${1:-build/gcc/bin/zorvl}")
files=${2:-100000}
runs=${3:-3}
[ -x "$zorvl" ] || { echo "build zorvl first ($zorvl)"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "bench/bench_helpers.sh"

# Fills $1 with files/2 temporary files and files/2 others named by $2.
populate() {
  mkdir -p "$1"
  python3 - "$1" "$files" "$2" <<'PY'
import os, sys
d, n, kind = sys.argv[1], int(sys.argv[2]), sys.argv[3]
digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"
exts = ["BAT", "$B$", "$A$", "$C$"]
half = n // 2
for i in range(half):
    code = digits[i // 1296 % 36] + digits[i // 36 % 36] + digits[i % 36]
    open(os.path.join(d, "ZORVA%s.%s" % (code, exts[i // 12500 % 4] if half >= 50000 else exts[i % 4])), "w").close()
for i in range(n - half):
    name = ("DATA%05d.TXT" if kind == "long" else "DAT%05d.TXT") % i
    open(os.path.join(d, name), "w").close()
PY
}

for kind in long 8.3; do
  : > "$work/z"; : > "$work/f"
  for ((r = 0; r < runs; r++)); do
    populate "$work/dir" "$kind"
    left=$(ls -U "$work/dir" | wc -l)
    measure_command env ZORVA_DRIVES="A=$work/dir" "$zorvl" '/T=A:\' >> "$work/z"
    [ "$(ls -U "$work/dir" | wc -l)" -eq $((left - files / 2)) ] || { echo "zorvl left temporary files"; exit 1; }
    rm -rf "$work/dir"
    populate "$work/dir" "$kind"
    measure_command find "$work/dir" -maxdepth 1 -type f \( -iname 'ZORVA*.BAT' -o -iname 'ZORVA*.$B$' \
      -o -iname 'ZORVA*.$A$' -o -iname 'ZORVA*.$C$' \) -delete >> "$work/f"
    rm -rf "$work/dir"
  done
  zt=$(awk '{ print $2 }' "$work/z" | median); zm=$(awk '{ print $1 }' "$work/z" | median)
  ft=$(awk '{ print $2 }' "$work/f" | median); fm=$(awk '{ print $1 }' "$work/f" | median)
  awk -v k="$kind" -v n="$files" -v zt="$zt" -v zm="$zm" -v ft="$ft" -v fm="$fm" 'BEGIN {
    printf "%s names, %d files, %d deleted\n", k, n, n / 2
    printf "  %-14s %8.2f s %8.1f MB\n", "zorvl", zt, zm / 1024
    printf "  %-14s %8.2f s %8.1f MB\n", "find -delete", ft, fm / 1024
    printf "  %-14s %8.2f   %8.2f    (goal: at most 2 and 2)\n", "ratio", zt / (ft > 0 ? ft : 0.01), zm / fm
  }'
done
