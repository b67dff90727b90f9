#!/usr/bin/env bash
# The demo's teller session, with a stand-in for tellerctl in a scratch tree:
# each step's line reaches whoever reads the demo's output while the session
# still runs (the stand-in does not go on to its second step until the reader
# has seen its first), and the session's settings give Plover the demo's short
# wait-screen tick.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

mkdir -p "$scratch/build/bin" "$scratch/build/data"
: > "$scratch/build/data/host.mdb"
# The stand-in: step 1, then step 2 only once the reader has acknowledged
# step 1 (it gives up after 20 seconds, when the line never reached anyone).
cat > "$scratch/build/bin/tellerctl" <<'EOF'
#!/usr/bin/env bash
echo '{"echo":"step 1"}'
for _ in $(seq 200); do
  if [ -e "$DEMO_TEST_ACK" ]; then
    echo '{"echo":"step 2, after the reader saw step 1"}'
    exit 0
  fi
  sleep 0.1
done
echo '{"echo":"step 2, step 1 never reached the reader"}'
exit 1
EOF
chmod +x "$scratch/build/bin/tellerctl"

export DEMO_TEST_ACK=$scratch/ack
(
  cd "$scratch" || exit 1
  # shellcheck source=scripts/demo.sh
  . "$here/../demo.sh"
  demo_session --sim
) 2>/dev/null | while IFS= read -r line; do
  case "$line" in *'"step 1"'*) : > "$DEMO_TEST_ACK" ;; esac
  printf '%s\n' "$line"
done > "$scratch/seen"

grep -q 'step 2, after the reader saw step 1' "$scratch/seen" \
  || fail "the reader did not see step 1 while the session ran:"$'\n'"$(cat "$scratch/seen")"
grep -qx 'Wait Tick=[0-9]*' "$scratch/build/demo/windows/PLOVER.INI" 2>/dev/null \
  || fail "the demo's PLOVER.INI sets no wait tick:"$'\n'"$(cat "$scratch/build/demo/windows/PLOVER.INI" 2>&1)"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "ok"
