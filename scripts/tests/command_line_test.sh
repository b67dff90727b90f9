#!/usr/bin/env bash
# run.sh's command line: help prints the usage on standard output, and a bad
# command line is refused with the usage on standard error and exit status 2
# before anything is installed or built. The tools run.sh would reach for
# (apt, dpkg, cmake, ctest...) are stand-ins here that note each call and
# fail, so a command line that gets past the check shows up, and nothing is
# ever installed or built.
#
# usage: command_line_test.sh RUN_SH
set -uo pipefail
run_sh=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/bin"
for tool in apt-get apt dpkg dpkg-query cmake ctest ninja unshare debootstrap clang clang++; do
  printf '#!/bin/sh\necho "%s $*" >> "%s/calls"\nexit 1\n' "$tool" "$scratch" > "$scratch/bin/$tool"
  chmod +x "$scratch/bin/$tool"
done

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Every command and option the usage must show.
usage_lines=(
  './run.sh test'
  './run.sh demo [--sim | --setup]'
  './run.sh teller [--sim]'
  './run.sh fuzz [SECONDS]'
  './run.sh bench'
  './run.sh build'
  './run.sh fresh'
  './run.sh help'
  '--help, -h'
)

# Each case: the expected exit status, where the usage goes (out or err),
# what else standard error must say (empty: nothing), then the arguments.
cases=(
  "0|out||--help"
  "0|out||-h"
  "0|out||help"
  "2|err||"
  "2|err|unknown command bogus|bogus"
  "2|err|unknown command --bogus|--bogus"
  "2|err|unknown demo option --bogus|demo --bogus"
  "2|err|unknown demo option --help|demo --help"
  "2|err|demo takes one option at most: extra|demo --sim extra"
  "2|err|unknown teller option --bogus|teller --bogus"
  "2|err|teller takes one option at most: extra|teller --sim extra"
  "2|err|test takes no options: --bogus|test --bogus"
  "2|err|build takes no options: x|build x"
  "2|err|bench takes no options: x|bench x"
  "2|err|fresh takes no options: x|fresh x"
  "2|err|SECONDS is a whole number, not abc|fuzz abc"
  "2|err|SECONDS is a whole number, not -5|fuzz -5"
  "2|err|fuzz takes one number of seconds at most: 6|fuzz 5 6"
)

for case in "${cases[@]}"; do
  IFS='|' read -r want_status usage_to want_err args <<<"$case"
  read -r -a argv <<<"$args"
  rm -f "$scratch/calls"
  PATH="$scratch/bin:$PATH" "$run_sh" "${argv[@]}" >"$scratch/out" 2>"$scratch/err"
  status=$?
  label="run.sh ${args:-(no arguments)}"
  [ "$status" = "$want_status" ] || fail "$label: exit status $status, want $want_status"
  if [ "$usage_to" = out ]; then usage_file=$scratch/out other=$scratch/err; else usage_file=$scratch/err other=$scratch/out; fi
  for line in "${usage_lines[@]}"; do
    grep -qF -- "$line" "$usage_file" || fail "$label: the usage on std$usage_to lacks '$line'"
  done
  if [ "$usage_to" = out ] && [ -s "$other" ]; then fail "$label: wrote to standard error: $(head -n 1 "$other")"; fi
  if [ "$usage_to" = err ] && [ -s "$other" ]; then fail "$label: wrote to standard output: $(head -n 1 "$other")"; fi
  if [ -n "$want_err" ] && ! grep -qF -- "$want_err" "$scratch/err"; then
    fail "$label: standard error lacks '$want_err': $(head -n 1 "$scratch/err")"
  fi
  if [ -s "$scratch/calls" ]; then fail "$label: ran $(head -n 1 "$scratch/calls")"; fi
done

# Without a display, teller says how to get one, before anything is
# installed or built.
for args in teller "teller --sim"; do
  rm -f "$scratch/calls"
  read -r -a argv <<<"$args"
  env -u DISPLAY PATH="$scratch/bin:$PATH" "$run_sh" "${argv[@]}" >"$scratch/out" 2>"$scratch/err"
  status=$?
  [ "$status" = 2 ] || fail "run.sh $args without a display: exit status $status, want 2"
  grep -qF 'xvfb-run ./run.sh teller --sim' "$scratch/err" || fail "run.sh $args without a display: no hint of xvfb-run"
  if [ -s "$scratch/calls" ]; then fail "run.sh $args without a display: ran $(head -n 1 "$scratch/calls")"; fi
done

# An argument that would garble the terminal is shown quoted.
PATH="$scratch/bin:$PATH" "$run_sh" $'bo\033[2Jgus' >/dev/null 2>"$scratch/err"
grep -q $'\033' "$scratch/err" && fail "run.sh with an escape sequence: echoed it raw"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "all ${#cases[@]} command lines as expected"
