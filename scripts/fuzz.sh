#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (ASan and UBSan on) into build-fuzz/, makes
# their seed corpora from the world build's own files, and runs each target for FUZZ_SECONDS
# (default 60). Prints each target's executions; exits non-zero when a target finds a crash,
# a leak or a hang, with the input that did it in build-fuzz/findings/<target>/.
#   scripts/fuzz.sh [BUILD_DIR] [TARGET...]     (BUILD_DIR holds the world: data/)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-build}" && pwd); shift || true
seconds=${FUZZ_SECONDS:-60}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
fb="$root/build-fuzz"
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(scene material roadmap wav mp3 mesh script picture)

if [ ! -f "$fb/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$fb" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DLINTAS_FUZZ=ON -DLINTAS_TESTS=OFF -DLINTAS_BENCH=OFF
fi
cmake --build "$fb" -j "$jobs" --target $(printf '%s_fuzz ' "${targets[@]}")

# Seeds: files the game really reads, up to the 1 MB an input may reach.
seeds="$fb/seeds"; rm -rf "$seeds"; mkdir -p "$seeds"
data="$build/data"
pick() {  # pick TARGET FIND-ARGS...: copies the matching files under 1 MB into the target's seeds
    local t=$1; shift
    mkdir -p "$seeds/$t"
    local files
    mapfile -d '' files < <(find "$@" -type f -size -1024k -print0 2>/dev/null)
    for f in "${files[@]:0:64}"; do cp "$f" "$seeds/$t/$(echo "$f" | md5sum | cut -c1-12)"; done
}
pick scene "$data/scenes" "$data/resources" -name '*.json'
pick material "$data/resources" -name '*.material'
pick roadmap "$root/content/roads" -name '*.xml'
pick wav "$data/resources/Sounds" -name '*.wav'
pick mesh "$data/resources" -name '*.mesh' -size -64k
# Pictures: the game's own PNG and JPEG textures and screenshots, small ones first.
pick picture "$data/resources" "$root/docs/screenshots" '(' -name '*.png' -o -name '*.jpg' ')' -size -256k
mkdir -p "$seeds/mp3"
for w in Click Beep Horn; do
    [ -f "$data/resources/Sounds/$w.wav" ] && lame --quiet "$data/resources/Sounds/$w.wav" "$seeds/mp3/$w.mp3" || true
done
mkdir -p "$seeds/script"
# The fenced examples of the automation guide, one seed each.
awk -v dir="$seeds/script" '/^```/ { if (inb) { inb = 0; n++ } else inb = 1; next } inb { print > (dir "/example-" n) }' \
    "$root/docs/automation.md"

status=0
summary=()
for t in "${targets[@]}"; do
    corpus="$fb/corpus/$t"; findings="$fb/findings/$t"
    mkdir -p "$corpus" "$findings"
    log="$fb/findings/$t.log"
    echo "== ${t}_fuzz for ${seconds} s"
    set +e
    ( cd "$findings" && ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 \
        SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null \
        "$fb/fuzz/${t}_fuzz" -max_total_time="$seconds" -max_len=1048576 -timeout=25 \
        -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$findings/" \
        "$corpus" "$seeds/$t" ) >"$log" 2>&1
    code=$?
    set -e
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    if [ $code -ne 0 ]; then
        status=1
        summary+=("$t: FAILED after ${runs:-?} executions (exit $code); see $log and $findings/")
        grep -E 'ERROR: |SUMMARY: |runtime error' "$log" | head -n 5 || true
    else
        summary+=("$t: ${runs:-?} executions, nothing found")
    fi
done
echo "---- fuzz summary (${seconds} s each) ----"
printf '%s\n' "${summary[@]}"
exit $status
