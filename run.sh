#!/usr/bin/env bash
# The project's one entry point.
#
#   ./run.sh test    install what is missing, build, run every test (also
#                    under AddressSanitizer and UndefinedBehaviorSanitizer)
#   ./run.sh demo    install what is missing, build, run the demo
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
)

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
  # shellcheck disable=SC2086
  apt-get install -y -q --no-install-recommends $missing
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
    build default
    run_tests default
    build sanitize
    run_tests sanitize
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
  build)
    install_missing
    build default
    ;;
  *)
    echo "usage: ./run.sh test | demo | bench | build" >&2
    exit 2
    ;;
esac
