#!/bin/sh
# Installs what is missing, builds and runs every test; then builds and runs
# them once more with AddressSanitizer and UndefinedBehaviorSanitizer.
# The benchmarks and picture programs are no tests: this build leaves them
# out (scripts/build.sh build -DKTX_BUILD_BENCH=ON builds them).
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
# Most tests wait on sockets, timers and child processes rather than compute:
# in the normal build twice as many run side by side as there are cores. The
# sanitizer build's tests compute several times more and keep one a core.
test_jobs=$((jobs * 2))

scripts/build.sh build -DKTX_BUILD_BENCH=OFF
(cd build && ctest --output-on-failure -j "$test_jobs")

scripts/build.sh build-asan -DKTX_SANITIZE=ON -DKTX_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
(cd build-asan && ctest --output-on-failure -j "$jobs")
echo "All tests passed (normal and sanitizer builds)."
