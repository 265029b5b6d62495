#!/usr/bin/env bash
# The file-list updaters on large file areas: a FILES.BBS of 10,000 and
# 100,000 lines and a Remote Access area of 10,000 and 100,000 files, each
# updated with a handful of jobs (a removal pattern, two replacements, two
# new files), beside `cp` of the same files in the same run (and `cp` with a
# sync, since an updater flushes what it wrote before it puts it in place).
#
#   bench/fileareas.sh [build directory]   (default: build)
#
# The areas are made by the bench programs themselves (`generate`); every
# measurement starts from a fresh copy of them. Reports the best of three of
# wall time (taken around the process, to the millisecond) and the peak
# memory, and the ratio to cp. Needs python3 for the arithmetic. The areas
# are made in TX_BENCH_DIR (default /tmp); on a tmpfs a sync costs nothing,
# so set it to a directory on a disk to see the flush.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
build="$(cd "${1:-$root/build}" && pwd)"
files_bbs="$build/bin/bench_files_bbs"
ra_area="$build/bin/bench_ra_area"
sizes=${TX_BENCH_SIZES:-"10000 100000"}

for f in "$files_bbs" "$ra_area"; do
  [ -x "$f" ] || { echo "missing $f (build the project with its benchmarks)" >&2; exit 1; }
done

work="$(mktemp -d "${TX_BENCH_DIR:-/tmp}/txareas.XXXXXX")"
trap '[ -n "${TX_BENCH_KEEP:-}" ] || rm -rf "$work"' EXIT

measure() {  # label, pristine directory, command...: best of three, in a fresh copy each time
  local label=$1 pristine=$2; shift 2
  local best=""
  for _ in 1 2 3; do
    rm -rf "$work/run" "$work/copy"
    cp -a "$pristine" "$work/run"
    mkdir -p "$work/copy"
    sync
    local start end
    start=$(date +%s%N)
    /usr/bin/time -f "%M" -o "$work/time.txt" "$@" >"$work/out.txt" 2>&1 || {
      echo "$label failed:" >&2; cat "$work/out.txt" >&2; exit 1; }
    end=$(date +%s%N)
    read -r peak <"$work/time.txt"
    wall=$(python3 -c "print(($end - $start) / 1e9)")
    if [ -z "$best" ] || python3 -c "import sys; sys.exit(0 if $wall < ${best%% *} else 1)"; then
      best="$wall $peak"
    fi
  done
  read -r wall peak <<<"$best"
  printf '  %-24s %7.3f s %8d KB peak\n' "$label" "$wall" "$peak"
  last_wall=$wall
}

ratio() {  # label, tarnix wall, cp wall, cp+sync wall
  python3 -c "print('  %s: %.2fx cp, %.2fx cp with sync' % ('$1', max($2, 0.001) / max($3, 0.001), max($2, 0.001) / max($4, 0.001)))"
}

for n in $sizes; do
  pristine="$work/bbs-$n"
  mkdir -p "$pristine"
  "$files_bbs" generate "$pristine" "$n" >/dev/null
  echo "FILES.BBS of $n lines, $(stat -c %s "$pristine/FILES.BBS") bytes:"
  measure "cp" "$pristine" cp "$work/run/FILES.BBS" "$work/copy/"
  cp_wall=$last_wall
  measure "cp, then sync" "$pristine" sh -c "cp '$work/run/FILES.BBS' '$work/copy/' && sync"
  sync_wall=$last_wall
  measure "update FILES.BBS" "$pristine" "$files_bbs" update "$work/run"
  ratio "FILES.BBS $n" "$last_wall" "$cp_wall" "$sync_wall"

  pristine="$work/ra-$n"
  mkdir -p "$pristine"
  "$ra_area" generate "$pristine" "$n" >/dev/null
  # The area's own files: header, text and index.
  mapfile -t area < <(cd "$pristine" && find . -type f \( -iname 'fdb*.hdr' -o -iname 'fdb*.txt' -o -iname 'fdb*.idx' \) | sort)
  [ "${#area[@]}" -ge 3 ] || { echo "the generated area has no header, text and index files" >&2; exit 1; }
  bytes=0
  for f in "${area[@]}"; do bytes=$((bytes + $(stat -c %s "$pristine/$f"))); done
  echo "Remote Access area of $n files, ${#area[@]} files of $bytes bytes:"
  copy_area="cd '$work/run' && cp ${area[*]} '$work/copy/'"
  measure "cp" "$pristine" sh -c "$copy_area"
  cp_wall=$last_wall
  measure "cp, then sync" "$pristine" sh -c "$copy_area && sync"
  sync_wall=$last_wall
  measure "update the area" "$pristine" "$ra_area" update "$work/run"
  ratio "area $n" "$last_wall" "$cp_wall" "$sync_wall"
done
