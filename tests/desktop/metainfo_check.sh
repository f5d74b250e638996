#!/usr/bin/env bash
# The AppStream metainfo of the window passes appstreamcli's validation, the
# one that fetches every URL it names too, and agrees with the build: its id
# and file name, and the newest release being this version. It names no
# address on a domain reserved for examples: a software centre would show a
# dead link.
#   metainfo_check.sh METAINFO ID VERSION
set -euo pipefail
metainfo=$1 id=$2 version=$3
fail() { echo "FAIL: $*" >&2; exit 1; }

verdict=$(appstreamcli validate --explain "$metainfo" 2>&1) || fail "appstreamcli validate: $verdict"
echo "$verdict"
if grep -Eo 'https?://[^/<"]*' "$metainfo" | grep -Eq '\.(example|invalid|test|localhost)$'; then
    fail "an address on a reserved domain: $(grep -Eo 'https?://[^<"]*' "$metainfo")"
fi
[ "$(basename "$metainfo")" = "$id.metainfo.xml" ] || fail "file name $(basename "$metainfo") for id $id"
value() { sed -n "s|.*$1.*|\\1|p" "$metainfo" | head -1; }
[ "$(value '<id>\(.*\)</id>')" = "$id" ] || fail "id $(value '<id>\(.*\)</id>'), wanted $id"
[ "$(value '<release version="\([^"]*\)"')" = "$version" ] || fail "the newest release is not $version"
grep -q '<launchable type="desktop-id">glimpak.desktop</launchable>' "$metainfo" \
    || fail "the metainfo does not launch glimpak.desktop"
