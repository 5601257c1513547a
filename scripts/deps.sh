#!/usr/bin/env bash
# Installs the Debian packages the build needs, once. As root it installs what is missing;
# as anyone else it prints the one line to run and stops.
#   scripts/deps.sh [LIST]   (default: packages.txt beside this script; fuzz-packages.txt for make fuzz)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
read -r -a wanted < "$here/${1:-packages.txt}"
missing=()
for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
line="apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Run as root:"
    echo "  $line"
    exit 1
fi
echo "Installing: ${missing[*]}"
apt-get update -q
DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
