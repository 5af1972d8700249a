#!/usr/bin/env bash
# Runs the README's two commands on a fresh clone of this commit, as a
# newcomer would, and checks what they end in: the file manager on the
# screen of the first, every test passed for the second. Pass a directory to
# keep the clone there (default: a new temporary one).
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
work="${1:-$(mktemp -d)}"
git clone -q "$src" "$work/clone"
cd "$work/clone"
mkdir -p "$work/data"
# The first command, headless so that the screen can be read back.
tools/start.sh --data "$work/data" --display none --screen-text "$work/screen.txt" >"$work/start.log" 2>&1
grep -q 'PATH C:\\MIRTEL\\\*\.\*' "$work/screen.txt" || { echo "check_readme: no file manager after tools/start.sh"; cat "$work/screen.txt"; exit 1; }
echo "check_readme: tools/start.sh ends in the file manager"
tools/test.sh >"$work/test.log" 2>&1 || { tail -30 "$work/test.log"; exit 1; }
tail -3 "$work/test.log"
echo "check_readme: both commands work from a fresh clone"
