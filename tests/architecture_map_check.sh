#!/bin/bash
# The map stays true: every file or folder docs/ARCHITECTURE.md names in
# backticks (a path with a slash in it) is in the source tree. A name that
# stands for many, such as core/Disk<System>.cpp, is not a path and is passed
# over.
#   architecture_map_check.sh SOURCE_ROOT
set -u
root=$1
doc=docs/ARCHITECTURE.md
cd "$root" || exit 1
checked=0
missing=0
while IFS=: read -r line span; do
    path=${span//\`/}
    [[ $path == */* && $path =~ ^[A-Za-z0-9_.+/-]+$ ]] || continue
    checked=$((checked + 1))
    if [ ! -e "$path" ]; then
        echo "$doc:$line names $path, which is not in the source tree" >&2
        missing=$((missing + 1))
    fi
done < <(grep -no '`[^`]*`' "$doc")
# A map that names nothing is read wrongly, not true.
if [ "$checked" -lt 100 ]; then
    echo "$doc: only $checked paths found; the check reads the map wrongly" >&2
    exit 1
fi
[ "$missing" -eq 0 ] || { echo "$missing of the $checked paths $doc names are missing" >&2; exit 1; }
echo "$checked paths, all in the tree"
