#!/bin/sh
# Installs what building, running and testing need, from Debian's packages.
# Only packages that are missing are installed; run as root (or via sudo).
#   scripts/install-deps.sh [further packages...]
set -eu

# qt6-translations-l10n: Qt's own texts (Yes/No/Cancel...) in German.
# cups-*, printer-driver-cups-pdf: the printing test runs a print service of
# its own (its own configuration and socket) with a PDF printer; lintian
# checks the Debian package.
PACKAGES="build-essential cmake ninja-build pkg-config
qt6-base-dev qt6-base-dev-tools libqt6svg6 qt6-gtk-platformtheme qt6-translations-l10n
libcurl4-openssl-dev libicu-dev ca-certificates openssl
adwaita-icon-theme fonts-dejavu-core fonts-liberation2
python3 python3-aiosmtpd python3-vobject radicale
xvfb xauth poppler-utils
xdg-utils desktop-file-utils appstream dpkg-dev file
cups-daemon cups-client cups-filters printer-driver-cups-pdf lintian $*"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -n "$missing" ]; then
    echo "Installing:$missing"
    SUDO=""
    if [ "$(id -u)" != 0 ]; then SUDO=sudo; fi
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
fi
