#!/bin/sh
# Runs a test program under a temporary folder of its own and fails when the
# program leaves anything in it, its death tests' children included.
#   leaves_nothing_behind.sh <program> <gtest filter>
set -u
folder=$(mktemp -d)
TMPDIR=$folder "$1" --gtest_filter="$2"
status=$?
left=$(ls -A "$folder")
rm -rf "$folder"
if [ $status -ne 0 ]; then
  exit $status
fi
if [ -n "$left" ]; then
  echo "left in the temporary folder: $left" >&2
  exit 1
fi
