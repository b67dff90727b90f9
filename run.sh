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
#   ./run.sh fresh   run demo and test on a pristine Debian 12 root (as root;
#                    takes minutes; see docs/testing.md)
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
  libtelnet-dev  # benchmarks: a public Telnet library as the filter's yardstick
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
  fetch_netkit || echo "Could not fetch $NETKIT_PACKAGE; the netkit telnetd test will be skipped." >&2
}

# apt downloads as its sandbox user _apt, who cannot write into the build
# tree (root's, perhaps under a closed home directory). So the package is
# downloaded into a scratch directory of _apt's and moved from there. It is
# unpacked beside the peers directory first, so a failed run leaves no half
# peer behind.
fetch_netkit() (
  scratch=$(mktemp -d /tmp/corvid-peers.XXXXXX) || exit 1
  trap 'rm -rf "$scratch"' EXIT
  if id -u _apt >/dev/null 2>&1; then chown _apt "$scratch" || exit 1; fi
  download() { (cd "$scratch" && apt-get download -q "$NETKIT_PACKAGE" >/dev/null); }
  # On a machine whose package lists were never fetched, fetch them once.
  download || { apt-get update -q >/dev/null && download; } || exit 1
  mkdir -p "$TEST_PEERS_DIR" || exit 1
  rm -rf "$TEST_PEERS_DIR/netkit.new" "$TEST_PEERS_DIR/netkit" "$TEST_PEERS_DIR/$NETKIT_PACKAGE"_*.deb
  mv "$scratch/$NETKIT_PACKAGE"_*.deb "$TEST_PEERS_DIR/" &&
    dpkg-deb -x "$TEST_PEERS_DIR/$NETKIT_PACKAGE"_*.deb "$TEST_PEERS_DIR/netkit.new" &&
    mv "$TEST_PEERS_DIR/netkit.new" "$TEST_PEERS_DIR/netkit"
)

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

# ./run.sh fresh: the two set-up commands on a pristine Debian 12 root. It
# runs as root in a mount namespace of its own (see the case branch), so the
# mounts it makes for the run never outlive it.
FRESH_DIR=build/fresh
FRESH_SUITE=bookworm
FRESH_INCLUDE=git,ca-certificates   # what the fresh root needs before run.sh
FRESH_PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin

# Each enabled "deb" source of this machine's apt as "URI SUITE COMPONENT...",
# from both the one-line and the deb822 formats.
apt_sources() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk '{ sub(/#.*/, "") } $1 == "deb" {
           i = 2
           if ($i ~ /^\[/) { while (i <= NF && $i !~ /\]$/) i++; i++ }
           line = $i " " $(i + 1); for (j = i + 2; j <= NF; j++) line = line " " $j; print line }' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'BEGIN { RS = ""; FS = "\n" }
         { delete v
           for (n = 1; n <= NF; n++) {
             if ($n ~ /^[ \t#]/ || index($n, ":") == 0) continue
             k = tolower(substr($n, 1, index($n, ":") - 1)); x = substr($n, index($n, ":") + 1)
             gsub(/^[ \t]+|[ \t]+$/, "", x); v[k] = x }
           if (tolower(v["enabled"]) == "no" || (" " v["types"] " ") !~ / deb /) next
           nu = split(v["uris"], u, /[ \t]+/); ns = split(v["suites"], s, /[ \t]+/)
           for (a = 1; a <= nu; a++) for (b = 1; b <= ns; b++) print u[a] " " s[b] " " v["components"] }' "$f"
  done
}

# The URI this machine takes SUITE from; "" when it takes it from nowhere.
apt_uri_for() { apt_sources | awk -v s="$1" '$2 == s { print $1; exit }'; }

fresh_fail() {   # STEP STATUS LOG
  echo "== fresh: FAILED at step '$1' =="
  if [ -n "${3:-}" ] && [ -f "$3" ]; then
    echo "-- the last 40 lines of $3 --"
    tail -n 40 "$3"
  fi
  exit "$2"
}

# Every process whose root is the fresh root: left over from a run there.
fresh_processes() {
  local p root
  for p in /proc/[0-9]*; do
    root=$(readlink "$p/root" 2>/dev/null) || continue
    [ "$root" = "$1" ] && echo "${p#/proc/}"
  done
  return 0
}

# Mounts at or under a directory, from this namespace's mount table.
mounts_under() { awk -v d="$1" '$2 == d || index($2, d "/") == 1 { print $2 }' /proc/self/mounts; }

fresh_cleanup() {
  local root=$1 pids m
  pids=$(fresh_processes "$root")
  # shellcheck disable=SC2086
  [ -n "$pids" ] && kill -KILL $pids 2>/dev/null
  for m in $(mounts_under "$root" | sort -r); do umount -l "$m" 2>/dev/null || true; done
  return 0
}

fresh() {
  if [ "$(id -u)" -ne 0 ]; then
    echo "./run.sh fresh makes a Debian root and changes into it: run it as root." >&2
    exit 1
  fi
  local src root cache logs key mirror updates security
  src=$(pwd -P)
  mkdir -p "$FRESH_DIR"
  root=$(cd "$FRESH_DIR" && pwd -P)/root
  logs=$(cd "$FRESH_DIR" && pwd -P)/logs
  # The root is wiped at the start of each run: refuse anything that wiping
  # could reach beyond it.
  if mountpoint -q "$root" 2>/dev/null || [ -n "$(mounts_under "$root")" ]; then
    echo "$root is or holds a mount point; unmount it first:" >&2
    mounts_under "$root" >&2
    exit 1
  fi
  case "$src/" in "$root/"*)
    echo "$root holds the source tree; refusing to wipe it." >&2
    exit 1
  esac
  if [ -n "$(git -C "$src" ls-files -- "$root" 2>/dev/null | head -n 1)" ]; then
    echo "$root holds files that git tracks; refusing to wipe it." >&2
    exit 1
  fi
  if [ -n "$(git -C "$src" status --porcelain 2>/dev/null)" ]; then
    echo "Note: uncommitted changes are not in the fresh root; it gets the commit at HEAD."
  fi
  rm -rf "$logs" && mkdir -p "$logs"

  mirror=$(apt_uri_for "$FRESH_SUITE")
  mirror=${mirror:-http://deb.debian.org/debian}
  updates=$(apt_uri_for "$FRESH_SUITE-updates")
  security=$(apt_uri_for "$FRESH_SUITE-security")
  echo "== fresh: Debian $FRESH_SUITE from $mirror${updates:+, updates}${security:+, security from $security} =="

  # However the run ends, nothing of it is left running or mounted.
  trap 'fresh_cleanup "$root"' EXIT
  trap 'echo "== fresh: interrupted =="; exit 130' INT TERM
  echo "== fresh: step 'debootstrap' =="
  if ! command -v debootstrap >/dev/null; then
    echo "Installing: debootstrap"
    { apt-get update -q &&
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends debootstrap debian-archive-keyring
    } >"$logs/debootstrap.log" 2>&1 || fresh_fail debootstrap 3 "$logs/debootstrap.log"
  fi
  # The bare result is kept as a tarball named after what went into it, and
  # made again after a week so it does not drift far from the mirror.
  key=$(printf '%s\n' "$FRESH_SUITE" "$mirror" "$FRESH_INCLUDE" "$(dpkg --print-architecture)" \
    "$(dpkg-query -W -f='${Version}' debootstrap)" | sha256sum | cut -c1-12)
  cache="$FRESH_DIR/base-$FRESH_SUITE-$key.tar"
  find "$FRESH_DIR" -maxdepth 1 -name 'base-*.tar' \( ! -name "${cache##*/}" -o -mtime +7 \) -delete
  rm -rf --one-file-system "$root"
  if [ -f "$cache" ]; then
    echo "From the cached bare root $cache"
    { mkdir -p "$root" && tar -C "$root" -xpf "$cache"; } || fresh_fail debootstrap 3
  else
    # Its stages are shown; the line for each package is only in the log.
    debootstrap --include="$FRESH_INCLUDE" --keyring=/usr/share/keyrings/debian-archive-keyring.gpg \
      "$FRESH_SUITE" "$root" "$mirror" 2>&1 | tee "$logs/debootstrap.log" |
      awk '/^[EW]:/ || (/^I: .*(\.\.\.|successfully\.)$/ && !/^I: [A-Za-z]+ [^ ]+\.\.\.$/) { print; fflush() }' ||
      fresh_fail debootstrap 3 "$logs/debootstrap.log"
    fresh_cleanup "$root"   # debootstrap's own mounts, if any are left
    { tar -C "$root" -cpf "$cache.part" . && mv "$cache.part" "$cache"; } || fresh_fail debootstrap 3
  fi
  # The fresh root's apt sees what this machine's sees.
  echo "deb $mirror $FRESH_SUITE main" >"$root/etc/apt/sources.list"
  if [ -n "$updates" ]; then echo "deb $updates $FRESH_SUITE-updates main" >>"$root/etc/apt/sources.list"; fi
  if [ -n "$security" ]; then echo "deb $security $FRESH_SUITE-security main" >>"$root/etc/apt/sources.list"; fi
  cp -L /etc/resolv.conf "$root/etc/resolv.conf"

  echo "== fresh: step 'clone' =="
  local head
  head=$(git -C "$src" rev-parse HEAD)
  { git clone -q --no-hardlinks "$src" "$root/root/corvid" &&
      [ "$(git -C "$root/root/corvid" rev-parse HEAD)" = "$head" ]
  } >"$logs/clone.log" 2>&1 || fresh_fail clone 4 "$logs/clone.log"
  echo "commit $head into /root/corvid (/root mode $(stat -c %a "$root/root"))"

  { mount -t proc proc "$root/proc" &&
      mount -t sysfs sysfs "$root/sys" &&
      mount --bind /dev "$root/dev" &&
      mount --bind /dev/pts "$root/dev/pts"; } || fresh_fail mount 5
  local step code=6
  for step in demo test; do
    echo "== fresh: step '$step' (log: $logs/$step.log) =="
    # In the background, so that a signal to this script is handled at once
    # rather than when the step ends.
    env -i HOME=/root USER=root LOGNAME=root SHELL=/bin/bash PATH="$FRESH_PATH" TERM="${TERM:-dumb}" \
      chroot "$root" /bin/bash -c "cd /root/corvid && ./run.sh $step" </dev/null 2>&1 | tee "$logs/$step.log" &
    wait $! || fresh_fail "$step" "$code" "$logs/$step.log"
    code=7
  done
  fresh_cleanup "$root"
  trap - EXIT INT TERM
  rm -rf --one-file-system "$root"
  echo "== fresh: demo and test passed on a pristine Debian $FRESH_SUITE root =="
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
  fresh)
    # Everything runs in a mount namespace of its own: its mounts end with it,
    # however the run ends.
    if [ -z "${CORVID_FRESH_NAMESPACE:-}" ]; then
      CORVID_FRESH_NAMESPACE=1 exec unshare --mount --propagation private -- "$PWD/run.sh" fresh
    fi
    fresh
    ;;
  *)
    echo "usage: ./run.sh test | demo | bench | build | fresh | fuzz [SECONDS]" >&2
    exit 2
    ;;
esac
