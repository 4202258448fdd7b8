#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
    libpugixml-dev libexpat1-dev nlohmann-json3-dev libfast-float-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libxml2-utils fonts-dejavu-core qt6-translations-l10n
    help2man desktop-file-utils appstream poppler-utils
)
case "${1:-}" in
    --gui) # for trying the program without a display, and photographing it for the guide
        packages+=(xvfb xauth xdotool x11-apps imagemagick) ;;
    --test) # for the test builds with another compiler
        packages+=(clang) ;;
    --package) # for building and checking the Debian package
        packages+=(dpkg-dev file lintian) ;;
esac

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q || true
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
