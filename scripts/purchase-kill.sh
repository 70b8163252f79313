#!/usr/bin/env bash
# The long form of the purchase kill test: KILLS (default 200) SIGKILLs at random
# moments around purchases, each followed by a restart that must grant every
# completed purchase exactly once. Prints the figures.
set -euo pipefail
cd "$(dirname "$0")/.."
ZUMBORA_PURCHASE_KILLS=${KILLS:-200} SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    build/tests/zumbora_tests --gtest_filter='PurchaseKillTest.*' | grep -E 'purchase kills|OK|FAILED|Failure|failure'
