#!/usr/bin/env bash
# Installs every Debian package the project needs that is not there yet,
# and the pinned npm packages of the browser tests. Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  g++ cmake ninja-build pkg-config
  libboost-dev libcli11-dev libxapian-dev xapian-tools libsodium-dev
  libgtest-dev libgmock-dev libbenchmark-dev libzip-dev libexpat1-dev
  libsqlite3-dev groonga-bin libgroonga-dev
  wrk nginx-light chromium fonts-noto-cjk poppler-utils curl ca-certificates
)

# Node.js runs the browser tests and the catalogue script test; the machine's own
# installation is used when there is one.
command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}" >&2
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Browser tests: playwright-core from the lock file, driving the machine's chromium.
if [ -f tests/browser/package-lock.json ] && [ ! -d tests/browser/node_modules/playwright-core ]; then
  (cd tests/browser && npm ci --no-audit --no-fund --silent)
fi
