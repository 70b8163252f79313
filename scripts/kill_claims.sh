#!/usr/bin/env bash
# The long form of the claim kill test: TRIALS (default 200) random SIGKILLs of a game
# taking daily rewards, and as many of one buying spins, each followed by a check that
# the save file grants neither twice nor loses a claim. Needs a built tree (BUILD_DIR,
# default build).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
ZUMBORA_KILL_TRIALS=${TRIALS:-200} SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    "$BUILD_DIR/tests/zumbora_tests" --gtest_filter='ClaimKillTest.*'
