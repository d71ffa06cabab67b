#!/usr/bin/env bash
# Usage: run_fuzz.sh <build folder of fuzz/d3dxfiles> <seconds per target>
# Makes the seed corpora on first use, then runs every target; fails on any finding.
set -euo pipefail
dir=$1
seconds=$2
corpus=$dir/corpus
[ -d "$corpus/xfile" ] || "$dir/d3dxfiles_fuzz_seeds" "$corpus"
for t in xfile bmp png jpeg tga dds pnm; do
    mkdir -p "$corpus/$t" "$dir/findings/$t"
    echo "== fuzz_$t for ${seconds}s"
    "$dir/fuzz_$t" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$dir/findings/$t/" "$corpus/$t" 2>&1 | grep -E "^(stat::number_of_executed_units|stat::new_units_added|==[0-9]+==ERROR|SUMMARY)" || true
    if ls "$dir/findings/$t"/* >/dev/null 2>&1; then
        echo "fuzz_$t found a failing input in $dir/findings/$t"
        exit 1
    fi
done
