#!/usr/bin/env bash
# Whole runs of `tarnix /<type> /F` for the GoldEd, McMail, Termail and
# Remote Access indexes, each alone, on generated nodelists of 10,000,
# 100,000 and 1,000,000 entries: seconds, entries per second and peak
# resident memory, beside the time of `LC_ALL=C sort --parallel=1` (one
# thread, as tarnix is) on the same list file in the same run.
#
#   bench/ge_mc_tm_ra_compile.sh [build directory] [sizes...]   (default: build 10000 100000 1000000)
#   TYPES="GE MC" bench/ge_mc_tm_ra_compile.sh ...               (default: GE MC TM RA)
#
# A GoldEd index holds at most 65,500 entries: past that size its run reads
# only as far as the limit. The lists come from the project's generator
# (build/bin/nlgen); needs python3 for the arithmetic and /usr/bin/time for
# the memory figure.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
build="$(cd "${1:-$root/build}" && pwd)"
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10000 100000 1000000)
read -r -a types <<<"${TYPES:-GE MC TM RA}"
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

printf '%-5s %-9s %10s %9s %12s %9s %9s %7s\n' type entries "list MB" "tarnix s" "entries/s" "peak MiB" "sort s" ratio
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
NODELIST GMTR NODELIST
CFG
  "$work/PROG/nlsetup" -CONFIG </dev/null >/dev/null
  cat "$list" >/dev/null  # every command starts from a warm page cache
  sorted=$(fastest env LC_ALL=C sort --parallel=1 -o "$work/sorted" "$list")

  for type in "${types[@]}"; do
    secs=$(fastest "$work/PROG/tarnix" "/$type" /F)
    peak=$(/usr/bin/time -f %M "$work/PROG/tarnix" "/$type" /F 2>&1 >/dev/null | tail -n 1)
    python3 - "$type" "$n" "$(stat -c %s "$list")" "$secs" "$peak" "$sorted" <<'PY'
import sys
t, n, size, secs, peak, sort = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4]), int(sys.argv[5]), float(sys.argv[6])
print("%-5s %-9d %10.1f %9.2f %12.0f %9.1f %9.2f %7.2f" % (t, n, size / 1e6, secs, n / secs, peak / 1024, sort, secs / sort))
PY
  done
done
