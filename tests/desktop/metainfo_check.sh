#!/usr/bin/env bash
# The AppStream metainfo of the window passes appstreamcli's validation and
# agrees with the build: its id and file name, the homepage, and the newest
# release being this version.
#   metainfo_check.sh METAINFO ID VERSION HOMEPAGE
set -euo pipefail
metainfo=$1 id=$2 version=$3 homepage=$4
fail() { echo "FAIL: $*" >&2; exit 1; }

verdict=$(appstreamcli validate --no-net --explain "$metainfo" 2>&1) || fail "appstreamcli validate: $verdict"
echo "$verdict"
[ "$(basename "$metainfo")" = "$id.metainfo.xml" ] || fail "file name $(basename "$metainfo") for id $id"
value() { sed -n "s|.*$1.*|\\1|p" "$metainfo" | head -1; }
[ "$(value '<id>\(.*\)</id>')" = "$id" ] || fail "id $(value '<id>\(.*\)</id>'), wanted $id"
[ "$(value '<url type="homepage">\(.*\)</url>')" = "$homepage" ] || fail "homepage differs from $homepage"
[ "$(value '<release version="\([^"]*\)"')" = "$version" ] || fail "the newest release is not $version"
grep -q '<launchable type="desktop-id">glimpak.desktop</launchable>' "$metainfo" \
    || fail "the metainfo does not launch glimpak.desktop"
grep -q '<screenshot type="default">' "$metainfo" || fail "no default screenshot"
