#!/usr/bin/env bash
# Sets up what is missing, builds, and starts the desktop app.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat <<'TXT'
No graphical display here (DISPLAY is not set), so the desktop app cannot open its window.
The command-line front works without one, for example:
  build/src/cli/divuza-cli --help
  build/src/cli/divuza-cli paths
To see the window anyway: xvfb-run -a build/src/ui/divuza
TXT
  exit 1
fi
exec build/src/ui/divuza
