#!/usr/bin/env bash
# The project's one entry point.
#
# usage: ./run.sh COMMAND
#
#   ./run.sh test    install what is missing, build, run every test (also
#                    under AddressSanitizer and UndefinedBehaviorSanitizer)
#                    and each fuzz target briefly; ends with a verdict line:
#                    what ran, what passed, what was skipped and why, and
#                    what failed
#   ./run.sh demo [--sim | --setup]
#                    install what is missing, build what the demo runs, run a
#                    teller session over Telnet to hostsim (--sim: without a host;
#                    --setup: Setup copying the sample media instead)
#   ./run.sh teller [--sim]
#                    build the teller application and open it on the display
#                    (DISPLAY) on a scratch workstation in build/teller (--sim:
#                    without a host); without a display, say how to get one
#   ./run.sh fuzz [SECONDS]
#                    build the fuzz targets with clang and run each for
#                    SECONDS (default 60); fails on a finding
#   ./run.sh bench   build and run the benchmarks
#   ./run.sh build   install what is missing and build
#   ./run.sh fresh   run demo and test on a pristine Debian 12 root (as root;
#                    takes minutes; see docs/testing.md)
#   ./run.sh help    print this usage (also --help, -h)
#
# On Debian 12 as root the missing packages are installed; as another user
# the exact apt-get line is printed and the script stops. A command or option
# not listed here is refused with this usage, before anything is installed or
# built (exit status 2).
set -euo pipefail
cd "$(dirname "$0")"

# The usage is this file's opening comment, from its second line to the
# first line that is not a comment: one text for the reader and for --help.
usage() {
  sed -n '2,/^[^#]/{/^#/s/^# \{0,1\}//p}' "${BASH_SOURCE[0]##*/}"
}

# usage_error MESSAGE: a bad command line, refused with the usage.
usage_error() {
  printf './run.sh: %s\n\n' "$1" >&2
  usage >&2
  exit 2
}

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
  pkg-config     # benchmarks: how the build finds libtelnet
  inetutils-telnetd # tests: a real Telnet server as the host's peer
  socat          # tests: runs the Telnet server on a loopback port
  openssl        # tests: the certificate netkit's telnetd insists on
  imagemagick    # tests: identify, a standard reader, checks the BMP pictures of a teller's screen
  libx11-dev     # the X11 desktop: Xlib, so that people see and use the windows
  xvfb           # tests: a virtual X server the X11 desktop's tests run on
  xdotool        # tests: real X key and mouse events sent to the windows
  x11-apps       # tests: xwd, a screenshot of a window as the X server shows it
  libpng-dev     # painting: writes the windows' pictures as PNG files
  libfreetype-dev # painting: FreeType, which rasterises the fonts text is drawn with
  fonts-liberation2 # painting: the Liberation fonts, metric-compatible with the dialogs' faces (/usr/share/fonts/truetype/liberation2)
  libsqlite3-dev # the host database: host.mdb is an SQLite file
  libsodium-dev  # the host password: stored sealed with secretbox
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
    echo "Not root: the netkit telnetd peer is not fetched, and the three RealTelnetd tests (both real Telnet servers) will be skipped: they need root to add their test user." >&2
    VERDICT_NOTE="netkit telnetd peer not fetched (not root)"
    return 0
  fi
  if ! fetch_netkit; then
    echo "Could not fetch $NETKIT_PACKAGE; the netkit telnetd test will be skipped." >&2
    VERDICT_NOTE="netkit telnetd peer could not be fetched"
  fi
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

# build PRESET [TARGET ...]: configure and build the preset, or only the
# targets given (and what they need).
build() {
  local preset=$1
  shift
  cmake --preset "$preset" >/dev/null
  if [ $# -gt 0 ]; then
    cmake --build --preset "$preset" --target "$@"
  else
    cmake --build --preset "$preset"
  fi
}

# What the demo runs: tellerctl and the module it drives (which brings regsvr,
# to register it), hostsim, and the supervisor's station of the remote
# override. The tests and benchmarks are left to ./run.sh test.
DEMO_TARGETS=(tellerctl Marten Plover SiskinSvr hostsim supervisor sample_host_db)

# run_tests PRESET: runs the preset's tests and records what CTest's summary
# says for the verdict. ctest also writes what it prints to a log of its own
# in the build tree (-O), so the terminal sees its output unchanged.
run_tests() {
  local preset=$1 dir status=0
  dir=$(preset_binary_dir "$preset")
  echo "== tests ($preset) =="
  rm -f "$dir/ctest-output.log"
  ctest --preset "$preset" -j"$(nproc)" -O "$dir/ctest-output.log" || status=$?
  verdict_record "$preset" \
    "$(ctest_summary "$preset" "$dir/ctest-output.log" "$dir/Testing/Temporary/LastTest.log")"
  return "$status"
}

# The build tree of a preset, as CMakePresets.json names it.
preset_binary_dir() {
  case "$1" in
    default) echo build ;;
    sanitize) echo build-sanitize ;;
    *) echo "no build tree known for preset $1" >&2; return 1 ;;
  esac
}

demo() {
  # The demo runs on embedded defaults in a scratch workstation of its own:
  # its Windows directory and product directory live in build/demo.
  demo_session "$@"
  local root=build/demo/conversions
  rm -rf "$root"
  mkdir -p "$root/windows" "$root/product"
  cp build/data/host.mdb "$root/product/host.mdb"
  (
    cd "$root/product"
    export CORVID_WINDOWS_DIR="$PWD/../windows"
    echo
    echo "== the record conversions: what Marten does with what the teller application hands over =="
    ../../../bin/tellerctl --script ../../../../data/demo/conversions.tellerctl
    echo "== bad input: each call is refused with a reason =="
    if ../../../bin/tellerctl --script ../../../../data/demo/bad-input.tellerctl; then
      echo "tellerctl accepted bad input" >&2
      exit 1
    fi
  )
}

# The longer commands live in files of their own.
# shellcheck source=scripts/fuzz.sh
. scripts/fuzz.sh
# shellcheck source=scripts/fresh.sh
. scripts/fresh.sh
# shellcheck source=scripts/demo.sh
. scripts/demo.sh
# shellcheck source=scripts/setup_demo.sh
. scripts/setup_demo.sh
# shellcheck source=scripts/teller.sh
. scripts/teller.sh
# shellcheck source=scripts/verdict.sh
. scripts/verdict.sh

# The command line is checked whole before anything is installed or built.
[ $# -gt 0 ] || { usage >&2; exit 2; }
command=$1
case "$command" in
  help|--help|-h)
    usage
    exit 0
    ;;
  test|bench|build|fresh)
    [ $# -eq 1 ] || usage_error "$(printf '%s takes no options: %q' "$command" "$2")"
    ;;
  demo)
    [ $# -le 2 ] || usage_error "$(printf 'demo takes one option at most: %q' "$3")"
    case "${2---sim}" in
      --sim|--setup) ;;
      *) usage_error "$(printf 'unknown demo option %q' "$2")" ;;
    esac
    ;;
  teller)
    [ $# -le 2 ] || usage_error "$(printf 'teller takes one option at most: %q' "$3")"
    case "${2---sim}" in
      --sim) ;;
      *) usage_error "$(printf 'unknown teller option %q' "$2")" ;;
    esac
    ;;
  fuzz)
    [ $# -le 2 ] || usage_error "$(printf 'fuzz takes one number of seconds at most: %q' "$3")"
    case "${2-60}" in
      ''|*[!0-9]*) usage_error "$(printf 'fuzz: SECONDS is a whole number, not %q' "$2")" ;;
    esac
    ;;
  *)
    usage_error "$(printf 'unknown command %q' "$command")"
    ;;
esac

case "$command" in
  test)
    install_missing
    fetch_test_peers
    # The verdict line closes the run however it ends; set -e ends it at the
    # first step that fails, as before.
    trap 'verdict_line $?' EXIT
    VERDICT_STAGE="default build"; build default
    VERDICT_STAGE="default tests"; run_tests default
    VERDICT_STAGE="sanitize build"; build sanitize
    VERDICT_STAGE="sanitize tests"; run_tests sanitize
    VERDICT_STAGE="fuzz build"; fuzz "$FUZZ_TEST_SECONDS"
    ;;
  demo)
    install_missing
    if [ "${2:-}" = "--setup" ]; then
      build default Setup
      setup_demo
    else
      build default "${DEMO_TARGETS[@]}"
      demo "${@:2}"
    fi
    ;;
  teller)
    teller_needs_display
    install_missing
    build default "${TELLER_TARGETS[@]}"
    teller_app "${@:2}"
    ;;
  bench)
    install_missing
    build default
    for b in build/bin/*_bench; do echo "== $b =="; "$b"; done
    ;;
  fuzz)
    install_missing
    fuzz "${2:-60}"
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
esac
