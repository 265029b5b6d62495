#!/usr/bin/env bash
# Whole runs of `tarnix /MD /F` (the Maindoor index alone) on generated lists
# of 10,000, 100,000 and 1,000,000 entries: entries per second and peak
# resident memory, beside the time of `LC_ALL=C sort --parallel=1` (one
# thread, as tarnix is) of the same list files in the same run.
#
#   bench/md_compile.sh [build directory] [sizes...]   (default: build 10000 100000 1000000)
#
# Two rows per size: nodelists of all the entries, and nodelists of 80 % of
# them with a POINTS24 list and a user list of 10 % each; the sort sorts all
# the files together. The nodelists have at most 100,000 entries each (about
# 10 MB): Maindoor points into its lists with 24-bit offsets and leaves out
# what lies past 16 MB of a list. The lists come from the project's generator
# (build/bin/nlgen); needs python3 for the arithmetic and /usr/bin/time for
# the memory figure.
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

# setup <entries> <with point and user lists: 0 or 1>: the tree and TARNIX.BIN.
setup() {
  local n=$1 lists=$2
  rm -rf "${work:?}"/*
  mkdir -p "$work"/{PROG,NL,TMP,IN,OLD,BBS,LOG}
  for p in tarnix nlsetup nlsetup.lng; do ln -s "$build/bin/$p" "$work/PROG/$p"; done
  local nodes=$n
  [ "$lists" = 1 ] && nodes=$((n * 8 / 10))
  cat >"$work/PROG/TARNIX.CFG" <<CFG
LSTPATH F:\\NL
INBOUND F:\\IN
OLDPATH F:\\OLD
BBSPATH F:\\BBS
TMPPATH F:\\TMP
LOGFILE F:\\LOG\\TARNIX.LOG
LOGLEVEL 2
CFG
  files=()
  local part=1
  while [ "$nodes" -gt 0 ]; do
    local take=$((nodes < 100000 ? nodes : 100000))
    mkdir -p "$work/GEN"
    "$nlgen" nodelist -n "$take" --seed $((6 + part)) --out-dir "$work/GEN" 2>/dev/null
    mv "$work"/GEN/NODELIST.* "$work/NL/NL$part.005"
    echo "NODELIST D NL$part" >>"$work/PROG/TARNIX.CFG"
    files+=("$work/NL/NL$part.005")
    nodes=$((nodes - take))
    part=$((part + 1))
  done
  if [ "$lists" = 1 ]; then
    "$nlgen" pointlist --form points24 -n $((n / 10)) --nodelist "${files[0]}" -o "$work/NL/POINTS24.005" 2>/dev/null
    "$nlgen" userlist -n $((n / 10)) --nodelist "${files[0]}" -o "$work/NL/USERS.LST" 2>/dev/null
    printf 'POINTS24 D POINTS24\nUSERLIST D USERS.LST\n' >>"$work/PROG/TARNIX.CFG"
    files+=("$work/NL/POINTS24.005" "$work/NL/USERS.LST")
  fi
  "$work/PROG/nlsetup" -CONFIG </dev/null >/dev/null
  cat "${files[@]}" >/dev/null  # both commands start from a warm page cache
}

printf '%-9s %-8s %9s %9s %12s %9s %9s %7s\n' entries kind "lists MB" "tarnix s" "entries/s" "peak MiB" "sort s" ratio
for n in "${sizes[@]}"; do
  for lists in 0 1; do
    setup "$n" "$lists"
    secs=$(fastest "$work/PROG/tarnix" /MD /F)
    peak=$(/usr/bin/time -f %M "$work/PROG/tarnix" /MD /F 2>&1 >/dev/null | tail -n 1)
    sorted=$(fastest env LC_ALL=C sort --parallel=1 -o "$work/sorted" "${files[@]}")
    bytes=$(cat "${files[@]}" | wc -c)
    python3 - "$n" "$lists" "$bytes" "$secs" "$peak" "$sorted" <<'PY'
import sys
n, lists, size, secs, peak, sort = int(sys.argv[1]), sys.argv[2], int(sys.argv[3]), float(sys.argv[4]), int(sys.argv[5]), float(sys.argv[6])
print("%-9d %-8s %9.1f %9.2f %12.0f %9.1f %9.2f %7.2f" % (n, "+pts+usr" if lists == "1" else "nodelist", size / 1e6, secs, n / secs, peak / 1024, sort, secs / sort))
PY
  done
done
