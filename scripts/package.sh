#!/usr/bin/env bash
# Sets up what is missing, builds, and makes the Debian package build/divuza_<version>_<arch>.deb
# (install it with: sudo apt install ./build/divuza_*.deb). An existing build/ is reused.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh
rm -f build/divuza_*.deb
(cd build && cpack -G DEB)
ls build/divuza_*.deb
