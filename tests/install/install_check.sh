#!/usr/bin/env bash
# cmake --install of the build tree into a temporary prefix puts every file
# where a Linux desktop looks for it, and nothing else.
#   install_check.sh BUILD_DIR SOURCE_DIR VERSION WINDOW(0|1)
set -euo pipefail
build=$1 source=$2 version=$3 window=$4
. "$(dirname "$0")/installed_tree.sh"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
cmake --install "$build" --prefix "$root/usr" > "$root/install.log" || fail "$(cat "$root/install.log")"
rm "$root/install.log"
check_installed_tree "$root/usr" "$source" "$build" "$version" "$window"
echo "cmake --install: all files in place"
