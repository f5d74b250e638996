# Checks an installed GLIMPAK below PREFIX (…/usr), for install_check.sh and
# package_check.sh:  check_installed_tree PREFIX SOURCE_DIR BUILD_DIR VERSION WINDOW(0|1)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The files of each package, below /usr; GLIMPAK_CONFIG is the build type in
# lower case, which names the CMake targets file of glimpak-pack.
pack_files() {
    printf '%s\n' bin/glimpak-pack share/man/man1/glimpak-pack.1.gz \
        share/doc/glimpak-pack/copyright share/doc/glimpak-pack/changelog.gz \
        share/glimpak-pack/glimpak-pack.schema.json share/bash-completion/completions/glimpak-pack \
        share/glimpak-pack/ant/glimpak.xml \
        lib/cmake/GLIMPAK/GLIMPAKConfig.cmake lib/cmake/GLIMPAK/GLIMPAKConfigVersion.cmake \
        lib/cmake/GLIMPAK/GLIMPAKImages.cmake lib/cmake/GLIMPAK/GLIMPAKTargets.cmake \
        "lib/cmake/GLIMPAK/GLIMPAKTargets-$GLIMPAK_CONFIG.cmake"
}
window_files() {
    printf '%s\n' bin/glimpak share/man/man1/glimpak.1.gz \
        share/applications/glimpak.desktop share/icons/hicolor/scalable/apps/glimpak.svg \
        share/metainfo/example.c_seed_31b1ab4b.glimpak.metainfo.xml \
        share/doc/glimpak/copyright share/doc/glimpak/changelog.gz
}

# A compressed man page: the source page, and groff reads it without a word.
check_man_page() {
    local man=$1 source=$2
    gzip -t "$man" || fail "$man is no gzip file"
    zcat "$man" | cmp -s - "$source" || fail "$man is not $source"
    local troff
    troff=$(zcat "$man" | groff -k -man -Tutf8 -ww -z 2>&1)
    [ -z "$troff" ] || fail "groff on $man: $troff"
}

check_installed_tree() {
    local prefix=$1 source=$2 build=$3 version=$4 window=$5
    local found wanted
    found=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort)
    wanted=$({ pack_files; if [ "$window" = 1 ]; then window_files; fi; } | sort)
    [ "$found" = "$wanted" ] || fail "installed files differ; found:"$'\n'"$found"$'\n'"wanted:"$'\n'"$wanted"

    [ -x "$prefix/bin/glimpak-pack" ] || fail "glimpak-pack is not executable"
    [ "$("$prefix/bin/glimpak-pack" --version | head -n 1)" = "glimpak-pack (GLIMPAK) $version" ] \
        || fail "the installed glimpak-pack does not run"
    check_man_page "$prefix/share/man/man1/glimpak-pack.1.gz" "$source/cli/glimpak-pack.1"
    cmp -s "$prefix/share/glimpak-pack/glimpak-pack.schema.json" "$source/cli/glimpak-pack.schema.json" \
        || fail "the installed JSON Schema is not cli/glimpak-pack.schema.json"
    cmp -s "$prefix/share/bash-completion/completions/glimpak-pack" "$build/cli/glimpak-pack.bash-completion" \
        || fail "the installed bash completion is not the one the build wrote"

    local package
    local packages=(glimpak-pack)
    [ "$window" = 1 ] && packages+=(glimpak)
    for package in "${packages[@]}"; do
        cmp -s "$prefix/share/doc/$package/copyright" "$source/packaging/copyright" \
            || fail "the copyright file of $package is not packaging/copyright"
        zcat "$prefix/share/doc/$package/changelog.gz" | cmp -s - "$source/packaging/changelog" \
            || fail "the changelog of $package is not packaging/changelog"
    done

    if [ "$window" = 1 ]; then
        [ -x "$prefix/bin/glimpak" ] || fail "glimpak is not executable"
        # Answers without a display, as a package manager's smoke test would run it.
        [ "$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/glimpak" --version | head -n 1)" \
            = "glimpak (GLIMPAK) $version" ] || fail "the installed glimpak does not answer --version"
        check_man_page "$prefix/share/man/man1/glimpak.1.gz" "$source/packaging/glimpak.1"
        local desktop=$prefix/share/applications/glimpak.desktop
        cmp -s "$desktop" "$source/packaging/glimpak.desktop" || fail "the .desktop file differs"
        local verdict
        verdict=$(desktop-file-validate "$desktop" 2>&1)
        [ -z "$verdict" ] || fail "desktop-file-validate: $verdict"
        cmp -s "$prefix/share/icons/hicolor/scalable/apps/glimpak.svg" "$source/assets/glimpak.svg" \
            || fail "the icon is not assets/glimpak.svg"
        # The metainfo, its .desktop file and its icon as a software centre finds them.
        verdict=$(appstreamcli validate-tree --no-net --explain "$(dirname "$prefix")" 2>&1) \
            || fail "appstreamcli validate-tree: $verdict"
    fi
}
