#!/usr/bin/env bash
# Builds a release and writes the Debian package dist/diridez_<version>_<arch>.deb, then shows
# what lintian says about it. Install it with: sudo apt install ./dist/diridez_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --package
export CCACHE_BASEDIR="$PWD"

# Debian's hardening flags, all of them, as a Debian build would use them (CMake reads no
# CPPFLAGS, so they join the compiler flags).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
        -DDIRIDEZ_TESTS=OFF -DDIRIDEZ_BENCH=OFF >/dev/null
cmake --build build-package -j "$(nproc 2>/dev/null || echo 2)"
(cd build-package && cpack -G DEB >/dev/null)

mkdir -p dist
rm -f dist/diridez_*.deb
mv build-package/diridez_*.deb dist/
deb=$(ls dist/diridez_*.deb)
echo "Wrote $deb ($(du -h "$deb" | cut -f1))"
# Errors fail the script; warnings are shown.
lintian --fail-on error --info "$deb"
