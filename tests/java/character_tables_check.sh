#!/usr/bin/env bash
# The character tables the engine judges Java names by, against the Java that
# is installed: regenerated here, they must equal the ones in the source tree.
#   character_tables_check.sh CORE_DIR
set -euo pipefail
core=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

javac -d "$work" "$core/tools/JavaCharacterRanges.java"
status=0
for table in part:JavaIdentifierRanges start:JavaIdentifierStartRanges ignorable:JavaIgnorableRanges; do
    java -cp "$work" JavaCharacterRanges "${table%%:*}" > "$work/${table#*:}.inc"
    if ! diff -u "$core/${table#*:}.inc" "$work/${table#*:}.inc"; then
        echo "FAIL: ${table#*:}.inc differs from what Java $(java -XshowSettings:properties -version 2>&1 |
            sed -n 's/^ *java.specification.version = //p') says; regenerate it with tools/JavaCharacterRanges.java" >&2
        status=1
    fi
done
[ "$status" -eq 0 ] && echo "character tables agree with the installed Java"
exit $status
