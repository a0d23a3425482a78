#!/usr/bin/env bash
# Fails when a file of the core includes a Qt header. Only folders that exist are searched, and
# grep's status must be exactly 1 ("no match"): 0 is a Qt include, 2 a grep that could not run.
set -u
cd "$(dirname "$0")/.."
dirs=()
for d in src/util src/model src/signal src/network src/plot src/report src/calc src/batch src/measure; do
  [ -d "$d" ] && dirs+=("$d")
done
if [ ${#dirs[@]} -eq 0 ]; then
  echo "core check: no core folder found" >&2
  exit 1
fi
grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]Q' "${dirs[@]}"
status=$?
case $status in
  1) exit 0 ;;
  0) echo "Qt include in the core" >&2; exit 1 ;;
  *) echo "core check: grep failed with status $status" >&2; exit 1 ;;
esac
