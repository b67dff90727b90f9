#!/usr/bin/env bash
# ./run.sh test's steps and its closing verdict line, on a copy of run.sh and
# its scripts in a scratch directory, with stand-ins for the tools: dpkg-query
# says every package is installed, cmake builds nothing (or fails for one
# preset), ctest prints CTest output kept in ctest-output/ and ends with a
# given status, and two fuzz targets end with a given status. So a failing
# step must still fail the run, the line must say what failed and what was
# not reached, and CTest's own output must stay in the run's output.
#
# usage: test_command_test.sh SOURCE_DIR
set -uo pipefail
source_dir=$1
samples=$source_dir/scripts/tests/ctest-output
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

mkdir -p "$scratch/bin"
cat > "$scratch/bin/dpkg-query" <<'STUB'
#!/bin/sh
printf 'install ok installed'
STUB
cat > "$scratch/bin/cmake" <<'STUB'
#!/bin/sh
case " $* " in *" $STUB_CMAKE_FAILS "*) echo "cmake: stand-in failure" >&2; exit 1 ;; esac
exit 0
STUB
# ctest --preset P ... -O LOG: prints $STUB_CTEST_P's sample ("name:status").
cat > "$scratch/bin/ctest" <<'STUB'
#!/bin/bash
preset= log=
while [ $# -gt 0 ]; do
  case "$1" in --preset) preset=$2; shift ;; -O) log=$2; shift ;; esac
  shift
done
var=STUB_CTEST_$preset
sample=${!var%%:*}
status=${!var##*:}
grep -v '^\[[A-Z_]*\] $' "$STUB_SAMPLES/$sample.log"
mkdir -p "$(dirname "$log")"
cp "$STUB_SAMPLES/$sample.log" "$log"
exit "$status"
STUB
chmod +x "$scratch/bin"/*

# Each case: default's sample:status, sanitize's, the preset whose build
# fails (or none), the fuzz target b's exit status, the run's exit status,
# a line its output must hold, the verdict line.
cases=(
  "all-passed:0|skipped:0|none|0|0|100% tests passed, 0 tests failed out of 4|== verdict: default 3 passed; sanitize 1 passed, 3 skipped (Real.A, Real.B, Real.C); fuzz 2 targets ok =="
  "one-failed:8|all-passed:0|none|0|8|	  2 - Suite.Two (Failed)|== verdict: FAILED: default 1 passed, 1 failed (Suite.Two), 1 skipped (Real.A); sanitize not run; fuzz not run =="
  "all-passed:0|one-failed:8|none|0|8|== tests (sanitize) ==|== verdict: FAILED: default 3 passed; sanitize 1 passed, 1 failed (Suite.Two), 1 skipped (Real.A); fuzz not run =="
  "all-passed:0|all-passed:0|sanitize|0|1|== tests (default) ==|== verdict: FAILED: default 3 passed; sanitize build failed (exit status 1); fuzz not run =="
  "all-passed:0|all-passed:0|none|1|1|b                             ?              ?  FINDING|== verdict: FAILED: default 3 passed; sanitize 3 passed; fuzz 1 of 2 targets ok, a finding in b =="
)
for case in "${cases[@]}"; do
  IFS='|' read -r default sanitize cmake_fails fuzz_b want_status want_output want_verdict <<<"$case"
  tree=$scratch/tree
  rm -rf "$tree"
  mkdir -p "$tree/build/test-peers/netkit/usr/sbin" "$tree/build-fuzz/bin"
  cp "$source_dir/run.sh" "$tree/"
  cp -R "$source_dir/scripts" "$tree/"
  # The netkit peer is there already, so nothing is fetched.
  printf '#!/bin/sh\n' > "$tree/build/test-peers/netkit/usr/sbin/in.telnetd"
  printf '#!/bin/sh\nexit 0\n' > "$tree/build-fuzz/bin/a_fuzz"
  printf '#!/bin/sh\nexit %s\n' "$fuzz_b" > "$tree/build-fuzz/bin/b_fuzz"
  chmod +x "$tree/build/test-peers/netkit/usr/sbin/in.telnetd" "$tree/build-fuzz/bin"/*
  PATH="$scratch/bin:$PATH" STUB_SAMPLES=$samples STUB_CMAKE_FAILS=$cmake_fails \
    STUB_CTEST_default=$default STUB_CTEST_sanitize=$sanitize FUZZ_TEST_SECONDS=1 \
    "$tree/run.sh" test >"$scratch/out" 2>&1
  status=$?
  label="default $default, sanitize $sanitize, build failing: $cmake_fails, fuzz b: $fuzz_b"
  [ "$status" = "$want_status" ] || fail "$label: exit status $status, want $want_status"
  grep -qxF -- "$want_output" "$scratch/out" || fail "$label: the output lacks '$want_output'"
  got=$(tail -n 1 "$scratch/out")
  [ "$got" = "$want_verdict" ] || fail "$label: the last line:"$'\n'"   got: $got"$'\n'"  want: $want_verdict"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "all ${#cases[@]} runs as expected"
