#!/usr/bin/env bash
# Checks the Debian package in build/ (scripts/package.sh) as CI does: the menu entry and the
# AppStream data validate, lintian finds no error, and the programs run from the unpacked package
# with a fresh home, far from the build and source trees; both manual pages render.
set -euo pipefail
cd "$(dirname "$0")/.."
deb=$(realpath build/divuza_*.deb)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root="$work/root"
dpkg -x "$deb" "$root"
id=io.github.divuza.Divuza

step() { echo "== $*"; }
step "desktop-file-validate"
desktop-file-validate "$root/usr/share/applications/$id.desktop"
step "appstreamcli validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml"
step "lintian"
# Every tag is shown; only errors fail the check.
lintian --fail-on error --tag-display-limit 0 "$deb"

# The programs from the unpacked root: a fresh home, a temporary folder of their own (the app
# refuses to start from inside the temporary folder), and no way back to the build tree.
mkdir -p "$work/home" "$work/tmp"
export HOME="$work/home" TMPDIR="$work/tmp"
unset XDG_DATA_HOME XDG_CONFIG_HOME
cd "$work"
cli="$root/usr/bin/divuza-cli"
app="$root/usr/bin/divuza"
version=$(dpkg-deb -f "$deb" Version)
step "divuza-cli --version"
"$cli" --version | tee /dev/stderr | grep -q "^divuza-cli $version "
"$app" --version | tee /dev/stderr | grep -qx "divuza $version"
step "divuza-cli score 李明轩 --surname 李"
"$cli" score 李明轩 --surname 李 | tee "$work/score.txt"
grep -q "李明轩" "$work/score.txt"
test -f "$HOME/.local/share/divuza/data/newdata.dll"
step "divuza-cli card 李明轩 (the card module from the package's library folder)"
"$cli" card 李明轩 --surname 李 --out "$work/card.png"
test "$(head -c 8 "$work/card.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a
step "divuza (offscreen start)"
QT_QPA_PLATFORM=offscreen DIVUZA_QUIT_WHEN_SHOWN=1 timeout 120 "$app"
# Installed with its own menu entry, the app adds no second one to the user's menu.
test ! -e "$HOME/.local/share/applications/朗禾取名软件.desktop"
step "man -l"
for page in divuza divuza-cli; do
  MANWIDTH=100 man -l "$root/usr/share/man/man1/$page.1.gz" 2>"$work/man.err" >"$work/$page.txt"
  if [ -s "$work/man.err" ]; then
    cat "$work/man.err"
    exit 1
  fi
  grep -q "$page" "$work/$page.txt"
done
# Every command the installed program lists is in its page.
for cmd in $("$cli" --help | sed -n 's/^  \([a-z][a-z0-9-]*\).*/\1/p'); do
  grep -q "^ *$cmd\b" "$work/divuza-cli.txt" || { echo "divuza-cli.1 lacks the command $cmd"; exit 1; }
done
echo "package check passed: $(basename "$deb")"
