#!/usr/bin/env bash
# Sets up, builds and runs every test: the full build with all tests, then the core tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, then a short run of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
JOBS=$(nproc)

./scripts/check-core-no-qt.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$JOBS"
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$JOBS")
# Damaged materials database files through the opening and copying path (Qt SQL): a short run.
build/bin/materials_db_fuzz "$PWD" 2000 1
# A sweep as a Slurm job array on a single-node cluster started for the test (needs root).
./scripts/slurm-test.sh build/bin/quellon-cli

# Core under sanitizers, with clang so that the fuzz targets build in the same tree.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DQUELLON_CORE_ONLY=ON -DQUELLON_SANITIZE=ON -DQUELLON_FUZZ=ON -DQUELLON_BENCH=OFF >/dev/null
cmake --build build-asan -j "$JOBS"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure)

# Fuzz targets: a short, seeded run over the committed corpus.
for f in build-asan/bin/fuzz_*; do
  [ -x "$f" ] || continue
  name=$(basename "$f")
  corpus="fuzz/corpus/${name#fuzz_}"
  mkdir -p "build-asan/corpus-$name"
  echo "fuzzing $name"
  "$f" -seed=1 -max_total_time=20 -rss_limit_mb=2048 "build-asan/corpus-$name" "$corpus" 2>&1 | tail -n 3
done
echo "All tests passed."
