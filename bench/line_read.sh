#!/usr/bin/env bash
# Line reading speed of the buffered file on a nodelist of about 100 MB,
# beside `wc -l` on the same file in the same run.
#
#   bench/line_read.sh [build directory]   (default: build)
#
# The list comes from the project's generator (build/bin/nlgen) and is made in a
# temporary directory that is removed at the end; needs python3 for the
# arithmetic.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
build="${1:-$root/build}"
bench="$build/bin/bench_line_read"
nlgen="$build/bin/nlgen"
entries=1020000   # about 98 bytes an entry: ~100 MB

[ -x "$bench" ] || { echo "no $bench: build the target bench_line_read first" >&2; exit 1; }
[ -x "$nlgen" ] || { echo "no $nlgen: build the project first" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$nlgen" nodelist -n "$entries" --out-dir "$work" 2>/dev/null
list="$(ls "$work"/NODELIST.*)"
bytes=$(stat -c %s "$list")
echo "list: $(basename "$list"), $bytes bytes"

# Warm the page cache so both readers see the same conditions.
cat "$list" >/dev/null

TX_BENCH_LIST="$list" "$bench" --benchmark_format=json --benchmark_repetitions=3 \
  --benchmark_report_aggregates_only=true >"$work/bench.json"
python3 - "$work/bench.json" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
for r in runs:
    if r.get("aggregate_name") == "median":
        print("BufferedFile 0x241, 32 KB: %.1f MB/s (%d lines)" % (r["bytes_per_second"] / 1e6, r["lines"]))
PY

best=""
for _ in 1 2 3; do
  start=$(date +%s.%N)
  lines=$(wc -l <"$list")
  end=$(date +%s.%N)
  secs=$(python3 -c "print($end - $start)")
  best=$(python3 -c "b='$best'; print($secs if not b else min(float(b), $secs))")
done
python3 -c "print('wc -l: %.1f MB/s (%d lines)' % ($bytes / $best / 1e6, $lines))"
