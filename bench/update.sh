#!/usr/bin/env bash
# The update phase on a nodelist of about 100 MB: one week's nodediff applied
# by a whole `tarnix /U` run, beside `cp` of the same list in the same run.
#
#   bench/update.sh [build directory]   (default: build)
#
# The list and its nodediff come from the project's generator (nlgen
# nextweek); the run's date is pinned to the nodediff's Friday with
# libfaketime, as the tests do. Reports wall time, user and system time and
# peak memory of each, the time tarnix spends waiting for its data to reach
# the disk (fsync), and the copy with a sync for comparison. Needs python3
# for the arithmetic.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
build="$(cd "${1:-$root/build}" && pwd)"
nlgen="$build/bin/nlgen"
tarnix="$build/bin/tarnix"
nlsetup="$build/bin/nlsetup"
entries=${TX_BENCH_ENTRIES:-1020000}   # about 98 bytes an entry: ~100 MB
faketime_lib=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1

for f in "$nlgen" "$tarnix" "$nlsetup" "$faketime_lib"; do
  [ -e "$f" ] || { echo "missing $f (build the project; scripts/install-deps brings libfaketime)" >&2; exit 1; }
done

work="$(mktemp -d "${TX_BENCH_DIR:-/tmp}/txupdate.XXXXXX")"
trap '[ -n "${TX_BENCH_KEEP:-}" ] || rm -rf "$work"' EXIT
mkdir -p "$work"/{PROG,NODELIST,INBOUND,OLD,FILES,TMP,GEN}
for f in tarnix nlsetup nlsetup.lng; do ln -s "$build/bin/$f" "$work/PROG/$f"; done
"$nlgen" nodelist -n "$entries" --seed 7 --date 2024-01-05 --out-dir "$work/GEN" >/dev/null 2>&1
"$nlgen" nextweek "$work/GEN/NODELIST.005" >/dev/null 2>&1
list="$work/GEN/NODELIST.005"
bytes=$(stat -c %s "$list")
echo "list: NODELIST.005, $bytes bytes; nodediff: NODEDIFF.012, $(stat -c %s "$work/GEN/NODEDIFF.012") bytes"

cat >"$work/PROG/TARNIX.CFG" <<CFG
LSTPATH  F:\\NODELIST
INBOUND  F:\\INBOUND
OLDPATH  F:\\OLD
BBSPATH  F:\\FILES
TMPPATH  F:\\TMP
LOGFILE  F:\\TARNIX.LOG
UPDATE   FidoNet NODELIST NODEDIFF
NODELIST 7 NODELIST
CFG
export TARNIX_DRIVE_F="$work" COMSPEC=/bin/sh
(cd "$work/PROG" && ./nlsetup -CONFIG </dev/null >/dev/null)

measure() {  # label, command...: best of three of wall, user, sys, peak KB
  local label=$1; shift
  local best=""
  for _ in 1 2 3; do
    prepare
    /usr/bin/time -f "%e %U %S %M" -o "$work/time.txt" "$@" >/dev/null 2>&1
    read -r wall user sys peak <"$work/time.txt"
    if [ -z "$best" ] || python3 -c "import sys; sys.exit(0 if $wall < ${best%% *} else 1)"; then
      best="$wall $user $sys $peak"
    fi
  done
  read -r wall user sys peak <<<"$best"
  printf '%-26s %7.2f s wall %7.2f s user %7.2f s sys %8d KB peak\n' "$label" "$wall" "$user" "$sys" "$peak"
  eval "${label%% *}_wall=$wall"
}

prepare() {
  rm -rf "$work"/NODELIST/* "$work"/INBOUND/* "$work"/OLD/* "$work/PROG/TARNIX.DAT" "$work/copy"
  cp "$list" "$work/NODELIST/NODELIST.005"
  cp "$work/GEN/NODEDIFF.012" "$work/INBOUND/NODEDIFF.012"
  sync
  cat "$work/NODELIST/NODELIST.005" >/dev/null
}

pinned=(env LD_PRELOAD="$faketime_lib" FAKETIME="@2024-01-12 12:00:00" NO_FAKE_STAT=1)
measure "cp" cp "$list" "$work/copy"
measure "cpsync (cp, then sync)" sh -c "cp '$list' '$work/copy' && sync"
measure "tarnix /U" "${pinned[@]}" "$work/PROG/tarnix" /U
cmp -s "$work/NODELIST/NODELIST.012" "$work/GEN/NODELIST.012" || { echo "the new list differs from the generator's" >&2; exit 1; }
python3 -c "print('tarnix /U against cp: %.2fx; against cp with sync: %.2fx' % ($tarnix_wall / $cp_wall, $tarnix_wall / $cpsync_wall))"

# Where the time goes: the system calls that wait longest.
prepare
strace -f -c -S time -o "$work/strace.txt" "${pinned[@]}" "$work/PROG/tarnix" /U >/dev/null 2>&1 || true
echo "system calls of tarnix /U by time (strace -c):"
head -n 8 "$work/strace.txt" | tail -n 6
