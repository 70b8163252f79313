#!/usr/bin/env bash
# Sets up, builds and runs every test. ctest's summary is the last line.
#   --sanitize (or CI set): also builds with clang's AddressSanitizer and
#   UndefinedBehaviorSanitizer (and the fuzz targets) into build-asan/ and runs the
#   whole suite there, each fuzz target a few seconds over its seeds;
#   any report (a leak too) failing it.
#   --arm64 (or CI set): also builds for aarch64 and runs the suite under qemu (scripts/arm64.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
sanitize=${CI:+yes}
arm64=${CI:+yes}
for a in "$@"; do
  case "$a" in
    --sanitize) sanitize=yes ;;
    --arm64) arm64=yes ;;
  esac
done
bash scripts/build.sh
(cd "${BUILD_DIR:-build}" &&
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ctest --output-on-failure --parallel "$(nproc)" --timeout 600)
# The phones' CPU: the arm64 build, its suite under qemu and the cross-CPU replay (scripts/arm64.sh).
if [ -n "$arm64" ]; then
  bash scripts/arm64.sh
fi
if [ -n "$sanitize" ]; then
  BUILD_DIR=build-asan bash scripts/build.sh -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DZUMBORA_FUZZ=ON -DZUMBORA_BUILD_BENCH=OFF
  cd build-asan
  export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
  export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=0:strict_string_checks=1
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  export LSAN_OPTIONS=suppressions=$PWD/../tests/lsan.supp:print_suppressions=0
  ctest --output-on-failure --parallel "$(nproc)" --timeout 900
fi
