# Helpers of the benchmark scripts, sourced by each: the measure of one
# command and the median of a column of figures. Needs $work, the script's
# temporary directory.

# Runs a command, its output thrown away, and prints "kb seconds": its peak
# resident memory and its wall time.
measure_command() {
  local t0=$EPOCHREALTIME
  /usr/bin/time -f "%M" -o "$work/time" "$@" > /dev/null
  local t1=$EPOCHREALTIME
  echo "$(cat "$work/time") $(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f", b - a }')"
}

# The median of the numbers on standard input, one a line.
median() { sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
