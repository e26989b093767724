#!/usr/bin/env bash
# ZORVT over the chain of menus that ZORVX writes for a generated menu.com
# file (100,000 items: 5,000 menus), beside `cat` of the same files as the
# floor: `zorvt show` of each menu (one process a menu, as git's textconv
# runs it) against `cat` of each, and `zorvt check` of the whole chain (one
# process) against one `cat` of all the files. The same at a quarter and a
# half of the chain shows whether the time grows linearly with the menus.
# The goal is within ten times the floor.
#
#   bench/menutext/zorvt_vs_cat.sh [path to zorvt] [path to zorvx]
set -euo pipefail
cd "$(dirname "$0")/../.."
zorvt=$(realpath "${1:-build/gcc/bin/zorvt}")
zorvx=$(realpath "${2:-build/gcc/bin/zorvx}")
[ -x "$zorvt" ] && [ -x "$zorvx" ] || { echo "build zorvt and zorvx first"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

now() { date +%s.%N; }

# The chain of menus for that many items, in $work/N (the input as in
# bench/converter/zorvx_vs_split.sh: CP932 with CR LF, three-part commands).
make_chain() {
  local items=$1 dir="$work/$1"
  mkdir "$dir"
  awk -v n="$items" 'BEGIN {
    printf "%%%%MENU%%%%\r\n; generated for the benchmark\r\n\203\170\203\223\203\140\203\175\201\133\203\116\r\n"
    for (i = 1; i <= n; i++)
      printf "\215\200\226\332%d\001cd \\apps\\prog%d & prog%d /opt /x & cd \\\r\n", i, i, i
  }' > "$work/IN$items.MNU"
  (cd "$dir" && ZORVA_DRIVES="A=$work" "$zorvx" "A:\\IN$items.MNU" M > /dev/null)
}

printf "%8s %6s | %-26s | %-26s\n" items menus "show each (ms a menu)" "check the chain (ms)"
printf "%8s %6s | %8s %8s %8s | %8s %8s %8s\n" "" "" zorvt cat ratio zorvt cat ratio
for items in 25000 50000 100000; do
  make_chain "$items"
  cd "$work/$items"
  menus=$(ls | wc -l)
  t0=$(now)
  for f in *.MNU; do "$zorvt" show "$f" > /dev/null; done
  t1=$(now)
  for f in *.MNU; do cat "$f" > /dev/null; done
  t2=$(now)
  ZORVA_DRIVES="A=$work/$items" "$zorvt" check M > "$work/check.log" || { tail -3 "$work/check.log"; exit 1; }
  t3=$(now)
  cat *.MNU > /dev/null
  t4=$(now)
  cd - > /dev/null
  awk -v a="$t0" -v b="$t1" -v c="$t2" -v d="$t3" -v e="$t4" -v items="$items" -v menus="$menus" 'BEGIN {
    show = (b - a) * 1000 / menus; cat_each = (c - b) * 1000 / menus
    check = (d - c) * 1000; cat_all = (e - d) * 1000
    printf "%8d %6d | %8.3f %8.3f %8.1f | %8.1f %8.1f %8.1f\n", items, menus, show, cat_each, show / cat_each,
      check, cat_all, check / cat_all
  }'
done
echo "goal: each ratio at most 10; linear: ms a menu steady, the chain's ms in proportion to the menus"
