#!/usr/bin/env bash
# Plays the whole-trip script drawn (offscreen when there is no display), with a fresh store and
# the ads offline, and writes a screenshot at each "# shot: NAME" line of the script, the log
# and the peak memory into OUTDIR. Run from the project's root after `make build`:
#   scripts/play-trip.sh [OUTDIR] [SCRIPT]
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
bin="$root/build/app/lintas"
[ -x "$bin" ] || { echo "play-trip: no $bin (run make build first)"; exit 2; }
out=${1:-$(mktemp -d /tmp/play-trip.XXXX)}; mkdir -p "$out"
script=${2:-$root/tests/data/trips/city1-to-city2.lintas}
sed -E 's/^# shot: ([A-Za-z0-9_-]+)$/screenshot \1.jpg/' "$script" >"$out/script.lintas"
user=$(mktemp -d)
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
( cd "$out" && LINTAS_USER_DIR=$user /usr/bin/time -v "$bin" --scene Menu --ads-offline --script script.lintas ) \
    >"$out/output.txt" 2>"$out/stderr.txt"
code=$?
rm -rf "$user"
rss=$(sed -n 's/.*Maximum resident set size (kbytes): \([0-9]*\).*/\1/p' "$out/stderr.txt")
echo "exit code: $code (0 ok, 2 error, 3 expectation)"
[ -n "$rss" ] && echo "peak resident size: $((rss/1024)) MB"
echo "log: $(grep -c '^warning:' "$out/output.txt") warnings, $(grep -c '^error:' "$out/output.txt") errors"
echo "pictures: $(ls "$out"/*.jpg 2>/dev/null | tr '\n' ' ')"
exit $code
