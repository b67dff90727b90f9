#!/usr/bin/env bash
# The project's one entry point.
#
#   ./run.sh test    install what is missing, build, run every test (also
#                    under AddressSanitizer and UndefinedBehaviorSanitizer)
#   ./run.sh demo    install what is missing, build, run the demo
#   ./run.sh fuzz [SECONDS]
#                    build the fuzz targets with clang and run each for
#                    SECONDS (default 60); fails on a finding
#   ./run.sh bench   build and run the benchmarks
#   ./run.sh build   install what is missing and build
#
# On Debian 12 as root the missing packages are installed; as another user
# the exact apt-get line is printed and the script stops.
set -euo pipefail
cd "$(dirname "$0")"

# Every Debian package the project needs, in one place.
PACKAGES=(
  g++            # the compiler (g++ 12 on Debian 12)
  cmake          # the build
  ninja-build    # the build's generator
  googletest     # unit tests: GoogleTest and GoogleMock sources
  libgtest-dev   # unit tests: GoogleTest
  libgmock-dev   # unit tests: GoogleMock
  libbenchmark-dev  # benchmarks: Google Benchmark
  inetutils-telnetd # tests: a real Telnet server as the host's peer
  socat          # tests: runs the Telnet server on a loopback port
  openssl        # tests: the certificate netkit's telnetd insists on
  clang          # fuzz targets: clang and clang++ (clang 14 on Debian 12)
  libclang-rt-14-dev  # fuzz targets: the libFuzzer and sanitizer runtimes
)

# How long ./run.sh test runs each fuzz target, in seconds.
FUZZ_TEST_SECONDS=${FUZZ_TEST_SECONDS:-5}
FUZZ_DIR=build-fuzz

# A second real Telnet server, netkit's, comes from package telnetd-ssl. It
# conflicts with inetutils-telnetd as an installed package, so it is only
# unpacked into the build tree.
NETKIT_PACKAGE=telnetd-ssl
TEST_PEERS_DIR=build/test-peers

missing_packages() {
  local p
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}

install_missing() {
  local missing
  missing=$(missing_packages | tr '\n' ' ')
  [ -z "${missing// /}" ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "These packages are missing. Install them as root, then run this again:" >&2
    echo "  apt-get install -y --no-install-recommends $missing" >&2
    exit 1
  fi
  echo "Installing: $missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  # Installing a server package must not start one (inetd for telnetd): a
  # policy that refuses every service start, for the time of the install.
  local made_policy=
  if [ ! -e /usr/sbin/policy-rc.d ]; then
    printf '#!/bin/sh\nexit 101\n' > /usr/sbin/policy-rc.d
    chmod +x /usr/sbin/policy-rc.d
    made_policy=1
    # Removed again however the install ends.
    trap 'rm -f /usr/sbin/policy-rc.d' EXIT
  fi
  # shellcheck disable=SC2086
  apt-get install -y -q --no-install-recommends $missing
  if [ -n "$made_policy" ]; then
    rm -f /usr/sbin/policy-rc.d
    trap - EXIT
  fi
  return 0
}

fetch_test_peers() {
  [ -x "$TEST_PEERS_DIR/netkit/usr/sbin/in.telnetd" ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Not root: the netkit telnetd peer is not fetched; its test will be skipped." >&2
    return 0
  fi
  mkdir -p "$TEST_PEERS_DIR"
  (
    cd "$TEST_PEERS_DIR"
    apt-get download -q "$NETKIT_PACKAGE" >/dev/null
    dpkg-deb -x "$NETKIT_PACKAGE"_*.deb netkit
  ) || echo "Could not fetch $NETKIT_PACKAGE; the netkit telnetd test will be skipped." >&2
}

build() {
  local preset=$1
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
}

run_tests() {
  local preset=$1
  echo "== tests ($preset) =="
  ctest --preset "$preset" -j"$(nproc)"
}

# Runs every fuzz target in build-fuzz/bin for $1 seconds each, all at once
# (each is one process). Each starts from the seeds in fuzz/corpus/<name>,
# copied into a working corpus under build-fuzz that keeps what earlier runs
# found; the seeds in the tree never grow. Fails when a target finds a crash,
# a leak or an input that hangs, and prints where the reproducer is.
run_fuzzers() {
  local seconds=$1 bin name work log findings seed
  local -a names=() pids=()
  shopt -s nullglob
  for bin in "$FUZZ_DIR"/bin/*_fuzz; do
    name=${bin##*/}
    name=${name%_fuzz}
    work=$FUZZ_DIR/corpus/$name
    findings=$FUZZ_DIR/findings/$name
    log=$FUZZ_DIR/logs/$name.log
    mkdir -p "$work" "$findings" "${log%/*}"
    for seed in fuzz/corpus/"$name"/*; do
      [ -e "$work/${seed##*/}" ] || cp "$seed" "$work/"
    done
    local -a dict=()
    [ -f "fuzz/dict/$name.dict" ] && dict=(-dict="fuzz/dict/$name.dict")
    "$bin" -max_total_time="$seconds" -timeout=25 -print_final_stats=1 \
      -artifact_prefix="$findings/" "${dict[@]}" "$work" >"$log" 2>&1 &
    names+=("$name")
    pids+=($!)
  done
  shopt -u nullglob
  if [ ${#names[@]} -eq 0 ]; then
    echo "no fuzz targets in $FUZZ_DIR/bin" >&2
    return 1
  fi
  local i failed=0 runs rate reproducer result
  printf '%-18s %12s %14s  %s\n' target "exec/s" runs result
  for i in "${!names[@]}"; do
    name=${names[$i]}
    log=$FUZZ_DIR/logs/$name.log
    if wait "${pids[$i]}"; then result=ok; else result=FINDING; failed=1; fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    printf '%-18s %12s %14s  %s\n' "$name" "${rate:-?}" "${runs:-?}" "$result"
    if [ "$result" != ok ]; then
      reproducer=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -1)
      grep -m3 -E 'invariant broken|ERROR: |runtime error' "$log" | sed 's/^/    /' || true
      echo "    reproducer: ${reproducer:-none written; see $log}"
      echo "    replay: $FUZZ_DIR/bin/${name}_fuzz ${reproducer:-}"
    fi
  done
  return $failed
}

fuzz() {
  local seconds=$1
  echo "== fuzz targets, ${seconds}s each =="
  build fuzz
  run_fuzzers "$seconds"
}

demo() {
  # The demo runs on embedded defaults in a scratch workstation of its own:
  # its Windows directory and product directory live in build/demo.
  local root=build/demo
  rm -rf "$root"
  mkdir -p "$root/windows" "$root/product"
  (
    cd "$root/product"
    export CORVID_WINDOWS_DIR="$PWD/../windows"
    echo "== a teller session: the record conversions =="
    ../../bin/tellerctl --script ../../../data/demo/conversions.tellerctl
    echo "== bad input: each call is refused with a reason =="
    if ../../bin/tellerctl --script ../../../data/demo/bad-input.tellerctl; then
      echo "tellerctl accepted bad input" >&2
      exit 1
    fi
  )
}

command=${1:-}
case "$command" in
  test)
    install_missing
    fetch_test_peers
    build default
    run_tests default
    build sanitize
    run_tests sanitize
    fuzz "$FUZZ_TEST_SECONDS"
    ;;
  demo)
    install_missing
    build default
    demo
    ;;
  bench)
    install_missing
    build default
    for b in build/bin/*_bench; do echo "== $b =="; "$b"; done
    ;;
  fuzz)
    seconds=${2:-60}
    case "$seconds" in
      ''|*[!0-9]*) echo "usage: ./run.sh fuzz [SECONDS]" >&2; exit 2 ;;
    esac
    install_missing
    fuzz "$seconds"
    ;;
  build)
    install_missing
    build default
    ;;
  *)
    echo "usage: ./run.sh test | demo | bench | build | fuzz [SECONDS]" >&2
    exit 2
    ;;
esac
