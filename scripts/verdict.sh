# Sourced by run.sh: the one line ./run.sh test ends with, saying what ran,
# what passed, what was skipped and why, and what failed. It is read from
# CTest's own summary and from the fuzz run's results; the output above it
# stays as it was. The line is printed however the run ends, so a caller must
# set VERDICT_STAGE before each step it takes.

# ctest_summary LABEL LOG [TESTLOG]: one build's tests as a phrase, e.g.
# "sanitize 798 passed, 3 skipped (needs root ...: RealTelnetd.A, ...)".
# LOG is what ctest printed, or its -O log. TESTLOG is its
# Testing/Temporary/LastTest.log, where a GoogleTest case's reason for a skip
# is the line after "...: Skipped". CTest counts a skipped test as passed and
# a disabled one not at all; the phrase counts neither as passed.
ctest_summary() {
  local label=$1 log=$2 testlog=${3:-}
  if [ ! -r "$log" ]; then
    echo "$label: no CTest output"
    return 0
  fi
  [ -n "$testlog" ] && [ -r "$testlog" ] || testlog=
  awk -v label="$label" -v testlog="$testlog" '
    function add(list, item) { return list == "" ? item : list ", " item }
    testlog != "" && FILENAME == testlog {
      if (match($0, /^[0-9]+\/[0-9]+ Testing: /)) { test = substr($0, RLENGTH + 1); reason_next = 0 }
      else if ($0 == "<end of output>") test = ""
      else if (test != "" && reason_next) { if (!(test in why)) why[test] = $0; reason_next = 0 }
      else if (test != "" && $0 ~ /: Skipped$/) reason_next = 1
      next
    }
    /^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+/ { failed = $4; total = $NF; summary = 1; next }
    /No tests were found/ { none = 1; next }
    /^The following tests did not run:/ { block = "skip"; next }
    /^The following tests FAILED:/ { block = "fail"; next }
    block != "" && /^[ \t]+[0-9]+ - .* \([^()]*\)$/ {
      line = $0
      sub(/^[ \t]+[0-9]+ - /, "", line)
      kind = line; sub(/.* \(/, "", kind); sub(/\)$/, "", kind)
      name = line; sub(/ \([^()]*\)$/, "", name)
      if (block == "fail") {
        failures = add(failures, kind == "Failed" ? name : name " (" kind ")")
      } else if (kind == "Skipped") {
        skipped++; skip_name[skipped] = name
      } else {
        disabled++; off = add(off, name)
      }
      next
    }
    { block = "" }
    END {
      if (!summary) { print label (none ? " found no tests" : ": no CTest summary"); exit }
      phrase = label " " (total - failed - skipped) " passed"
      if (failed > 0) phrase = phrase ", " failed " failed (" failures ")"
      if (skipped > 0) {
        # One group per reason, in the order the reasons first appear.
        groups = 0
        for (i = 1; i <= skipped; i++) {
          r = (skip_name[i] in why) ? why[skip_name[i]] : ""
          if (!(r in group)) { group[r] = ++groups; reason[groups] = r; names[groups] = "" }
          g = group[r]; names[g] = add(names[g], skip_name[i])
        }
        detail = ""
        for (g = 1; g <= groups; g++)
          detail = detail (g > 1 ? "; " : "") (reason[g] == "" ? "" : reason[g] ": ") names[g]
        phrase = phrase ", " skipped " skipped (" detail ")"
      }
      if (disabled > 0) phrase = phrase ", " disabled " disabled (" off ")"
      print phrase
    }
  ' ${testlog:+"$testlog"} "$log"
}

# fuzz_summary TOTAL [NAME ...]: the fuzz run as a phrase, from how many
# targets ran and the names of those with a finding.
fuzz_summary() {
  local total=$1
  shift
  if [ "$total" -eq 0 ]; then
    echo "fuzz found no targets"
  elif [ $# -eq 0 ]; then
    echo "fuzz $total targets ok"
  else
    local names=$1 name
    shift
    for name in "$@"; do names="$names, $name"; done
    echo "fuzz $((total - $# - 1)) of $total targets ok, a finding in $names"
  fi
}

# The steps of ./run.sh test, in order, and what each one that ended said.
VERDICT_STEPS=(default sanitize fuzz)
declare -A VERDICT_RESULT=()
# The step running now, and its part ("default build", "fuzz tests"...).
VERDICT_STAGE=
# A note on what the run left out, e.g. a test peer it did not fetch.
VERDICT_NOTE=

# verdict_record STEP PHRASE: a step ended, and this is what it said.
verdict_record() {
  VERDICT_RESULT[$1]=$2
}

# verdict_line STATUS: the closing line, from the steps that ended, the one
# that was running when the run ended with STATUS, and those not reached.
verdict_line() {
  local status=$1 step stage_step=${VERDICT_STAGE%% *} line="" part
  for step in "${VERDICT_STEPS[@]}"; do
    if [ -n "${VERDICT_RESULT[$step]:-}" ]; then
      part=${VERDICT_RESULT[$step]}
    elif [ "$status" -ne 0 ] && [ "$step" = "$stage_step" ]; then
      part="$VERDICT_STAGE failed (exit status $status)"
    else
      part="$step not run"
    fi
    line=${line:+$line; }$part
  done
  [ -n "$VERDICT_NOTE" ] && line="$line; $VERDICT_NOTE"
  if [ "$status" -ne 0 ]; then line="FAILED: $line"; fi
  echo "== verdict: $line =="
}
