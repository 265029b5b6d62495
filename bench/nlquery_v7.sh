#!/usr/bin/env bash
# nlquery on a Version7 index of a generated nodelist: the time of one
# lookup by address, one by name, and of --check over the whole index, with
# the peak resident memory of each, for 10,000 to 1,000,000 entries.
#
#   bench/nlquery_v7.sh [build directory] [sizes...]   (default: build 10000 100000 1000000)
#
# The lists come from the project's generator (build/bin/nlgen) and are
# compiled by `tarnix /V7 /F`; needs python3 and /usr/bin/time.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
build="$(cd "${1:-$root/build}" && pwd)"
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10000 100000 1000000)
runs=3

for p in tarnix nlsetup nlsetup.lng nlgen nlquery; do
  [ -e "$build/bin/$p" ] || { echo "no $build/bin/$p: build the project first" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export TARNIX_DRIVE_F="$work" COMSPEC=/bin/sh
nlquery="$build/bin/nlquery"

# Seconds of the fastest of $runs runs, and the peak memory (MiB) of one.
measure() {
  local best
  best=$(python3 - "$runs" "$@" <<'PY'
import subprocess, sys, time
runs, cmd = int(sys.argv[1]), sys.argv[2:]
best = None
for _ in range(runs):
    start = time.perf_counter()
    subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    best = min(best or 1e9, time.perf_counter() - start)
print("%.3f" % best)
PY
)
  /usr/bin/time -f %M -o "$work/peak" "$@" >/dev/null 2>&1 || true
  echo "$best $(python3 -c "print('%.1f' % ($(tail -n 1 "$work/peak") / 1024))")"
}

printf '%-9s %10s %11s %11s %11s %9s %9s\n' entries "index MB" "address s" "name s" "check s" "check MiB" "faults"
for n in "${sizes[@]}"; do
  rm -rf "$work"/*
  mkdir -p "$work"/{PROG,NL,TMP,IN,OLD,BBS,LOG}
  for p in tarnix nlsetup nlsetup.lng; do ln -s "$build/bin/$p" "$work/PROG/$p"; done
  "$build/bin/nlgen" nodelist -n "$n" --seed 7 --out-dir "$work/NL" 2>/dev/null
  cat >"$work/PROG/TARNIX.CFG" <<CFG
LSTPATH F:\\NL
INBOUND F:\\IN
OLDPATH F:\\OLD
BBSPATH F:\\BBS
TMPPATH F:\\TMP
LOGFILE F:\\LOG\\TARNIX.LOG
LOGLEVEL 2
SYSOPNDX YES
NODELIST 7 NODELIST
CFG
  "$work/PROG/nlsetup" -CONFIG </dev/null >/dev/null
  "$work/PROG/tarnix" /V7 /F >/dev/null
  # An address and a name from the middle of the index.
  read -r address name < <(python3 - "$work/NL" <<'PY'
import glob, sys
path = glob.glob(sys.argv[1] + "/NODELIST.[0-9]*")[0]
zone = net = 0
lines = open(path, encoding="latin-1").read().splitlines()
for line in lines[len(lines) // 2:]:
    f = line.split(",")
    if len(f) < 5 or line.startswith(";"):
        continue
    k = f[0].lower()
    if k in ("zone", "region", "host"):
        continue
    if k == "down":
        continue
    # Back up to the section line that gives the net.
    break
i = lines.index(line)
for back in range(i, -1, -1):
    g = lines[back].split(",")
    if g[0].lower() in ("host", "region") and net == 0:
        net = int(g[1])
    if g[0].lower() == "zone":
        zone = int(g[1])
        if net == 0:
            net = zone
        break
print("%d:%d/%s %s" % (zone, net, f[1], f[4].replace("_", " ").replace(" ", "_")))
PY
)
  name="${name//_/ }"
  "$nlquery" -d "$work/NL" "$address" >/dev/null || { echo "$address not found" >&2; exit 1; }
  size=$(du -cb "$work"/NL/NODEX.* "$work"/NL/SYSOP.NDX | tail -n 1 | cut -f1)
  read -r a _ < <(measure "$nlquery" -d "$work/NL" "$address")
  read -r s _ < <(measure "$nlquery" -d "$work/NL" "$name")
  read -r c peak < <(measure "$nlquery" --check -d "$work/NL")
  faults=$("$nlquery" --check -d "$work/NL" | grep -c '  fault: ' || true)
  python3 -c "print('%-9d %10.1f %11s %11s %11s %9s %9s' % ($n, $size / 1e6, '$a', '$s', '$c', '$peak', '$faults'))"
done
