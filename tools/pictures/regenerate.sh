#!/usr/bin/env bash
# Redraws pictures/*.png and the icons under data/icons/ (Debian 12, as root:
# installs the two Python packages the drawing needs when they are missing).
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/setup.sh
install_packages python3-cairo python3-pil
/usr/bin/python3 tools/pictures/draw_pictures.py
