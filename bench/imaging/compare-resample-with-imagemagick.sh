#!/usr/bin/env bash
# Resampling 4000 x 3000 -> 50 % with Lanczos3, side by side with ImageMagick's
# "-filter Lanczos -resize 50%" on the same picture and one thread each (the resample runs on one
# thread; ImageMagick is held to one with -limit thread 1). Each figure is the best of RUNS runs;
# ImageMagick's is its read-and-resize time minus its read-only time, so that only the resize counts.
#
# Usage: bench/imaging/compare-resample-with-imagemagick.sh [build folder]   (RUNS=5 by default)
set -euo pipefail

build=${1:-build}
runs=${RUNS:-5}
bench="$build/bench_imaging"
[[ -x "$bench" ]] || { echo "build the benchmark first: cmake --build $build --target bench_imaging" >&2; exit 1; }
command -v convert >/dev/null || { echo "ImageMagick's convert is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
convert -size 4000x3000 xc: +noise Random -depth 8 "$work/picture.ppm"
convert "$work/picture.ppm" "$work/picture.mpc"   # ImageMagick's own cache: the cheapest to read

# The best wall time in milliseconds of running the command RUNS times.
best_ms() {
    local best=""
    for ((i = 0; i < runs; i++)); do
        local start end ms
        start=$(date +%s%N)
        "$@" >/dev/null
        end=$(date +%s%N)
        ms=$(( (end - start) / 1000000 ))
        [[ -z "$best" || $ms -lt $best ]] && best=$ms
    done
    echo "$best"
}

magick_read=$(best_ms convert -limit thread 1 "$work/picture.mpc" null:)
magick_total=$(best_ms convert -limit thread 1 "$work/picture.mpc" -filter Lanczos -resize 50% null:)
magick=$(( magick_total - magick_read ))

ours=$(PLOVANE_BENCH_PICTURE="$work/picture.ppm" "$bench" --benchmark_filter='BM_ResampleLanczos3Half$' \
           --benchmark_repetitions="$runs" --benchmark_format=json 2>/dev/null |
       python3 -c 'import json, sys
runs = [b["real_time"] for b in json.load(sys.stdin)["benchmarks"] if b.get("run_type") == "iteration"]
print(round(min(runs)))')

echo "picture: 4000 x 3000, one thread, best of $runs"
echo "Plovane Resample (Lanczos3, 50 %):          ${ours} ms"
echo "ImageMagick -filter Lanczos -resize 50%:    ${magick} ms  (read+resize ${magick_total} ms - read ${magick_read} ms)"
python3 -c "print(f'ratio Plovane / ImageMagick:                 {$ours / max($magick, 1):.2f} (limit 1.50)')"
