# Sourced by run.sh: the fuzz targets' run. Uses run.sh's build() and
# FUZZ_DIR, and records its result for the verdict (scripts/verdict.sh).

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
    verdict_record fuzz "$(fuzz_summary 0)"
    return 1
  fi
  local i failed=0 runs rate reproducer result
  local -a found=()
  printf '%-18s %12s %14s  %s\n' target "exec/s" runs result
  for i in "${!names[@]}"; do
    name=${names[$i]}
    log=$FUZZ_DIR/logs/$name.log
    if wait "${pids[$i]}"; then result=ok; else result=FINDING; failed=1; found+=("$name"); fi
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
  verdict_record fuzz "$(fuzz_summary "${#names[@]}" "${found[@]}")"
  return $failed
}

fuzz() {
  local seconds=$1
  echo "== fuzz targets, ${seconds}s each =="
  build fuzz
  run_fuzzers "$seconds"
}
