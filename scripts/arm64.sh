#!/usr/bin/env bash
# Builds the game and its tests for 64-bit ARM Linux (the phones' CPU) with Debian's cross
# toolchain, runs the whole suite under qemu, and checks that recorded runs replay the same
# on both CPUs (scripts/cross-cpu.sh). Idempotent: installs only what is missing.
# Usage: scripts/arm64.sh [--no-tests] [--no-replay] [FIRST_LEVEL LAST_LEVEL]
set -euo pipefail
cd "$(dirname "$0")/.."
run_tests=1 run_replay=1
while [ $# -gt 0 ]; do
    case "$1" in
        --no-tests) run_tests=0; shift ;;
        --no-replay) run_replay=0; shift ;;
        *) break ;;
    esac
done

# The host build (for the replay's other side) and its packages.
bash scripts/setup.sh

# The arm64 twins of setup.sh's libraries. JACK is named because SDL_mixer's fluidsynth
# otherwise asks for a JACK that clashes with the host's.
ARM_PACKAGES=(
  crossbuild-essential-arm64 qemu-user
  libsdl2-dev:arm64 libsdl2-image-dev:arm64 libsdl2-ttf-dev:arm64 libsdl2-mixer-dev:arm64
  libbox2d-dev:arm64 libpugixml-dev:arm64 libsqlite3-dev:arm64 libcurl4-openssl-dev:arm64
  libgtest-dev:arm64 libgmock-dev:arm64 libbenchmark-dev:arm64 libcpp-httplib-dev:arm64
  libjack-dev:arm64 libjack0:arm64
)
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
export DEBIAN_FRONTEND=noninteractive
APT=(-o DPkg::Lock::Timeout=600)
updated=0
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    echo "arm64: adding the arm64 architecture"
    $SUDO dpkg --add-architecture arm64
    $SUDO apt-get "${APT[@]}" update -q
    updated=1
fi
missing=()
for p in "${ARM_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "arm64: installing ${missing[*]}"
    [ $updated = 1 ] || $SUDO apt-get "${APT[@]}" update -q
    $SUDO apt-get "${APT[@]}" install -y -q --no-install-recommends "${missing[@]}"
else
    echo "arm64: all packages present"
fi

ARM_BUILD=${ARM_BUILD_DIR:-build-arm64}
start=$(date +%s)
cmake -S . -B "$ARM_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/aarch64-linux-gnu.cmake" -DZUMBORA_BUILD_BENCH=OFF
cmake --build "$ARM_BUILD" --parallel "$(nproc)"
echo "arm64: built in $(( $(date +%s) - start )) s"

if [ $run_tests = 1 ]; then
    start=$(date +%s)
    (cd "$ARM_BUILD" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        ctest --output-on-failure --parallel "$(nproc)" --timeout 1200)
    echo "arm64: suite under qemu in $(( $(date +%s) - start )) s"
fi

if [ $run_replay = 1 ]; then
    cmake --build "${BUILD_DIR:-build}" --parallel "$(nproc)"
    bash scripts/cross-cpu.sh "${1:-1}" "${2:-24}"
fi
