# Sourced by run.sh: ./run.sh demo [--sim], a teller's day end to end on a
# scratch workstation in build/demo. See docs/tools/demo.md.

DEMO_ROOT=build/demo
DEMO_USER=teller
# The demo host's login: a sample workstation's, written where hostsim and
# Marten read it, never on a command line.
DEMO_PASSWORD=demo-pass-4711
# Supervisor 7's password, which the teller application's verification
# callback knows (tellerctl --verify-file) and data/demo/teller.ui types.
DEMO_SUPERVISOR=7:demo-super:5
# Plover's wait-screen tick for the demo, in milliseconds (a workstation's is
# 1000).
DEMO_WAIT_TICK_MS=50

# The workstation: its Windows directory (the teller application's settings),
# its product directory (the site data, the trace) and the sample host.mdb.
demo_workstation() {
  local sim=$1
  rm -rf "$DEMO_ROOT"
  mkdir -p "$DEMO_ROOT/windows" "$DEMO_ROOT/product" "$DEMO_ROOT/supervisor"
  # The branch's file server, where a teller asks a supervisor at another
  # station: a short path, since a mailbox file's name holds 29 characters
  # at most ("RSO-REQ.demo" takes 12 of them).
  DEMO_MAILBOX=$(mktemp -d /tmp/rso.XXXXXX)/
  cp build/data/host.mdb "$DEMO_ROOT/product/host.mdb"
  {
    echo "[Settings]"
    echo "Corvid Path=$PWD/$DEMO_ROOT/product"
    echo "Simulation=$sim"
    echo "Station=demo"
    echo "HostID=$DEMO_USER"
    echo "Pwd=$DEMO_PASSWORD"
    echo "Mailbox Path=$DEMO_MAILBOX"
  } > "$DEMO_ROOT/windows/corvid.ini"
  # Full traces of both modules, into one file in the product directory.
  printf '[Settings]\nHost Logging=2\nVerbosity=4\n' > "$DEMO_ROOT/product/viriza.ini"
  printf '[Settings]\nStation=demo\n' > "$DEMO_ROOT/product/CORVID.INI"
  (umask 077 && printf '%s\n' "$DEMO_SUPERVISOR" > "$DEMO_ROOT/verify")
  # A short wait-screen tick: each exchange waits for its first tick, and at
  # the workstation's one second the day would take half a minute of waiting.
  printf '[Comm Transport]\nWait Tick=%s\n' "$DEMO_WAIT_TICK_MS" > "$DEMO_ROOT/windows/PLOVER.INI"
}

# Starts hostsim on a free loopback port with the login; sets DEMO_HOSTSIM_PID
# and adds its address to PLOVER.INI.
demo_start_host() {
  local login="$DEMO_ROOT/hostsim-login" out="$DEMO_ROOT/hostsim.out"
  (umask 077 && printf '%s:%s\n' "$DEMO_USER" "$DEMO_PASSWORD" > "$login")
  build/bin/hostsim --listen 127.0.0.1:0 --login-file "$login" --rules data/hostsim/rules.txt \
    --request-log "$DEMO_ROOT/requests.log" --log "$DEMO_ROOT/hostsim.log" > "$out" 2>&1 &
  DEMO_HOSTSIM_PID=$!
  local port="" i
  for i in $(seq 50); do
    port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$out" 2>/dev/null | head -n 1)
    [ -n "$port" ] && break
    sleep 0.1
  done
  if [ -z "$port" ]; then
    echo "demo: hostsim did not start:" >&2
    cat "$out" >&2
    return 1
  fi
  printf 'Host Name=127.0.0.1:%s\n' "$port" >> "$DEMO_ROOT/windows/PLOVER.INI"
  echo "hostsim listens on 127.0.0.1:$port (user \"$DEMO_USER\", the password in $login)"
}

# The supervisor at another station: tools/supervisor watches the mailbox
# and answers the teller's request from data/demo/supervisor.script. Sets
# DEMO_SUPERVISOR_PID.
demo_start_supervisor() {
  if [ ! -x build/bin/supervisor ]; then
    echo "demo: build/bin/supervisor is missing: the demo's build did not make it" >&2
    return 1
  fi
  build/bin/supervisor "$DEMO_MAILBOX" --script data/demo/supervisor.script --once --timeout 300000 \
    --pictures "$DEMO_ROOT/supervisor" > "$DEMO_ROOT/supervisor.out" 2>&1 &
  DEMO_SUPERVISOR_PID=$!
  echo "the supervisor's station watches the mailbox $DEMO_MAILBOX"
}

# What the supervisor saw and answered, and the picture of the teller's
# screen that came with the request.
demo_supervisor_side() {
  echo
  echo "== what the supervisor at the other station saw, and answered =="
  sed 's/^/    | /' "$DEMO_ROOT/supervisor.out"
  if [ -f "$DEMO_ROOT/supervisor/demo.png" ]; then
    echo "    the teller's screen as it came: $DEMO_ROOT/supervisor/demo.png"
  fi
}

# A second session on the same line: a teller alone at the branch asks a
# supervisor at another station (the remote override), whose stand-in
# answers from its script. What each side saw is printed.
demo_remote_override() {
  local results="$DEMO_ROOT/remote-results.jsonl" status=0 supervisor_status=0
  echo
  echo "== a teller alone at the branch: a supervisor at another station approves =="
  demo_start_supervisor || return 1
  (
    set -o pipefail
    (
      cd "$DEMO_ROOT/product"
      export CORVID_WINDOWS_DIR="$PWD/../windows"
      export CORVID_SECRET_KEY="$PWD/../secret.key"
      ../../bin/tellerctl --timeout 120 --transcript ../remote-transcript.jsonl --snapshot ../remote-snapshots \
        --ui ../../../data/demo/remote-override.ui --script ../../../data/demo/remote-override.tellerctl \
        2> ../remote-tellerctl.err
    ) | tee "$results"
  ) || status=$?
  # --once: the supervisor ends by itself once the request is settled.
  if [ "$status" != 0 ]; then kill "$DEMO_SUPERVISOR_PID" 2>/dev/null; fi
  wait "$DEMO_SUPERVISOR_PID" || supervisor_status=$?
  demo_dialogs "$DEMO_ROOT/remote-transcript.jsonl"
  echo "- the supervisor's note, as the teller read it:"
  grep -o '"class":"messagebox","caption":"[^"]*","text":"[^"]*received your request[^"]*"' "$DEMO_ROOT/remote-transcript.jsonl" \
    | sed -e 's/.*"text":"\(.*\)"/\1/' -e 's/\\n/ \/ /g' -e 's/^/    /'
  demo_supervisor_side
  echo "  the second session's transcript, pictures and answers: $DEMO_ROOT/remote-transcript.jsonl, $DEMO_ROOT/remote-snapshots/, $results"
  if [ "$status" != 0 ] || [ "$supervisor_status" != 0 ] \
     || ! grep -q '"member":"GetOverrideID","dispid":17,"result":"0009"' "$results"; then
    echo "demo: the supervisor at the other station did not approve the large withdrawal (tellerctl status $status, supervisor status $supervisor_status; see $DEMO_ROOT/remote-tellerctl.err)" >&2
    return 1
  fi
}

# What the teller saw of each host dialog (its caption and the page of text,
# row by row) and what the teller did there, from the transcript.
demo_dialogs() {
  local transcript=$1
  echo
  echo "== what the teller saw, and decided =="
  grep -E '"event":"open".*"caption":"(Host Message|Host Rejection Message|Override Required|Remote Supervisor Chat|[A-Za-z ]* Inquiry|Starting History Date|Place [A-Za-z ]*Hold)"|"event":"action".*"action":"(press|type)"' \
    "$transcript" | while IFS= read -r line; do
    case "$line" in
      *'"event":"open"'*)
        local caption page
        caption=$(printf '%s' "$line" | sed -n 's/.*"caption":"\([^"]*\)".*/\1/p')
        echo "[$caption]"
        page=$(printf '%s' "$line" | sed -n 's/.*"id":1003,"class":"static","text":"\(\([^"\\]\|\\.\)*\)".*/\1/p')
        if [ -n "$page" ]; then
          # The page is 62-character rows without line breaks.
          printf '%s\n' "$page" | fold -w 62 | sed -e 's/[[:space:]]*$//' -e '/^$/d' -e 's/^/    | /'
        fi
        ;;
      *)
        case "$line" in
          *'"action":"type"'*) printf '%s\n' "$line" | sed -n 's/.*"target":"\([^"]*\)".*/    -> the teller typed "\1"/p' ;;
          *) printf '%s\n' "$line" | sed -n 's/.*"target":"\([^"]*\)".*/    -> the teller pressed \1/p' ;;
        esac
        ;;
    esac
  done
}

# What the session did, in words, from tellerctl's JSON lines.
demo_account() {
  local results=$1
  local passbook_lines finishes
  passbook_lines=$(grep -c '"call":"PrintLine"' "$DEMO_ROOT/product/passbook.jsonl" 2>/dev/null || true)
  finishes=$(grep -c '"call":"FinishPrint"' "$DEMO_ROOT/product/passbook.jsonl" 2>/dev/null || true)
  echo
  echo "== what happened =="
  grep -E '"echo"|"member":"(Open|TellerSignOn|Post|GetBalance|GetOverrideID|GetStatus|BuildHostMenus|InquiryAvailable|InstantInquiry|OnTransaction)"|"callback":"(online|verify)"' "$results" \
    | sed -e 's/^{"echo":"\(.*\)"}$/- \1/' -e 's/^{/    {/'
  echo "- the teller application's on-line menu item read, in turn:"
  grep -o '"event":"menu-item","item":1441,"text":"[^"]*"' "$DEMO_ROOT/transcript.jsonl" \
    | sed 's/.*"text":"\(.*\)"/    \1/' | uniq
  echo "- the passbook printer was handed ${passbook_lines:-0} lines and finished ${finishes:-0} page(s)"
  echo
  echo "== where to look =="
  echo "  the passbook page:    $DEMO_ROOT/product/passbook.txt"
  echo "  the passbook log:     $DEMO_ROOT/product/passbook.jsonl"
  echo "  the traces:           $DEMO_ROOT/product/demo.log (Plover and Marten, station \"demo\")"
  echo "  the transcript:       $DEMO_ROOT/transcript.jsonl (windows, message boxes, menu items)"
  echo "  the dialogs' pictures: $DEMO_ROOT/snapshots/ (each window as it opened and changed)"
  echo "  tellerctl's answers:  $results (what it said of each window: $DEMO_ROOT/tellerctl.err)"
  if [ -f "$DEMO_ROOT/requests.log" ]; then
    echo "  what the host got:    $DEMO_ROOT/requests.log (hostsim's request log), $DEMO_ROOT/hostsim.log"
  fi
}

demo_session() {
  local sim=0 label="over Telnet to hostsim, with the login" script=teller-road.tellerctl
  if [ "${1:-}" = "--sim" ]; then
    sim=1 label="in simulation: no host, the canned replies" script=teller-road-sim.tellerctl
  fi
  demo_workstation "$sim"
  DEMO_HOSTSIM_PID= DEMO_SUPERVISOR_PID=
  if [ "$sim" = 0 ]; then demo_start_host || return 1; fi
  echo "== a teller's day $label =="
  local status=0 results="$DEMO_ROOT/results.jsonl"
  # tellerctl's lines go to the terminal as each step runs (it flushes each
  # one), and into the results file the summary below reads. The pipeline
  # fails when tellerctl does (pipefail; tee itself does not fail).
  (
    set -o pipefail
    (
      cd "$DEMO_ROOT/product"
      export CORVID_WINDOWS_DIR="$PWD/../windows"
      export CORVID_SECRET_KEY="$PWD/../secret.key"
      ../../bin/tellerctl --timeout 300 --transcript ../transcript.jsonl --snapshot ../snapshots \
        --ui ../../../data/demo/teller.ui --verify-file ../verify \
        --script "../../../data/demo/$script" 2> ../tellerctl.err
    ) | tee "$results"
  ) || status=$?
  local remote_status=0
  if [ "$sim" = 0 ] && [ "$status" = 0 ]; then demo_remote_override > "$DEMO_ROOT/remote.out" 2>&1 || remote_status=$?; fi
  if [ -n "$DEMO_HOSTSIM_PID" ]; then kill "$DEMO_HOSTSIM_PID" 2>/dev/null; wait "$DEMO_HOSTSIM_PID" 2>/dev/null || true; fi
  rm -rf "$DEMO_MAILBOX"
  if [ -f "$DEMO_ROOT/product/passbook.txt" ]; then
    echo
    echo "== the passbook page =="
    cat "$DEMO_ROOT/product/passbook.txt"
  fi
  demo_dialogs "$DEMO_ROOT/transcript.jsonl"
  demo_account "$results"
  # The second session ran while the host was up; its account comes last.
  if [ -f "$DEMO_ROOT/remote.out" ]; then cat "$DEMO_ROOT/remote.out"; fi
  if [ "$remote_status" != 0 ]; then return 1; fi
  if [ "$status" != 0 ]; then
    echo "demo: tellerctl failed (exit status $status)" >&2
    return 1
  fi
  if ! grep -q '"member":"TellerSignOn","dispid":13,"result":0' "$results" \
     || ! grep -q '"member":"GetOverrideID","dispid":17,"result":"0007"' "$results" \
     || ! grep -q '"call":"FinishPrint"' "$DEMO_ROOT/product/passbook.jsonl" 2>/dev/null; then
    echo "demo: the session did not sign on and print the passbook" >&2
    return 1
  fi

}
