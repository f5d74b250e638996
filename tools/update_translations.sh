#!/usr/bin/env bash
# Brings the translators' files up to date with the window's code: lupdate
# adds each text marked for translation that a file lacks (as unfinished),
# and drops the texts the code no longer has.
#   tools/update_translations.sh [TS...]
# default: every ui/translations/*.ts; LUPDATE names the lupdate to run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
lupdate=${LUPDATE:-$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)}
files=("$@")
[ "${#files[@]}" -gt 0 ] || files=("$root"/ui/translations/*.ts)
# The headers too, for the texts marked there; the tests say nothing to users.
sources=()
for source in "$root"/ui/*.h "$root"/ui/*.cpp; do
    [[ $source == *_test.cpp ]] || sources+=("${source#"$root"/}")
done
for ts in "${files[@]}"; do
    ts=$(realpath -m "$ts")
    # A new file is named glimpak_<language>.ts: its language is the name's.
    language=$(basename "$ts" .ts)
    language=${language#glimpak_}
    (cd "$root" && "$lupdate" -silent -I . -locations none -no-obsolete -target-language "$language" \
        "${sources[@]}" -ts "$ts")
done
