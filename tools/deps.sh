#!/usr/bin/env bash
# The Debian and Ubuntu packages mirtel needs, in one place; installs those
# that are missing (through sudo unless run as root).
#   tools/deps.sh            what building and running mirtel needs (tools/start.sh)
#   tools/deps.sh --tests    that and what the tests and benchmarks use (tools/test.sh)
#   tools/deps.sh --list     every package, one a line
set -euo pipefail
build=(cmake g++ binutils make pkg-config zlib1g-dev libsdl2-dev libchafa-dev)
tests=(clang libgtest-dev libbenchmark-dev python3-dbfread xterm xvfb libgl1-mesa-dri imagemagick
       xdotool tmux bindfs fuse3)
packages=("${build[@]}")
case "${1:-}" in
  --list) printf '%s\n' "${build[@]}" "${tests[@]}"; exit 0 ;;
  --tests) packages+=("${tests[@]}") ;;
  "") ;;
  *) echo "usage: tools/deps.sh [--tests | --list]" >&2; exit 2 ;;
esac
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
