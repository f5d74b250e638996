#!/usr/bin/env bash
# A MIDP game in the layout of the Wireless Toolkit, built by real Ant with
# the installed <glimpak:pack>: src/ for Java, res/ packed at the JAR's root,
# the class written into src/ and the chunks into res/gfx for /gfx in the
# JAR, javac against a CLDC 1.1 / MIDP 2.0 boot class path, <jar>, and the
# JAD's MIDlet-Jar-Size from <length>. Every step of a developer's day: the
# first build, a build with nothing new, a touched, an added and a removed
# image; after each the JAR's entries, and its images loaded back on the JVM
# as a phone loads them.
#   ant_check.sh BUILD_DIR JAVA_TESTS_DIR
set -euo pipefail

java_tests=$(realpath "$2")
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
(cd "$work/cldc" && jar cf "$work/cldc.jar" java javax)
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
cat > "$game/build.xml" <<'XML'
<project name="game" default="jad" xmlns:glimpak="urn:glimpak">
  <import file="${glimpak.antlib}"/>

  <target name="resources">
    <glimpak:pack out="res/gfx" resourcepath="/gfx" size="1" javaclass="game.Sprites" javaout="src"
                  prune="true" stamp="build/sprites.sources">
      <fileset dir="images" includes="*.png"/>
    </glimpak:pack>
  </target>

  <target name="compile" depends="resources">
    <mkdir dir="build/classes"/>
    <javac srcdir="src" destdir="build/classes" bootclasspath="${cldc.jar}" source="8" target="8"
           encoding="UTF-8" includeantruntime="false">
      <compilerarg value="-Xlint:-options"/>
    </javac>
  </target>

  <target name="jar" depends="compile">
    <jar destfile="dist/game.jar">
      <fileset dir="build/classes"/>
      <fileset dir="res"/>
      <manifest>
        <attribute name="MIDlet-1" value="Game, , game.Game"/>
        <attribute name="MIDlet-Name" value="Game"/>
        <attribute name="MIDlet-Vendor" value="Example"/>
        <attribute name="MIDlet-Version" value="1.0"/>
        <attribute name="MicroEdition-Configuration" value="CLDC-1.1"/>
        <attribute name="MicroEdition-Profile" value="MIDP-2.0"/>
      </manifest>
    </jar>
    <uptodate property="jad.current" srcfile="dist/game.jar" targetfile="dist/game.jad"/>
  </target>

  <target name="jad" depends="jar" unless="jad.current">
    <length file="dist/game.jar" property="jar.size"/>
    <echo file="dist/game.jad">MIDlet-1: Game, , game.Game
MIDlet-Jar-Size: ${jar.size}
MIDlet-Jar-URL: game.jar
MIDlet-Name: Game
MIDlet-Vendor: Example
MIDlet-Version: 1.0
MicroEdition-Configuration: CLDC-1.1
MicroEdition-Profile: MIDP-2.0
</echo>
  </target>
</project>
XML

noise_png() {
    awk -v seed="$1" 'BEGIN {
        srand(seed); print "P3"; print 13, 13; print 255
        for (i = 0; i < 169; ++i) print int(rand() * 256), int(rand() * 256), int(rand() * 256)
    }' | pnmtopng
}

said=$work/ant.out
build() {
    (cd "$game" && ant -Dglimpak.antlib="$antlib" -Dcldc.jar="$work/cldc.jar") \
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

# Ant sees a file as changed only more than a second after its output.
later() {
    sleep 1.2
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
noise_png 4 > "$game/images/b.png"
build "a touched image"
expect_ran "touch" yes 1 yes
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
