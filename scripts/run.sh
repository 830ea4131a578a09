#!/bin/sh
# Installs what is missing, builds and starts the program. Arguments are
# passed on to it (e.g. --user-dir DIR --common-dir DIR).
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build
exec build/src/ktxclient "$@"
