#!/usr/bin/env bash
# check_layers.sh over a small tree with one crossing of each kind beside allowed uses of each
# kind: it reports exactly the crossings (expected.txt) and fails.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
actual=$(bash "$here/check_layers.sh" "$here/layers_fixture/src" 2>/dev/null)
status=$?
if [[ $status -ne 1 ]]; then
  echo "expected the check to fail (1), it ended with $status" >&2
  exit 1
fi
if ! diff <(sort "$here/layers_fixture/expected.txt") <(echo "$actual" | sort); then
  echo "the reported crossings differ from expected.txt (< expected, > reported)" >&2
  exit 1
fi
echo "All $(wc -l <"$here/layers_fixture/expected.txt") crossings of the fixture reported, nothing more."
