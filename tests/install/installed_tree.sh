# Checks an installed GLIMPAK below PREFIX (…/usr), for install_check.sh and
# package_check.sh:  check_installed_tree PREFIX SOURCE_DIR VERSION WINDOW(0|1)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

check_installed_tree() {
    local prefix=$1 source=$2 version=$3 window=$4
    local expected=(bin/glimpak-pack share/man/man1/glimpak-pack.1.gz)
    if [ "$window" = 1 ]; then
        expected+=(bin/glimpak share/applications/glimpak.desktop
                   share/icons/hicolor/scalable/apps/glimpak.svg)
    fi
    local found wanted
    found=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort)
    wanted=$(printf '%s\n' "${expected[@]}" | sort)
    [ "$found" = "$wanted" ] || fail "installed files differ; found:"$'\n'"$found"$'\n'"wanted:"$'\n'"$wanted"

    [ -x "$prefix/bin/glimpak-pack" ] || fail "glimpak-pack is not executable"
    [ "$("$prefix/bin/glimpak-pack" --version)" = "glimpak-pack (GLIMPAK) $version" ] \
        || fail "the installed glimpak-pack does not run"

    local man=$prefix/share/man/man1/glimpak-pack.1.gz
    gzip -t "$man" || fail "the man page is no gzip file"
    zcat "$man" | cmp -s - "$source/cli/glimpak-pack.1" || fail "the man page is not cli/glimpak-pack.1"
    local troff
    troff=$(zcat "$man" | groff -k -man -Tutf8 -ww -z 2>&1)
    [ -z "$troff" ] || fail "groff: $troff"

    if [ "$window" = 1 ]; then
        [ -x "$prefix/bin/glimpak" ] || fail "glimpak is not executable"
        local desktop=$prefix/share/applications/glimpak.desktop
        cmp -s "$desktop" "$source/packaging/glimpak.desktop" || fail "the .desktop file differs"
        local verdict
        verdict=$(desktop-file-validate "$desktop" 2>&1)
        [ -z "$verdict" ] || fail "desktop-file-validate: $verdict"
        cmp -s "$prefix/share/icons/hicolor/scalable/apps/glimpak.svg" "$source/assets/glimpak.svg" \
            || fail "the icon is not assets/glimpak.svg"
    fi
}
