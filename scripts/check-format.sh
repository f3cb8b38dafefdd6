#!/bin/sh
# Checks that every C++ file of the tree is laid out as .clang-format says; names the files that are not.
set -eu
cd "$(dirname "$0")/.."
files=$(git ls-files -co --exclude-standard -- '*.cpp' '*.h' | grep -v '^third_party/' || true)
[ -n "$files" ] || { echo "check-format: no C++ files found" >&2; exit 1; }
bad=$(echo "$files" | xargs clang-format --dry-run 2>&1 | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning:.*/\1/p' | sort -u)
if [ -n "$bad" ]; then
  echo "Not laid out as .clang-format says (run: clang-format -i FILE):"
  echo "$bad"
  exit 1
fi
echo "check-format: $(echo "$files" | wc -l) files laid out as .clang-format says"
