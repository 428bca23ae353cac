#!/usr/bin/env bash
# scripts/install-deps against stand-ins for dpkg, apt-get and npm, in a copy of the tree: the
# plain call (scripts/run's) installs only what running needs and never reaches npm; --test
# (scripts/test's) also installs node and npm and runs npm ci for the MCP SDK.
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A tree with the script and the MCP client's lock file, and a PATH of the few tools it uses,
# where every Debian package counts as installed unless it is named in $work/absent.
setup() {
  rm -rf "$work/tree" "$work/bin" "$work/calls"
  mkdir -p "$work/tree/scripts" "$work/tree/tests/e2e/mcp_client" "$work/bin"
  cp "$source_dir/scripts/install-deps" "$work/tree/scripts/"
  cp "$source_dir/tests/e2e/mcp_client/package-lock.json" "$work/tree/tests/e2e/mcp_client/"
  : >"$work/calls"
  : >"$work/absent"
  for tool in bash env grep cmp cp id dirname cat mkdir; do
    ln -s "$(command -v "$tool")" "$work/bin/$tool"
  done
  cat >"$work/bin/dpkg-query" <<STUB
#!/bin/bash
if grep -qx -- "\${@: -1}" "$work/absent"; then exit 1; fi
printf 'install ok installed'
STUB
  for tool in apt-get sudo; do
    printf '#!/bin/bash\necho "%s $*" >>"%s"\n' "$tool" "$work/calls" >"$work/bin/$tool"
  done
  printf '#!/bin/bash\necho "npm $*" >>"%s"\nmkdir -p node_modules\n' "$work/calls" >"$work/bin/npm"
  printf '#!/bin/bash\nexit 0\n' >"$work/bin/node"
  chmod +x "$work/bin"/*
}

run() { # arguments of install-deps; fails the case when it exits non-zero
  if ! PATH="$work/bin" "$work/tree/scripts/install-deps" "$@" >"$work/out" 2>&1; then
    echo "FAIL: install-deps $* exited non-zero:"; cat "$work/out"; failures=$((failures + 1))
  fi
}

expect() { # description, then a grep pattern that must (or, after "!", must not) match the calls
  local what=$1 negate=false pattern=$2
  if [ "$pattern" = "!" ]; then negate=true; pattern=$3; fi
  if grep -q -- "$pattern" "$work/calls"; then found=true; else found=false; fi
  if [ "$found" = "$negate" ]; then
    echo "FAIL: $what"; sed 's/^/  call: /' "$work/calls"; failures=$((failures + 1))
  else
    echo "PASS: $what"
  fi
}

setup
run
expect "all there: running needs no npm" ! "npm"
expect "all there: nothing to install" ! "apt-get install"

setup
rm "$work/bin/npm" "$work/bin/node"
run
expect "no node or npm: running installs neither" ! "apt-get"

setup
printf 'qt6-base-dev\nlcov\n' >"$work/absent"
rm "$work/bin/npm" "$work/bin/node"
run
expect "a run package missing: it is installed" "apt-get install .*qt6-base-dev"
expect "a run package missing: node and npm stay out" ! "apt-get install .*npm"
expect "a run package missing: lcov stays out" ! "apt-get install .*lcov"

setup
run --test
expect "--test: npm ci for the MCP SDK" "npm ci"
echo clang >"$work/absent"
: >"$work/calls"
run --test
expect "--test: clang for the fuzz build" "apt-get install .*clang"
echo lcov >"$work/absent"
: >"$work/calls"
run --test
expect "--test: lcov for the coverage report" "apt-get install .*lcov"
expect "--test again: npm ci only when the lock file changed" ! "npm ci"
echo python3-pyatspi >"$work/absent"
: >"$work/calls"
run --test
expect "--test: pyatspi for the accessibility tree walk" "apt-get install .*python3-pyatspi"
echo python3-pyatspi >"$work/absent"
: >"$work/calls"
run
expect "running needs no pyatspi" ! "python3-pyatspi"

setup
rm "$work/bin/npm" "$work/bin/node"
run --test
expect "--test without node: nodejs and npm installed" "apt-get install .*nodejs npm"

[ "$failures" -eq 0 ]
