#!/usr/bin/env bash
# Installs the Debian packages the build, the app and the tests need. Idempotent:
# apt-get update runs only when something is missing.
set -euo pipefail
PKGS=(
  build-essential cmake pkg-config git
  qt6-base-dev libgl-dev qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev sqlite3 zlib1g-dev libxlsxwriter-dev
  libcurl4-openssl-dev libcpp-httplib-dev
  fonts-noto-cjk xvfb xauth imagemagick
  python3
  tzdata
  clang-14 libclang-rt-14-dev
  librsvg2-bin
  desktop-file-utils appstream lintian man-db
)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
