#!/bin/sh
# Builds the fuzz targets (clang's libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs each for a given time,
# one after the other, at low priority.
#   scripts/fuzz.sh [seconds per target=600] [target...]
# Targets: text_decoder customer_file record_split recipient_list
#          settings_file product_files vcard_reader (default: all).
# Each target's corpus grows in build-fuzz/corpus/<target>/, seeded from
# fuzz/corpus/<target>/. A crash or a broken promise stops that target and
# leaves its input in build-fuzz/crashes/<target>/; fix the fault and keep the
# input in fuzz/regressions/<target>/, where the normal tests run it
# (tst_fuzz_inputs). Extra CMake options: KTX_FUZZ_CMAKE_ARGS, e.g.
# -DCMAKE_CXX_COMPILER_LAUNCHER=ccache. Installs Debian's clang when missing.
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-600}
[ $# -gt 0 ] && shift
targets=${*:-text_decoder customer_file record_split recipient_list settings_file product_files vcard_reader}
dir=build-fuzz

# clang, and libFuzzer with the sanitizers' runtimes.
scripts/install-deps.sh clang libclang-rt-dev
# shellcheck disable=SC2086
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKTX_BUILD_FUZZ=ON -DKTX_BUILD_TESTS=OFF -DKTX_BUILD_BENCH=OFF ${KTX_FUZZ_CMAKE_ARGS:-} >/dev/null
for t in $targets; do
    nice -n 10 cmake --build "$dir" --target "fuzz_$t"
done

failed=""
for t in $targets; do
    mkdir -p "$dir/corpus/$t" "$dir/crashes/$t"
    log="$dir/fuzz_$t.log"
    echo "== $t: $seconds s (log: $log)"
    if nice -n 10 "$dir/fuzz/fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 -timeout=60 \
        -rss_limit_mb=2048 -artifact_prefix="$dir/crashes/$t/" "$dir/corpus/$t" "fuzz/corpus/$t" \
        >"$log" 2>&1; then
        :
    else
        failed="$failed $t"
        grep -E "ERROR|broken promise|SUMMARY|Test unit written" "$log" || true
    fi
    grep -E "^(Done|stat::number_of_executed_units|stat::average_exec_per_sec|stat::new_units_added|stat::peak_rss_mb)" "$log" || true
    echo "corpus: $(ls "$dir/corpus/$t" | wc -l) inputs"
done

if [ -n "$failed" ]; then
    echo "FAILED:$failed"
    exit 1
fi
echo "all targets ran without a fault"
