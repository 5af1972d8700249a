#!/usr/bin/env bash
# The Debian and Ubuntu packages that building and testing mirtel need, in
# one list; installs those that are missing (through sudo unless run as
# root). `tools/deps.sh --list` prints the list.
set -euo pipefail
packages=(cmake g++ clang make libgtest-dev libbenchmark-dev zlib1g-dev libsdl2-dev python3-dbfread bindfs fuse3)
if [ "${1:-}" = "--list" ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi
if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "deps.sh: not a Debian or Ubuntu system; make sure these are installed: ${packages[*]}" >&2
  exit 0 # the build says what it misses
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ "${#missing[@]}" -eq 0 ] && exit 0
if ! command -v apt-get >/dev/null 2>&1; then
  echo "deps.sh: no apt-get here; install these packages by hand: ${missing[*]}" >&2
  exit 1
fi
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "deps.sh: these packages are missing and installing them needs root: ${missing[*]}" >&2
    exit 1
  fi
  as_root=(sudo)
fi
echo "deps.sh: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update
"${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
