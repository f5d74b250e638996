#!/usr/bin/env bash
# A real build with glimpak-pack and a JAR step after it, under make, ninja,
# CMake (each generator) or Ant: no step runs twice and none is skipped
# wrongly. Nothing changed: neither step runs (Ant, which has no depfile,
# runs glimpak-pack, which then changes nothing, and its jar task sees no
# newer file). An image touched with the same bytes: glimpak-pack runs and
# touches only its target, so the JAR is built again once (Ant's is not:
# no chunk changed). One image changed at its size: its chunk alone is
# rewritten, and the JAR is built again once. Prints a line per case.
#   rebuild_steps_check.sh TOOL GLIMPAK_PACK   (TOOL: make, ninja,
#   cmake-ninja, cmake-make, ant)
set -euo pipefail

kind=$1
pack=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() {
    echo "FAIL: $kind: $*" >&2
    exit 1
}

mkdir images
for i in 1 2 3; do head -c 40000 /dev/urandom > "images/a$i.lbm"; done
# Each step notes that it ran.
printf '#!/bin/sh\necho pack >> %s/steps.log\nexec %s -y -q --prune "$@"\n' "$work" "$pack" > pack.sh
printf '#!/bin/sh\necho jar >> %s/steps.log\nexec jar cf game.jar -C res .\n' "$work" > jar.sh
chmod +x pack.sh jar.sh
packs=$work/pack.sh
jars=$work/jar.sh
res=res
jarfile=game.jar
case $kind in
make)
    printf 'game.jar: res/MixImageText.txt\n\t%s\nres/MixImageText.txt:\n\t%s -o res --depfile pack.d images\n-include pack.d\n' \
        "$jars" "$packs" > Makefile
    build() { make > build.log 2>&1; }
    ;;
ninja)
    cat > build.ninja <<NINJA
rule pack
  command = $packs -o res --depfile pack.d images
  depfile = pack.d
  deps = gcc
rule jar
  command = $jars
build res/MixImageText.txt: pack
build game.jar: jar res/MixImageText.txt
NINJA
    build() { ninja > build.log 2>&1; }
    ;;
cmake-ninja | cmake-make)
    mkdir game
    mv images game/
    cat > game/CMakeLists.txt <<CMAKE
cmake_minimum_required(VERSION 3.20)
project(game NONE)
add_custom_command(
    OUTPUT res/MixImageText.txt
    COMMAND $packs -o res --depfile pack.d \${CMAKE_CURRENT_SOURCE_DIR}/images
    DEPFILE pack.d
    VERBATIM)
add_custom_command(
    OUTPUT game.jar
    COMMAND $jars
    DEPENDS res/MixImageText.txt
    VERBATIM)
add_custom_target(game ALL DEPENDS game.jar)
CMAKE
    generator=Ninja
    [[ $kind == cmake-make ]] && generator="Unix Makefiles"
    cmake -S game -B build -G "$generator" > configure.log 2>&1 || fail "cmake: $(cat configure.log)"
    ln -s game/images images
    res=build/res
    jarfile=build/game.jar
    build() { cmake --build build > build.log 2>&1; }
    ;;
ant)
    cat > build.xml <<ANT
<project name="game" default="jar">
  <target name="jar">
    <exec executable="sh" failonerror="true">
      <arg value="-c"/>
      <arg value="$packs -o res images"/>
    </exec>
    <jar destfile="game.jar" basedir="res"/>
  </target>
</project>
ANT
    # Ant's jar task says when it builds.
    build() {
        ant > build.log 2>&1 || return 1
        if grep -q 'Building jar' build.log; then echo jar >> steps.log; fi
    }
    ;;
*) fail "unknown tool" ;;
esac
command -v jar > /dev/null || fail "no jar"

# The steps one build ran, as "pack jar", "pack", "jar" or "".
steps() {
    rm -f steps.log
    build || fail "the build failed: $(cat build.log)"
    [[ -f steps.log ]] && sort -r steps.log | tr '\n' ' ' | sed 's/ $//' || true
}
# Each chunk's modification time, one a line.
chunk_times() { (cd "$res" && stat -c '%n %.9Y' MixImage_*.dat); }

expect() {
    local what=$1 wanted=$2 ran
    ran=$(steps)
    printf '%-12s %-40s %s\n' "$kind" "$what:" "${ran:-nothing}"
    [[ $ran == "$wanted" ]] || fail "$what ran '$ran', not '$wanted': $(cat build.log)"
}
# The clock moves past the build's stamps before a change is made: for Ant
# past the two seconds of a zip entry's time, which its jar task compares.
tick() { [[ $kind == ant ]] && sleep 2.1 || sleep 0.01; }

ant_pack() { [[ $kind == ant ]] && echo "$1" || echo "$2"; }

expect "first build" "pack jar"
expect "nothing changed" "$(ant_pack pack "")"
before=$(chunk_times)
tick
touch images/a2.lbm
expect "an image touched, its bytes the same" "$(ant_pack pack "pack jar")"
[[ $(chunk_times) == "$before" ]] || fail "a touched image rewrote a chunk"
expect "the build after it" "$(ant_pack pack "")"
tick
printf 'changed' | dd of=images/a2.lbm conv=notrunc 2> /dev/null
expect "one image changed at its size" "pack jar"
changed=$(diff <(echo "$before") <(chunk_times) | grep -c '^>' || true)
[[ $changed == 1 ]] || fail "$changed chunks rewritten for one changed image"
expect "the build after it" "$(ant_pack pack "")"
unzip -p "$jarfile" MixImage_2.dat | cmp -s - images/a2.lbm || fail "the JAR does not hold the changed image"
echo "PASS: $kind"
