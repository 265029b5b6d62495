#!/usr/bin/env bash
# Whole compiles of every index type alone and of all seven at once, on
# generated lists of 10,000, 100,000 and 1,000,000 entries with a point list
# and a user list of a tenth of that each, beside `LC_ALL=C sort
# --parallel=1` (one thread) of the same list files in the same run: seconds,
# the ratio to the sort, and peak resident memory.
#
#   bench/index_compile.sh [build directory] [sizes...]
#
# Nodelists go in pieces of at most 100,000 entries (about 10 MB each): the
# index types that point into the list files with 24-bit offsets cannot
# index past 16 MB of one list. Frontdoor copies every list but the main
# nodelist into FDNET.PVT, which its 24-bit pointers cannot index past 16 MB
# either: at 1,000,000 entries it reads and parses every list but refuses
# (and counts) the entries past that mark. Needs python3 for the arithmetic
# and /usr/bin/time.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
build="$(cd "${1:-$root/build}" && pwd)"
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10000 100000 1000000)
nlgen="$build/bin/nlgen"
runs=3
piece=100000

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
    "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
    end=$(date +%s.%N)
    best=$(python3 -c "b='$best'; t=$end-$start; print(t if not b else min(float(b), t))")
  done
  echo "$best"
}

printf '%-9s %-4s %9s %9s %7s %9s\n' entries type "tarnix s" "sort s" ratio "peak MiB"
for n in "${sizes[@]}"; do
  rm -rf "$work"/*
  mkdir -p "$work"/{PROG,NL,TMP,IN,OLD,BBS,LOG,SRC}
  for p in tarnix nlsetup nlsetup.lng; do ln -s "$build/bin/$p" "$work/PROG/$p"; done
  cat >"$work/PROG/TARNIX.CFG" <<CFG
LSTPATH F:\\NL
INBOUND F:\\IN
OLDPATH F:\\OLD
BBSPATH F:\\BBS
TMPPATH F:\\TMP
LOGFILE F:\\LOG\\TARNIX.LOG
LOGLEVEL 2
SYSOPNDX YES
FIDOUSER YES
CFG
  left=$n
  i=0
  while [ "$left" -gt 0 ]; do
    i=$((i + 1))
    take=$((left < piece ? left : piece))
    "$nlgen" nodelist -n "$take" --seed "$i" --date 2024-01-05 --out-dir "$work/SRC" 2>/dev/null
    # The first piece is the main nodelist (Frontdoor points into it
    # directly; the others it copies into FDNET.PVT).
    name=LIST$i
    [ "$i" = 1 ] && name=NODELIST
    mv "$work/SRC/NODELIST.005" "$work/NL/$name.005"
    echo "NODELIST 7FGDMRT $name" >>"$work/PROG/TARNIX.CFG"
    left=$((left - take))
  done
  "$nlgen" pointlist --form points24 -n $((n / 10)) --nodelist "$work/NL/NODELIST.005" -o "$work/NL/POINTS.005" 2>/dev/null
  "$nlgen" userlist -n $((n / 10)) --nodelist "$work/NL/NODELIST.005" -o "$work/NL/USERS.LST" 2>/dev/null
  echo "POINTS24 7FGDMRT POINTS" >>"$work/PROG/TARNIX.CFG"
  echo "USERLIST 7FGDMRT USERS.LST" >>"$work/PROG/TARNIX.CFG"
  "$work/PROG/nlsetup" -CONFIG </dev/null >/dev/null
  cat "$work"/NL/* >"$work/ALL.TXT"  # the sort's input: the same bytes

  sorted=$(fastest env LC_ALL=C sort --parallel=1 -o "$work/sorted" "$work/ALL.TXT")
  for type in V7 FD GE MD MC TM RA all; do
    switch="/$type"
    [ "$type" = all ] && switch=/F
    secs=$(fastest "$work/PROG/tarnix" /D "$switch")
    peak=$(/usr/bin/time -f %M "$work/PROG/tarnix" /D "$switch" 2>&1 >/dev/null | tail -n 1)
    python3 - "$n" "$type" "$secs" "$sorted" "$peak" <<'PY'
import sys
n, t, secs, sort, peak = int(sys.argv[1]), sys.argv[2], float(sys.argv[3]), float(sys.argv[4]), int(sys.argv[5])
print("%-9d %-4s %9.2f %9.2f %7.2f %9.1f" % (n, t, secs, sort, secs / sort, peak / 1024))
PY
  done
done
