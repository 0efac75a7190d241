#!/usr/bin/env bash
# Builds Unifreq and writes pictures of its window in both interface languages to screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target unifreq_screenshots
QT_QPA_PLATFORM=offscreen build/bin/unifreq_screenshots "${1:-screenshots}"
ls "${1:-screenshots}"
