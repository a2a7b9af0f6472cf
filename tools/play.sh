#!/usr/bin/env bash
# Installs what the game needs (Debian 12, as root), builds it and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/setup.sh
install_packages "${GAME_PACKAGES[@]}"
cmake -S . -B build-game -DCMAKE_BUILD_TYPE=Release -DVB_TESTS=OFF -DVB_BENCH=OFF -DVB_TOOLS=OFF
cmake --build build-game -j"$(nproc)"
# Started here, the game finds its pictures in ./pictures.
exec ./build-game/vellimor-bridge
