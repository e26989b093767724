# The input of the converter benchmarks, sourced by them: make_input N FILE
# writes a menu.com menu file of N items in CP932 with CR LF: a title, then
# items "項目N" 0x01 and a command of three parts.
make_input() {
  awk -v n="$1" 'BEGIN {
    printf "%%%%MENU%%%%\r\n; generated for the benchmark\r\n\203\170\203\223\203\140\203\175\201\133\203\116\r\n"
    for (i = 1; i <= n; i++)
      printf "\215\200\226\332%d\001cd \\apps\\prog%d & prog%d /opt /x & cd \\\r\n", i, i, i
  }' > "$2"
}
