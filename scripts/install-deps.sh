#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building, running and testing Sternpendel need.
# Only missing packages are installed; the package lists are refreshed once, and only then.
set -euo pipefail

packages=(
  build-essential make cmake pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
  libbenchmark-dev
  emscripten
  fonts-liberation fontconfig qt6-translations-l10n
  xvfb openbox imagemagick xclip strace python3-pytest python3-xlib
  clang-format clang-tidy
  python3 desktop-file-utils appstream dpkg-dev dpkg-repack file
  chromium chromium-driver python3-selenium python3-pil
  webkit2gtk-driver firefox-esr python3-fonttools
)
# npm comes with Node.js where that is installed from elsewhere; Debian's own otherwise.
command -v npm >/dev/null 2>&1 || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  if [ "$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null)" != installed ]; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing missing Debian packages: ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then
    sudo=()
  elif command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
  else
    echo "These packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update
"${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The browser tests' npm packages, exactly as the lock file pins them; no install scripts run
# (puppeteer would fetch a browser of its own: the tests use Debian's).
here=$(cd "$(dirname "$0")/.." && pwd)
stamp=$here/node_modules/.installed-from-lock
if ! cmp -s "$here/package-lock.json" "$stamp" 2>/dev/null; then
  (cd "$here" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
  cp "$here/package-lock.json" "$stamp"
fi
