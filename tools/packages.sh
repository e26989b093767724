# The Debian packages that the build, the tests and the benchmarks need, and
# a check that installs the missing ones. Sourced by .ci/run, tools/test and
# tools/run-zorve; the README names the same list.
zorva_packages=(cmake ninja-build g++ clang libclang-rt-14-dev pkg-config libncurses-dev
                libgtest-dev libgmock-dev libbenchmark-dev tmux python3
                dosfstools mtools strace libtomlplusplus-dev graphviz man-db git)

# Installs what is missing (as root), or prints the one apt-get line that
# would and fails (as anyone else).
zorva_ensure_packages() {
  local missing=() p
  for p in "${zorva_packages[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "missing Debian packages; install them with:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    return 1
  fi
  echo "installing: ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
}
