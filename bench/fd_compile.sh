#!/usr/bin/env bash
# Whole runs of `tarnix /FD /F` (the Frontdoor index alone) on generated
# nodelists of 10,000, 100,000 and 1,000,000 entries: entries per second and
# peak resident memory, beside the time of `LC_ALL=C sort --parallel=1` (one
# thread, as tarnix is) on the same list file in the same run.
#
# Frontdoor's pointers reach 16 MB into a list: of a list larger than that
# (about 170,000 generated entries) the entries beyond are left out, each
# with a line in the log; the "indexed" column says how many went in.
#
#   bench/fd_compile.sh [build directory] [sizes...]   (default: build 10000 100000 1000000)
#
# The lists come from the project's generator (build/bin/nlgen); needs python3
# for the arithmetic and /usr/bin/time for the memory figure.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
build="$(cd "${1:-$root/build}" && pwd)"
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10000 100000 1000000)
nlgen="$build/bin/nlgen"
runs=3

for p in tarnix nlsetup nlsetup.lng nlgen; do
  [ -e "$build/bin/$p" ] || { echo "no $build/bin/$p: build the project first" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export TARNIX_DRIVE_F="$work" COMSPEC=/bin/sh

# Seconds of the fastest of $runs runs of a command; its output is dropped.
fastest() {
  local best=""
  for _ in $(seq "$runs"); do
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s.%N)
    best=$(python3 -c "b='$best'; t=$end-$start; print(t if not b else min(float(b), t))")
  done
  echo "$best"
}

printf '%-9s %10s %9s %12s %9s %9s %7s %9s\n' entries "list MB" "tarnix s" "entries/s" "peak MiB" "sort s" ratio indexed
for n in "${sizes[@]}"; do
  rm -rf "$work"/*
  mkdir -p "$work"/{PROG,NL,TMP,IN,OLD,BBS,LOG}
  for p in tarnix nlsetup nlsetup.lng; do ln -s "$build/bin/$p" "$work/PROG/$p"; done
  "$nlgen" nodelist -n "$n" --seed 7 --out-dir "$work/NL" 2>/dev/null
  list=$(ls "$work"/NL/NODELIST.*)
  cat >"$work/PROG/TARNIX.CFG" <<CFG
LSTPATH F:\\NL
INBOUND F:\\IN
OLDPATH F:\\OLD
BBSPATH F:\\BBS
TMPPATH F:\\TMP
LOGFILE F:\\LOG\\TARNIX.LOG
LOGLEVEL 2
NODELIST F NODELIST
CFG
  "$work/PROG/nlsetup" -CONFIG </dev/null >/dev/null
  cat "$list" >/dev/null  # both commands start from a warm page cache

  secs=$(fastest "$work/PROG/tarnix" /FD /F)
  peak=$(/usr/bin/time -f %M "$work/PROG/tarnix" /FD /F 2>&1 >/dev/null | tail -n 1)
  sorted=$(fastest env LC_ALL=C sort --parallel=1 -o "$work/sorted" "$list")
  python3 - "$n" "$(stat -c %s "$list")" "$secs" "$peak" "$sorted" "$work/NL/NODELIST.FDX" <<'PY'
import sys
n, size, secs, peak, sort = int(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4]), float(sys.argv[5])
fdx = open(sys.argv[6], "rb").read()
indexed = sum(fdx[b] for b in range(741, len(fdx), 741))  # the count byte of every block after the header
print("%-9d %10.1f %9.2f %12.0f %9.1f %9.2f %7.2f %9d" % (n, size / 1e6, secs, n / secs, peak / 1024, sort, secs / sort, indexed))
PY
done
