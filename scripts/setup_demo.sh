# Sourced by run.sh: ./run.sh demo --setup, Setup copying the sample media
# (data/setup-media) to a scratch workstation and file server in
# build/demo-setup, answered by data/demo/setup.ui. See docs/tools/setup.md.

SETUP_DEMO_ROOT=build/demo-setup

# The workstation and the server as a branch has them before the update: the
# teller product installed on the server (one file older than the media's,
# one newer), the identification product's directory without a setting that
# names it.
setup_demo_site() {
  local root=$SETUP_DEMO_ROOT
  rm -rf "$root"
  mkdir -p "$root/windows/system" "$root/server/corvid" "$root/server/avocet"
  cp -R data/setup-media "$root/media"
  printf '[Settings]\nFile Server Directory=%s\n' "$PWD/$root/server/corvid" > "$root/windows/Corvid.ini"
  echo "the version before the update" > "$root/server/corvid/Tern.EXE"
  touch -d '2020-01-01 08:00' "$root/server/corvid/Tern.EXE"
  echo "a help file the branch edited after the media was made" > "$root/server/corvid/readme.txt"
  touch -d 'tomorrow' "$root/server/corvid/readme.txt"
  echo "the identification product before the update" > "$root/server/avocet/Avocet32.mdb"
  touch -d '2020-01-01 08:00' "$root/server/avocet/Avocet32.mdb"
}

# The message boxes the technician saw, and the answers given.
setup_demo_boxes() {
  awk '
    /"event":"open"/ && /"class":"messagebox"/ {
      match($0, /"window":[0-9]+/); w = substr($0, RSTART + 9, RLENGTH - 9)
      match($0, /"caption":"[^"]*"/); c = substr($0, RSTART + 11, RLENGTH - 12)
      match($0, /"text":"[^"]*"/); t[w] = "[" c "] " substr($0, RSTART + 8, RLENGTH - 9)
    }
    /"event":"close"/ && /"answer":/ {
      match($0, /"window":[0-9]+/); w = substr($0, RSTART + 9, RLENGTH - 9)
      match($0, /"answer":"[^"]*"/)
      if (w in t) print "  " t[w] "\n      answered: " substr($0, RSTART + 10, RLENGTH - 11)
    }' "$1"
}

setup_demo() {
  setup_demo_site
  local root=$SETUP_DEMO_ROOT status=0
  echo "== Setup: the sample media to a scratch workstation and file server in $root =="
  local site=$PWD/$root
  (
    cd "$site/media"
    export CORVID_WINDOWS_DIR="$site/windows" CORVID_SYSTEM_DIR="$site/windows/system"
    export CORVID_UI_SCRIPT="$site/../../data/demo/setup.ui"
    export CORVID_TRANSCRIPT="$site/transcript.jsonl" CORVID_SNAPSHOT_DIR="$site/snapshots"
    timeout 120 "$site/../bin/Setup" < /dev/null 2> "$site/setup.err"
  ) || status=$?
  echo
  echo "== the message boxes =="
  setup_demo_boxes "$root/transcript.jsonl"
  echo
  echo "== the workstation and the server now =="
  (cd "$root" && find windows server -type f | sort | sed 's/^/  /')
  echo
  echo "  transcript: $root/transcript.jsonl, window pictures: $root/snapshots"
  if [ "$status" != 0 ]; then
    echo "demo: Setup failed (exit status $status):" >&2
    cat "$root/setup.err" >&2
    return 1
  fi
  # What the session must have done: copied, backed up, and kept the newer file.
  if ! grep -q '^Sample media' "$root/server/corvid/Tern.EXE" \
     || ! grep -q 'before the update' "$root/server/corvid/Dunlin/Tern.EXE" \
     || ! grep -q 'edited after' "$root/server/corvid/readme.txt" \
     || [ -e "$root/server/corvid/setup.exe" ] \
     || ! grep -q '^Sample media' "$root/server/avocet/Avocet32.mdb" \
     || ! grep -q '^Sample media' "$root/windows/system/corvrt32.dll"; then
    echo "demo: Setup did not copy the media as the session asked" >&2
    return 1
  fi
}
