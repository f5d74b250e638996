#!/usr/bin/env bash
# Fails, showing what would change, when a C++ file of the tree is not laid
# out as .clang-format says (clang-format 14). The files named in
# tools/format_pending.txt are not checked until they have been formatted
# once; then they leave the list.
#   tools/format_check.sh
set -euo pipefail
cd "$(dirname "$0")/.."
format=clang-format-14
pending=tools/format_pending.txt

status=0
while IFS= read -r file; do
    if grep -qxF "$file" "$pending"; then
        continue
    fi
    if ! "$format" --style=file "$file" | diff -u --label "$file" --label "$file (formatted)" "$file" -; then
        status=1
    fi
done < <(git ls-files '*.cpp' '*.h')
[ "$status" -eq 0 ] || echo "format_check.sh: run $format -i on the files above" >&2
exit "$status"
