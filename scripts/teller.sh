# Sourced by run.sh: ./run.sh teller [--sim], the teller application on the
# display, on a scratch workstation in build/teller like the demo's. See
# docs/tools/teller.md.

TELLER_ROOT=build/teller
# What teller runs: the program, the module it creates and the servers the
# module binds, and the sample host.mdb.
TELLER_TARGETS=(teller Marten Plover SiskinSvr sample_host_db)

# Without a display there is nothing to open the window on: say how to get
# one, before anything is built.
teller_needs_display() {
  if [ -z "${DISPLAY:-}" ]; then
    {
      echo "./run.sh teller: no display (DISPLAY is not set). Run it on one:"
      echo "    xvfb-run ./run.sh teller --sim     (a virtual display)"
      echo "    DISPLAY=:0 ./run.sh teller --sim   (a display of your own)"
    } >&2
    exit 2
  fi
}

# The workstation: its Windows directory and product directory, the sample
# host.mdb; a host's address comes from PLOVER.INI in the Windows directory
# (CORVID_TELLER_HOST, such as 127.0.0.1:2323, writes it).
teller_workstation() {
  rm -rf "$TELLER_ROOT"
  mkdir -p "$TELLER_ROOT/windows" "$TELLER_ROOT/product"
  cp build/data/host.mdb "$TELLER_ROOT/product/host.mdb"
  {
    echo "[Settings]"
    echo "Corvid Path=$PWD/$TELLER_ROOT/product"
    echo "Station=teller"
  } > "$TELLER_ROOT/windows/corvid.ini"
  printf '[Settings]\nStation=teller\n' > "$TELLER_ROOT/product/CORVID.INI"
  if [ -n "${CORVID_TELLER_HOST:-}" ]; then
    printf '[Comm Transport]\nHost Name=%s\n' "$CORVID_TELLER_HOST" > "$TELLER_ROOT/windows/PLOVER.INI"
  fi
}

teller_app() {
  teller_workstation
  (
    cd "$TELLER_ROOT/product"
    export CORVID_WINDOWS_DIR="$PWD/../windows"
    export CORVID_SECRET_KEY="$PWD/../secret.key"
    CORVID_DESKTOP=x11 ../../bin/teller "$@"
  )
}
