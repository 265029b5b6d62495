#!/usr/bin/env bash
# Whole runs of `tarnix /V7 /F` on generated nodelists of 10,000 to 5,000,000
# entries beside `LC_ALL=C sort --parallel=1` (one thread, the least any tool
# that orders this data must do) on the same list file in the same run: the
# seconds of both and their ratio, entries per second, time per entry and
# peak resident memory at each size, and how time per entry and memory grow
# from 100,000 entries on.
#
#   bench/v7_compile.sh [--reference DIR] [build directory] [sizes...]
#       (default: build 10000 100000 1000000 5000000)
#
# --reference DIR names the build directory of another commit (the one to
# hold the output to): its tarnix compiles every list too, by turns with the
# others ("before s"), and the Version7 files (NODEX.DAT, NODEX.NDX,
# SYSOP.NDX, FIDOUSER.LST) of both must be equal byte for byte; the script
# fails otherwise.
#
# tarnix and sort run by turns, the fastest of three runs of each counting.
# The lists are made in a temporary directory (about 500 MB for 5,000,000
# entries) that is removed at the end. Needs python3 and /usr/bin/time.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
reference=""
if [ "${1:-}" = "--reference" ]; then
  reference="$(cd "$2" && pwd)"
  shift 2
fi
build="$(cd "${1:-$root/build}" && pwd)"
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10000 100000 1000000 5000000)
runs=3

[ -x "$build/bin/nlgen" ] || { echo "no $build/bin/nlgen: build the project first" >&2; exit 1; }
generate() { "$build/bin/nlgen" "$@" 2>/dev/null; }
for dir in "$build" ${reference:+"$reference"}; do
  for p in tarnix nlsetup nlsetup.lng; do
    [ -e "$dir/bin/$p" ] || { echo "no $dir/bin/$p: build tarnix and nlsetup first" >&2; exit 1; }
  done
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export TARNIX_DRIVE_F="$work" COMSPEC=/bin/sh
v7files=(NODEX.DAT NODEX.NDX SYSOP.NDX FIDOUSER.LST)

seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s.%N)
  python3 -c "print($end - $start)"
}
smaller() { python3 -c "a, b = '$1', float('$2'); print(b if not a else min(float(a), b))"; }

# Lays out the fido tree of one program (PROG, or REF for the reference).
setup_tree() {
  local prog="$1" bin="$2"
  mkdir -p "$work/$prog"
  for p in tarnix nlsetup nlsetup.lng; do ln -sf "$bin/$p" "$work/$prog/$p"; done
  cat >"$work/$prog/TARNIX.CFG" <<CFG
LSTPATH F:\\NL
INBOUND F:\\IN
OLDPATH F:\\OLD
BBSPATH F:\\BBS
TMPPATH F:\\TMP
V7PATH F:\\V7$prog
LOGFILE F:\\LOG\\$prog.LOG
LOGLEVEL 2
SYSOPNDX YES
NODELIST 7 NODELIST
CFG
  mkdir -p "$work/V7$prog"
  (cd "$work/$prog" && ./nlsetup -CONFIG </dev/null >/dev/null)
}

results="$work/results"
: >"$results"
status=0
for n in "${sizes[@]}"; do
  rm -rf "${work:?}"/{PROG,REF,V7PROG,V7REF,NL,TMP,IN,OLD,BBS,LOG}
  mkdir -p "$work"/{NL,TMP,IN,OLD,BBS,LOG}
  generate nodelist -n "$n" --seed 7 --out-dir "$work/NL"
  list=$(ls "$work"/NL/NODELIST.*)
  setup_tree PROG "$build/bin"
  cat "$list" >/dev/null  # both commands start from a warm page cache

  same="-"
  if [ -n "$reference" ]; then
    setup_tree REF "$reference/bin"
    (cd "$work/REF" && ./tarnix /V7 /F >/dev/null 2>&1)
  fi

  best=""
  sorted=""
  before="-"
  for _ in $(seq "$runs"); do
    best=$(smaller "$best" "$(cd "$work/PROG" && seconds ./tarnix /V7 /F)")
    sorted=$(smaller "$sorted" "$(seconds env LC_ALL=C sort --parallel=1 -o "$work/sorted" "$list")")
    if [ -n "$reference" ]; then
      before=$(smaller "${before#-}" "$(cd "$work/REF" && seconds ./tarnix /V7 /F)")
    fi
  done
  rm -f "$work/sorted"
  peak=$(cd "$work/PROG" && /usr/bin/time -f %M ./tarnix /V7 /F 2>&1 >/dev/null | tail -n 1)

  if [ -n "$reference" ]; then
    same="yes"
    for f in "${v7files[@]}"; do
      [ -e "$work/V7REF/$f" ] || [ -e "$work/V7PROG/$f" ] || continue
      cmp -s "$work/V7REF/$f" "$work/V7PROG/$f" || { same="NO ($f)"; status=1; }
    done
  fi
  echo "$n $(stat -c %s "$list") $best $before $sorted $peak $same" >>"$results"
done

python3 - "$results" <<'PY'
import sys
rows = [line.split(None, 6) for line in open(sys.argv[1]) if line.strip()]
print("%-9s %8s %9s %9s %8s %6s %11s %9s %9s  %s" %
      ("entries", "list MB", "tarnix s", "before s", "sort s", "ratio", "entries/s", "us/entry", "peak MiB",
       "same output"))
per = {}
peaks = {}
for n, size, secs, before, sort, peak, same in rows:
    n, size, secs, sort, peak = int(n), int(size), float(secs), float(sort), int(peak)
    per[n] = secs / n * 1e6
    peaks[n] = peak / 1024
    before = "%9.2f" % float(before) if before != "-" else "%9s" % "-"
    print("%-9d %8.1f %9.2f %s %8.2f %6.2f %11.0f %9.3f %9.1f  %s" %
          (n, size / 1e6, secs, before, sort, secs / sort, n / secs, per[n], peaks[n], same.strip()))
base = 100000
if base in per:
    for n in sorted(k for k in per if k > base):
        print("from %d to %d entries: time per entry %+.0f%%, peak memory %+.0f%%" %
              (base, n, (per[n] / per[base] - 1) * 100, (peaks[n] / peaks[base] - 1) * 100))
PY
exit $status
