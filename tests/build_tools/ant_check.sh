#!/usr/bin/env bash
# A MIDP game in the layout of the Wireless Toolkit, built by real Ant with
# the installed <glimpak:pack>: src/ for Java, res/ packed at the JAR's root,
# the class written into src/ and the chunks into res/gfx for /gfx in the
# JAR, javac against a CLDC 1.1 / MIDP 2.0 boot class path, <jar>, and the
# JAD's MIDlet-Jar-Size from <length>. Every step of a developer's day: the
# first build, a build with nothing new, a touched, an added and a removed
# image; after each the JAR's entries, and its images loaded back on the JVM
# as a phone loads them.
#   ant_check.sh BUILD_DIR JAVA_TESTS_DIR README
set -euo pipefail

java_tests=$(realpath "$2")
readme=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# glimpak-pack as a build server installs it, found on the PATH.
cmake --install "$1" --component pack --prefix "$work/usr" > "$work/install.log" 2>&1 \
    || fail "cmake --install: $(cat "$work/install.log")"
PATH=$work/usr/bin:$PATH
antlib=$work/usr/share/glimpak-pack/ant/glimpak.xml

# The phone's API to compile against, and the runner that loads a MIDlet
# from its JAR.
mkdir -p "$work/cldc" "$work/runtime"
javac -source 8 -target 8 -Xlint:-options -bootclasspath "$work/cldc" -d "$work/cldc" \
    $(find "$java_tests/cldc" -name '*.java') 2> "$work/javac.err" || fail "the CLDC classes: $(cat "$work/javac.err")"
mkdir -p "$work/wtk/lib"
(cd "$work/cldc" && jar cf "$work/wtk/lib/cldcapi11.jar" java && jar cf "$work/wtk/lib/midpapi20.jar" javax)
javac -d "$work/runtime" "$java_tests/midp/Runner.java" $(find "$java_tests/midp/runtime" -name '*.java') \
    2> "$work/javac.err" || fail "the runner: $(cat "$work/javac.err")"

game=$work/game
mkdir -p "$game/src/game" "$game/res" "$game/images"
printf 'level 1\n' > "$game/res/level.txt"
cat > "$game/src/game/Game.java" <<'JAVA'
package game;

import java.io.IOException;
import javax.microedition.midlet.MIDlet;

public class Game extends MIDlet {
    protected void startApp() {
        try {
            Sprites.load(this);
        } catch (IOException e) {
            System.out.println(e.getMessage());
        }
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }
}
JAVA
# The README's build.xml, as it stands but for where the antlib is installed.
awk '$0 == "```xml" { inside = 1; next } inside && $0 == "```" { exit } inside' "$readme" \
    | sed "s|/usr/share/glimpak-pack/ant/glimpak.xml|$antlib|" > "$game/build.xml"
grep -q '<glimpak:pack' "$game/build.xml" || fail "the README has no build.xml with <glimpak:pack>"

noise_png() {
    awk -v seed="$1" 'BEGIN {
        srand(seed); print "P3"; print 60, 60; print 255
        for (i = 0; i < 3600; ++i) print int(rand() * 256), int(rand() * 256), int(rand() * 256)
    }' | pnmtopng
}

said=$work/ant.out
build() {
    (cd "$game" && ant -Dwtk.home="$work/wtk") \
        > "$said" 2>&1 || fail "ant after $1: $(cat "$said")"
}

# What the build ran: each step's sign in Ant's output, or its absence.
expect_ran() {
    local step=$1 packed=$2 compiled=$3 jarred=$4
    grep -q '\[apply\] packed' "$said" && ran=yes || ran=no
    [[ $ran == "$packed" ]] || fail "$step: glimpak-pack ran: $ran: $(cat "$said")"
    grep -q "\[javac\] Compiling $compiled source file" "$said" && ran=$compiled \
        || { grep -q '\[javac\] Compiling' "$said" && ran=other || ran=0; }
    [[ $ran == "$compiled" ]] || fail "$step: javac compiled $ran, not $compiled, files: $(cat "$said")"
    grep -q '\[jar\] Building jar' "$said" && ran=yes || ran=no
    [[ $ran == "$jarred" ]] || fail "$step: the JAR was built: $ran: $(cat "$said")"
    echo "ant, $step: glimpak-pack $packed, javac $compiled files, jar $jarred"
}

# The JAR holds the classes and res/ at its root, the chunks under gfx/ and
# no Java source; the JAD gives its size; the MIDlet loads every image back
# byte for byte, in name order, from the JAR alone.
expect_jar() {
    local step=$1 chunks=$2 n expected
    expected=$(printf '%s\n' META-INF/ META-INF/MANIFEST.MF game/ game/Game.class game/Sprites.class gfx/ level.txt
               for ((n = 1; n <= chunks; ++n)); do echo "gfx/MixImage_$n.dat"; done)
    [[ $(unzip -Z1 "$game/dist/game.jar" | sort) == "$(sort <<< "$expected")" ]] \
        || fail "$step: the JAR holds: $(unzip -Z1 "$game/dist/game.jar")"
    grep -qx "MIDlet-Jar-Size: $(stat -c %s "$game/dist/game.jar")" "$game/dist/game.jad" \
        || fail "$step: the JAD does not give the JAR's size: $(cat "$game/dist/game.jad")"
    [[ ! -e $game/res/gfx/MixImage_$((chunks + 1)).dat ]] || fail "$step: a dead chunk is left in res/gfx"
    rm -rf "$work/cuts"
    mkdir "$work/cuts"
    local printed
    printed=$(java -cp "$work/runtime" Runner "$game/dist/game.jar" "$game/dist/game.jar" game.Game "$work/cuts" 2>&1) \
        || fail "$step: java: $printed"
    [[ -z $printed ]] || fail "$step: the MIDlet said: $printed"
    n=0
    for image in "$game"/images/*.png; do
        n=$((n + 1))
        cmp -s "$work/cuts/cut_$n.bin" "$image" || fail "$step: image $n loaded from the JAR is not $image"
    done
    [[ ! -e $work/cuts/cut_$((n + 1)).bin ]] || fail "$step: more images loaded than packed"
}

# Ant sees a file as changed only more than a second after its output, and
# <jar> more than two after the JAR's time rounded up to the next even
# second: the times of zip entries are in steps of two seconds.
later() {
    sleep 4.1
}

noise_png 1 > "$game/images/a.png"
noise_png 2 > "$game/images/b.png"
noise_png 3 > "$game/images/c.png"
build "the first build"
expect_ran "first build" yes 2 yes
[[ -f $game/src/game/Sprites.java && ! -e $game/res/gfx/Sprites.java ]] || fail "the class is not in src/game alone"
expect_jar "the first build" 3

jar_time=$(stat -c %.9Y "$game/dist/game.jar")
later
build "a build with nothing new"
expect_ran "no-op" no 0 no
[[ $(stat -c %.9Y "$game/dist/game.jar") == "$jar_time" ]] || fail "the no-op build wrote the JAR"

later
old_size=$(stat -c %s "$game/images/b.png")
noise_png 4 > "$game/images/b.png"
# The class holds only names, offsets and lengths: for an image of the same
# size it is the same, kept with its time, and javac has nothing to do.
[[ $(stat -c %s "$game/images/b.png") == "$old_size" ]] && compiled=0 || compiled=1
build "a touched image"
expect_ran "touch" yes "$compiled" yes
expect_jar "a touched image" 3

later
noise_png 5 > "$game/images/d.png"
build "an added image"
expect_ran "add" yes 1 yes
expect_jar "an added image" 4

later
rm "$game/images/d.png"
build "a removed image"
expect_ran "remove" yes 1 yes
expect_jar "a removed image" 3

later
build "a build after the removal"
expect_ran "no-op after the removal" no 0 no
echo "PASS: ant"
