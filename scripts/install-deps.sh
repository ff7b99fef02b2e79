#!/usr/bin/env bash
# Installs every Debian package the game builds, runs and tests with.
# Idempotent: does nothing when everything is present. With --clang it
# installs instead clang with its fuzzing and sanitizer runtimes and the
# symbolizer (the clang and fuzz presets), which `make test` does not need.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git
  libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core
  libepoxy-dev libgl1-mesa-dri libegl1 libgles2 mesa-utils
  libbullet-dev libglm-dev nlohmann-json3-dev libcurl4-openssl-dev
  libpng-dev libfmt-dev librecast-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdg-utils python3
)
if [ "${1:-}" = "--clang" ]; then
  PACKAGES=(clang libclang-rt-14-dev llvm)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
