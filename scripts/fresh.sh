# Sourced by run.sh: ./run.sh fresh, the two set-up commands on a pristine
# Debian 12 root made with debootstrap. See docs/testing.md.

# ./run.sh fresh: the two set-up commands on a pristine Debian 12 root. It
# runs as root in a mount namespace of its own (see the case branch), so the
# mounts it makes for the run never outlive it.
FRESH_DIR=build/fresh
FRESH_SUITE=bookworm
FRESH_INCLUDE=git,ca-certificates   # what the fresh root needs before run.sh
FRESH_PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin

# Each enabled "deb" source of this machine's apt as "URI SUITE COMPONENT...",
# from both the one-line and the deb822 formats.
apt_sources() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk '{ sub(/#.*/, "") } $1 == "deb" {
           i = 2
           if ($i ~ /^\[/) { while (i <= NF && $i !~ /\]$/) i++; i++ }
           line = $i " " $(i + 1); for (j = i + 2; j <= NF; j++) line = line " " $j; print line }' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'BEGIN { RS = ""; FS = "\n" }
         { delete v
           for (n = 1; n <= NF; n++) {
             if ($n ~ /^[ \t#]/ || index($n, ":") == 0) continue
             k = tolower(substr($n, 1, index($n, ":") - 1)); x = substr($n, index($n, ":") + 1)
             gsub(/^[ \t]+|[ \t]+$/, "", x); v[k] = x }
           if (tolower(v["enabled"]) == "no" || (" " v["types"] " ") !~ / deb /) next
           nu = split(v["uris"], u, /[ \t]+/); ns = split(v["suites"], s, /[ \t]+/)
           for (a = 1; a <= nu; a++) for (b = 1; b <= ns; b++) print u[a] " " s[b] " " v["components"] }' "$f"
  done
}

# The URI this machine takes SUITE from; "" when it takes it from nowhere.
apt_uri_for() { apt_sources | awk -v s="$1" '$2 == s { print $1; exit }'; }

fresh_fail() {   # STEP STATUS LOG
  echo "== fresh: FAILED at step '$1' =="
  if [ -n "${3:-}" ] && [ -f "$3" ]; then
    echo "-- the last 40 lines of $3 --"
    tail -n 40 "$3"
  fi
  exit "$2"
}

# Every process whose root is the fresh root: left over from a run there.
fresh_processes() {
  local p root
  for p in /proc/[0-9]*; do
    root=$(readlink "$p/root" 2>/dev/null) || continue
    [ "$root" = "$1" ] && echo "${p#/proc/}"
  done
  return 0
}

# Mounts at or under a directory, from this namespace's mount table.
mounts_under() { awk -v d="$1" '$2 == d || index($2, d "/") == 1 { print $2 }' /proc/self/mounts; }

fresh_cleanup() {
  local root=$1 pids m
  pids=$(fresh_processes "$root")
  # shellcheck disable=SC2086
  [ -n "$pids" ] && kill -KILL $pids 2>/dev/null
  for m in $(mounts_under "$root" | sort -r); do umount -l "$m" 2>/dev/null || true; done
  return 0
}

fresh() {
  if [ "$(id -u)" -ne 0 ]; then
    echo "./run.sh fresh makes a Debian root and changes into it: run it as root." >&2
    exit 1
  fi
  local src root cache logs key mirror updates security
  src=$(pwd -P)
  mkdir -p "$FRESH_DIR"
  root=$(cd "$FRESH_DIR" && pwd -P)/root
  logs=$(cd "$FRESH_DIR" && pwd -P)/logs
  # The root is wiped at the start of each run: refuse anything that wiping
  # could reach beyond it.
  if mountpoint -q "$root" 2>/dev/null || [ -n "$(mounts_under "$root")" ]; then
    echo "$root is or holds a mount point; unmount it first:" >&2
    mounts_under "$root" >&2
    exit 1
  fi
  case "$src/" in "$root/"*)
    echo "$root holds the source tree; refusing to wipe it." >&2
    exit 1
  esac
  if [ -n "$(git -C "$src" ls-files -- "$root" 2>/dev/null | head -n 1)" ]; then
    echo "$root holds files that git tracks; refusing to wipe it." >&2
    exit 1
  fi
  if [ -n "$(git -C "$src" status --porcelain 2>/dev/null)" ]; then
    echo "Note: uncommitted changes are not in the fresh root; it gets the commit at HEAD."
  fi
  rm -rf "$logs" && mkdir -p "$logs"

  mirror=$(apt_uri_for "$FRESH_SUITE")
  mirror=${mirror:-http://deb.debian.org/debian}
  updates=$(apt_uri_for "$FRESH_SUITE-updates")
  security=$(apt_uri_for "$FRESH_SUITE-security")
  echo "== fresh: Debian $FRESH_SUITE from $mirror${updates:+, updates}${security:+, security from $security} =="

  # However the run ends, nothing of it is left running or mounted.
  trap 'fresh_cleanup "$root"' EXIT
  trap 'echo "== fresh: interrupted =="; exit 130' INT TERM
  echo "== fresh: step 'debootstrap' =="
  if ! command -v debootstrap >/dev/null; then
    echo "Installing: debootstrap"
    { apt-get update -q &&
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends debootstrap debian-archive-keyring
    } >"$logs/debootstrap.log" 2>&1 || fresh_fail debootstrap 3 "$logs/debootstrap.log"
  fi
  # The bare result is kept as a tarball named after what went into it, and
  # made again after a week so it does not drift far from the mirror.
  key=$(printf '%s\n' "$FRESH_SUITE" "$mirror" "$FRESH_INCLUDE" "$(dpkg --print-architecture)" \
    "$(dpkg-query -W -f='${Version}' debootstrap)" | sha256sum | cut -c1-12)
  cache="$FRESH_DIR/base-$FRESH_SUITE-$key.tar"
  find "$FRESH_DIR" -maxdepth 1 -name 'base-*.tar' \( ! -name "${cache##*/}" -o -mtime +7 \) -delete
  rm -rf --one-file-system "$root"
  if [ -f "$cache" ]; then
    echo "From the cached bare root $cache"
    { mkdir -p "$root" && tar -C "$root" -xpf "$cache"; } || fresh_fail debootstrap 3
  else
    # Its stages are shown; the line for each package is only in the log.
    debootstrap --include="$FRESH_INCLUDE" --keyring=/usr/share/keyrings/debian-archive-keyring.gpg \
      "$FRESH_SUITE" "$root" "$mirror" 2>&1 | tee "$logs/debootstrap.log" |
      awk '/^[EW]:/ || (/^I: .*(\.\.\.|successfully\.)$/ && !/^I: [A-Za-z]+ [^ ]+\.\.\.$/) { print; fflush() }' ||
      fresh_fail debootstrap 3 "$logs/debootstrap.log"
    fresh_cleanup "$root"   # debootstrap's own mounts, if any are left
    { tar -C "$root" -cpf "$cache.part" . && mv "$cache.part" "$cache"; } || fresh_fail debootstrap 3
  fi
  # The fresh root's apt sees what this machine's sees.
  echo "deb $mirror $FRESH_SUITE main" >"$root/etc/apt/sources.list"
  if [ -n "$updates" ]; then echo "deb $updates $FRESH_SUITE-updates main" >>"$root/etc/apt/sources.list"; fi
  if [ -n "$security" ]; then echo "deb $security $FRESH_SUITE-security main" >>"$root/etc/apt/sources.list"; fi
  cp -L /etc/resolv.conf "$root/etc/resolv.conf"

  echo "== fresh: step 'clone' =="
  local head
  head=$(git -C "$src" rev-parse HEAD)
  { git clone -q --no-hardlinks "$src" "$root/root/corvid" &&
      [ "$(git -C "$root/root/corvid" rev-parse HEAD)" = "$head" ]
  } >"$logs/clone.log" 2>&1 || fresh_fail clone 4 "$logs/clone.log"
  echo "commit $head into /root/corvid (/root mode $(stat -c %a "$root/root"))"

  { mount -t proc proc "$root/proc" &&
      mount -t sysfs sysfs "$root/sys" &&
      mount --bind /dev "$root/dev" &&
      mount --bind /dev/pts "$root/dev/pts"; } || fresh_fail mount 5
  local step code=6
  for step in demo test; do
    echo "== fresh: step '$step' (log: $logs/$step.log) =="
    # In the background, so that a signal to this script is handled at once
    # rather than when the step ends.
    env -i HOME=/root USER=root LOGNAME=root SHELL=/bin/bash PATH="$FRESH_PATH" TERM="${TERM:-dumb}" \
      chroot "$root" /bin/bash -c "cd /root/corvid && ./run.sh $step" </dev/null 2>&1 | tee "$logs/$step.log" &
    wait $! || fresh_fail "$step" "$code" "$logs/$step.log"
    code=7
  done
  fresh_cleanup "$root"
  trap - EXIT INT TERM
  rm -rf --one-file-system "$root"
  echo "== fresh: demo and test passed on a pristine Debian $FRESH_SUITE root =="
}
