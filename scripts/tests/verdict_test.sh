#!/usr/bin/env bash
# The verdict line of ./run.sh test: each build's phrase read from CTest
# output captured from real runs (ctest-output/: every test passed, some
# skipped with their reasons, one failed, a crash, a time-out and a disabled
# test, no tests at all), the fuzz run's phrase, and the line put together
# from the steps that ended, the one that failed and those not reached.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=scripts/verdict.sh
. "$here/../verdict.sh"
samples=$here/ctest-output

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect() { # what, got, want
  [ "$2" = "$3" ] || fail "$1:"$'\n'"   got: $2"$'\n'"  want: $3"
}

# Each case: the sample, whether its LastTest.log is given, the phrase.
ctest_cases=(
  "all-passed|no|default 3 passed"
  "skipped|yes|default 1 passed, 3 skipped (needs root to add the test user: Real.A, Real.C; netkit telnetd was not fetched: Real.B)"
  "skipped|no|default 1 passed, 3 skipped (Real.A, Real.B, Real.C)"
  "one-failed|yes|default 1 passed, 1 failed (Suite.Two), 1 skipped (needs root to add the test user: Real.A)"
  "crash-timeout-disabled|no|default 1 passed, 2 failed (Suite.Crash (SEGFAULT), Suite.Slow (Timeout)), 1 disabled (Suite.Off)"
  "no-tests|no|default found no tests"
)
for case in "${ctest_cases[@]}"; do
  IFS='|' read -r sample with_testlog want <<<"$case"
  testlog=
  [ "$with_testlog" = yes ] && testlog=$samples/$sample.LastTest.log
  expect "ctest_summary on $sample (LastTest.log: $with_testlog)" \
    "$(ctest_summary default "$samples/$sample.log" "$testlog")" "$want"
done
# What ctest printed on the terminal, without -O's section tags, reads the same.
expect "ctest_summary on the terminal's text" \
  "$(grep -v '^\[[A-Z_]*\] $' "$samples/one-failed.log" | ctest_summary default /dev/stdin)" \
  "default 1 passed, 1 failed (Suite.Two), 1 skipped (Real.A)"
expect "ctest_summary when ctest wrote no log" \
  "$(ctest_summary sanitize "$samples/missing.log")" "sanitize: no CTest output"
expect "ctest_summary when ctest printed no summary" \
  "$(printf 'CMake Error: unknown preset\n' | ctest_summary sanitize /dev/stdin)" "sanitize: no CTest summary"

# Each case: the number of targets, the targets with a finding, the phrase.
fuzz_cases=(
  "25||fuzz 25 targets ok"
  "25|telnet_filter|fuzz 24 of 25 targets ok, a finding in telnet_filter"
  "3|a b|fuzz 1 of 3 targets ok, a finding in a, b"
  "0||fuzz found no targets"
)
for case in "${fuzz_cases[@]}"; do
  IFS='|' read -r total found want <<<"$case"
  read -r -a names <<<"$found"
  expect "fuzz_summary $total ${found:-(none)}" "$(fuzz_summary "$total" "${names[@]}")" "$want"
done

# Each case: the exit status, the step running then, the steps' phrases
# recorded (step=phrase, ';' between), the note, the line.
line_cases=(
  "0|fuzz build|default=default 3 passed;sanitize=sanitize 3 passed;fuzz=fuzz 2 targets ok||== verdict: default 3 passed; sanitize 3 passed; fuzz 2 targets ok =="
  "0|fuzz build|default=default 3 passed;sanitize=sanitize 3 passed;fuzz=fuzz 2 targets ok|netkit telnetd peer not fetched (not root)|== verdict: default 3 passed; sanitize 3 passed; fuzz 2 targets ok; netkit telnetd peer not fetched (not root) =="
  "8|default tests|default=default 2 passed, 1 failed (A.B)||== verdict: FAILED: default 2 passed, 1 failed (A.B); sanitize not run; fuzz not run =="
  "1|sanitize build|default=default 3 passed||== verdict: FAILED: default 3 passed; sanitize build failed (exit status 1); fuzz not run =="
  "1|default build|||== verdict: FAILED: default build failed (exit status 1); sanitize not run; fuzz not run =="
  "1|fuzz build|default=default 3 passed;sanitize=sanitize 3 passed;fuzz=fuzz 1 of 2 targets ok, a finding in x||== verdict: FAILED: default 3 passed; sanitize 3 passed; fuzz 1 of 2 targets ok, a finding in x =="
  "1|fuzz build|default=default 3 passed;sanitize=sanitize 3 passed||== verdict: FAILED: default 3 passed; sanitize 3 passed; fuzz build failed (exit status 1) =="
)
for case in "${line_cases[@]}"; do
  IFS='|' read -r status stage recorded note want <<<"$case"
  VERDICT_RESULT=()
  IFS=';' read -r -a records <<<"$recorded"
  for record in "${records[@]}"; do verdict_record "${record%%=*}" "${record#*=}"; done
  VERDICT_STAGE=$stage VERDICT_NOTE=$note
  expect "verdict_line $status at '$stage' after '$recorded'" "$(verdict_line "$status")" "$want"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "all $(( ${#ctest_cases[@]} + 3 + ${#fuzz_cases[@]} + ${#line_cases[@]} )) cases as expected"
