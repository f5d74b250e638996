#!/usr/bin/env bash
# Both forms of the loader through a real MIDP 2.0 / CLDC 1.1 build, as a J2ME
# developer builds a game: compiled by javac against a boot class path of
# CLDC 1.1 and MIDP 2.0 alone (cldc/), preverified by ProGuard with
# -microedition -target 1.3, checked for class file version 48 or less with
# the StackMap attributes of CLDC, then run on the JVM from a compressed JAR
# whose resource streams give 1 to 7 bytes per read (midp/Runner.java). Every
# image must come back byte for byte, the loader's largest array must be the
# peak heap glimpak-pack gives, and each chunk's deflated size the size of its
# entry in the JAR. Then the class's failures: a missing chunk, a short one,
# an image that does not decode, each named; a folder of hostile file names,
# whose class compiles as ASCII; an image too large for a small heap, named
# by both forms; and 20,000 images in one class, whose share of the JAR is
# given within 10 % too.
#   midp_build_check.sh GLIMPAK_PACK LOCALE_DIR [small|thousand|large]...
set -euo pipefail
pack=$1
locales=$2
here=$(cd "$(dirname "$0")" && pwd)
export LC_ALL=C

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The boot class path, and the phone's runtime for the JVM.
mkdir -p "$work/cldc" "$work/runtime"
javac -source 8 -target 8 -Xlint:-options -bootclasspath "$work/cldc" -d "$work/cldc" \
    $(find "$here/cldc" -name '*.java') 2> "$work/javac.err" || fail "the CLDC classes: $(cat "$work/javac.err")"
(cd "$work/cldc" && jar cf "$work/cldc.jar" java javax)
javac -d "$work/runtime" "$here/midp/Runner.java" $(find "$here/midp/runtime" -name '*.java') \
    2> "$work/javac.err" || fail "the runner: $(cat "$work/javac.err")"

noise_png() {
    awk -v w="$1" -v h="$2" -v seed="$3" 'BEGIN {
        srand(seed); print "P3"; print w, h; print 255
        for (i = 0; i < w * h; ++i) print int(rand() * 256), int(rand() * 256), int(rand() * 256)
    }' | pnmtopng
}

# A JSON number from the one line of the manifest that holds KEY.
json_number() {
    grep -o "\"$2\": *[0-9]*" "$1" | head -1 | grep -o '[0-9]*$'
}

# Compiles the sources against the CLDC classes alone (as ENCODING, UTF-8
# unless set), preverifies them into APP_JAR and checks the class files.
build() {
    local app_jar=$1 classes=$2
    shift 2
    mkdir -p "$classes"
    javac -source 8 -target 8 -Xlint:-options -encoding "${ENCODING:-UTF-8}" -bootclasspath "$work/cldc.jar" \
        -d "$classes" "$@" 2> "$work/javac.err" || fail "javac against CLDC 1.1 / MIDP 2.0: $(cat "$work/javac.err")"
    (cd "$classes" && jar cf "$classes.jar" .)
    proguard -injars "$classes.jar" -outjars "$app_jar" -libraryjars "$work/cldc.jar" \
        -microedition -target 1.3 -dontshrink -dontoptimize -dontobfuscate > "$work/proguard.out" 2>&1 \
        || fail "proguard: $(cat "$work/proguard.out")"
    local checked="$classes-checked"
    mkdir -p "$checked"
    python3 -m zipfile -e "$app_jar" "$checked"
    local class count=0
    while IFS= read -r class; do
        count=$((count + 1))
        local major
        major=$(od -An -tu1 -j6 -N2 "$class" | awk '{ print $1 * 256 + $2 }')
        [ "$major" -le 48 ] || fail "$class has class file version $major"
        javap -v -p "$class" > "$work/javap.out"
        grep -q 'StackMapTable:' "$work/javap.out" && fail "$class keeps Java 6 StackMapTable frames"
        # Every method that branches or catches carries CLDC's StackMap.
        awk '/^  [a-z].*\(.*\)/ { method = $0 }
             /^ +Exception table:/ || /^ +[0-9]+: (goto|if[a-z_]*) / { need[method] = 1 }
             /StackMap: number_of_entries/ { have[method] = 1 }
             END { for (m in need) if (!have[m]) { print m; bad = 1 } exit bad }' "$work/javap.out" \
            > "$work/unmapped" || fail "$class: methods without a StackMap: $(cat "$work/unmapped")"
        # A class literal leaves "ldc class" behind, which old verifiers refuse.
        grep -E 'ldc(_w)? .*// class ' "$work/javap.out" && fail "$class loads a class literal"
    done < <(find "$checked" -name '*.class')
    [ "$count" -ge 1 ] || fail "no class files in $app_jar"
}

# Runs MIDLET from APP_JAR with the resources of RESOURCE_JAR; its cuts and
# figures go to CUTS. Prints what the loader printed. HEAP, when set, is the
# phone's heap (-Xmx).
run_midlet() {
    local app_jar=$1 resource_jar=$2 midlet=$3 cuts=$4
    mkdir -p "$cuts"
    java ${HEAP:+-Xmx$HEAP} -cp "$work/runtime" Runner "$app_jar" "$resource_jar" "$midlet" "$cuts" 2>&1 || fail "java: exit status $?"
}

# The cuts equal the sources in packing order (the manifest's).
expect_cuts() {
    local cuts=$1 manifest=$2 src=$3 count=$4 n=0 name
    while IFS= read -r name; do
        n=$((n + 1))
        cmp -s "$cuts/cut_$n.bin" "$src/$name" || fail "$cuts: cut $n differs from $name"
    done < <(grep -o '"name": *"[^"]*\.png"' "$manifest" | sed 's/.*"\([^"]*\)"$/\1/')
    [ "$n" -eq "$count" ] || fail "$cuts: the manifest lists $n images, not $count"
    [ ! -e "$cuts/cut_$((n + 1)).bin" ] || fail "$cuts: more cuts than images"
}

# The figures glimpak-pack gave against the loader's and the JAR's.
expect_figures() {
    local cuts=$1 manifest=$2 jar=$3 folder=$4
    local peak largest
    peak=$(json_number "$manifest" peak_heap_bytes)
    largest=$(awk '$1 == "largest_array" { print $2 }' "$cuts/figures")
    [ "$largest" -eq "$peak" ] || fail "the loader's largest array is $largest bytes, the peak heap given $peak"
    [ "$(awk '$1 == "opened" { print $2 }' "$cuts/figures")" = "$(awk '$1 == "closed" { print $2 }' "$cuts/figures")" ] \
        || fail "a stream was left open: $(cat "$cuts/figures")"
    zipinfo -l "$jar" > "$work/zipinfo"
    local line number deflated csize total=0
    while IFS= read -r line; do
        number=$(sed 's/.*"number": *\([0-9]*\).*/\1/' <<< "$line")
        deflated=$(sed 's/.*"deflated": *\([0-9]*\).*/\1/' <<< "$line")
        csize=$(awk -v name="${folder}MixImage_$number.dat" '$NF == name { print $6 }' "$work/zipinfo")
        grep -q " defN .* ${folder}MixImage_$number.dat\$" "$work/zipinfo" || fail "MixImage_$number.dat is stored, not deflated"
        [ "$csize" = "$deflated" ] || fail "MixImage_$number.dat: $csize bytes deflated in the JAR, $deflated given"
        total=$((total + deflated))
    done < <(grep '"deflated"' "$manifest" | grep '"number"')
    [ "$total" -eq "$(json_number "$manifest" deflated_bytes)" ] || fail "the deflated total is not the chunks' sum"
}

# Valid PNGs of random pixels, each of its own bytes, as many as there are
# names on standard input, one a line: RGB, 1 to 5 pixels wide, 1 to 3 high.
make_pngs() {
    python3 -c '
import random, struct, sys, zlib
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
folder = sys.argv[1]
for n, name in enumerate(sys.stdin.buffer.read().split(b"\n")[:-1]):
    rng = random.Random(n)
    w, h = 1 + n % 5, 1 + n % 3
    rows = b"".join(b"\0" + bytes(rng.randrange(256) for _ in range(3 * w)) for _ in range(h))
    with open(folder.encode() + b"/" + name, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
' "$1"
}

# The cuts equal the sources in the manifest's order, read with Python's JSON
# for names of any bytes; each field of the class is the manifest's
# java_identifier, in the same order.
expect_exact() {
    local cuts=$1 manifest=$2 class=$3
    python3 -c '
import base64, json, os, re, sys
cuts, manifest, source = sys.argv[1:4]
with open(manifest, "rb") as f:
    images = json.load(f)["images"]
for n, image in enumerate(images, 1):
    path = base64.b64decode(image["source_absolute_base64"]) if "source_absolute_base64" in image \
        else image["source_absolute"].encode()
    with open(path, "rb") as f, open("%s/cut_%d.bin" % (cuts, n), "rb") as g:
        if f.read() != g.read():
            sys.exit("cut %d differs from %s" % (n, path))
if os.path.exists("%s/cut_%d.bin" % (cuts, len(images) + 1)):
    sys.exit("more cuts than images")
with open(source, encoding="ascii") as f:
    text = f.read()
fields = re.findall(r"\tpublic static Image ([^;]*);", text)
fields = [re.sub(r"\\u([0-9a-f]{4})", lambda m: chr(int(m.group(1), 16)), field) for field in fields]
fields = [field.encode("utf-16", "surrogatepass").decode("utf-16") for field in fields]
expected = [image["java_identifier"] for image in images]
if fields != expected:
    sys.exit("fields %s, manifest %s" % (fields[:20], expected[:20]))
' "$cuts" "$manifest" "$class" || fail "$cuts: not byte-exact"
}

# The class's share of the JAR glimpak-pack gives, within 10 % of the entry
# ProGuard wrote.
expect_class_share() {
    local name=$1 said=$2 jar=$3 given real
    given=$(sed -n 's/^the class takes about \([0-9]*\) bytes of the JAR deflated.*/\1/p' "$said")
    [ -n "$given" ] || fail "$name: glimpak-pack gave no share of the class: $(cat "$said")"
    real=$(zipinfo -l "$jar" | awk '$NF == "com/example/Sprites.class" { print $6 }')
    [ $((given * 10 >= real * 9 && given * 10 <= real * 11)) = 1 ] \
        || fail "$name: the class takes $real bytes of the JAR deflated, $given given"
    echo "$name: the class takes $real bytes of the JAR deflated, $given given"
}

# One pack, both forms, through the whole build.
# case NAME COUNT SIZE_KB
run_case() {
    local name=$1 count=$2 size=$3 i
    local dir=$work/$name src=$work/$name/src
    mkdir -p "$src" "$dir/fragment" "$dir/class"
    for ((i = 1; i <= count; ++i)); do
        noise_png $((1 + i % 5)) $((1 + i % 3)) "$i" > "$src/s$i.png"
    done
    "$pack" --type png --size "$size" --out "$dir/fragment" --manifest "$dir/fragment.json" "$src" \
        < /dev/null > /dev/null 2> "$dir/pack.err" || fail "$name: glimpak-pack: $(cat "$dir/pack.err")"
    "$pack" --type png --size "$size" --out "$dir/class" --manifest "$dir/class.json" \
        --java-class=com.example.Sprites --resource-path=/res/img "$src" \
        < /dev/null > "$dir/class.said" 2> "$dir/pack.err" || fail "$name: glimpak-pack --java-class: $(cat "$dir/pack.err")"
    [ ! -s "$dir/pack.err" ] || fail "$name: glimpak-pack warned: $(cat "$dir/pack.err")"
    [ ! -e "$dir/class/MixImageText.txt" ] || fail "$name: --java-class wrote the fragment too"
    cmp -s <(cat "$dir"/fragment/MixImage_*.dat) <(cat "$dir"/class/MixImage_*.dat) \
        || fail "$name: the two forms packed different chunks"

    awk -v text="$dir/fragment/MixImageText.txt" '
        $0 == "@LOADER_TEXT@" { while ((getline line < text) > 0) print line; next }
        { print }' "$here/midp/FragmentMidlet.java.in" > "$dir/FragmentMidlet.java"
    build "$dir/fragment.jar" "$dir/fragment-classes" "$dir/FragmentMidlet.java"
    build "$dir/class.jar" "$dir/class-classes" "$here/midp/ClassMidlet.java" "$dir/class/Sprites.java"

    (cd "$dir/fragment" && jar cf "$dir/fragment-res.jar" MixImage_*.dat)
    mkdir -p "$dir/res/res/img"
    cp "$dir"/class/MixImage_*.dat "$dir/res/res/img/"
    (cd "$dir/res" && jar cf "$dir/class-res.jar" res)

    local printed
    printed=$(run_midlet "$dir/fragment.jar" "$dir/fragment-res.jar" FragmentMidlet "$dir/cuts-fragment")
    [ -z "$printed" ] || fail "$name: the fragment printed: $printed"
    expect_cuts "$dir/cuts-fragment" "$dir/fragment.json" "$src" "$count"
    expect_figures "$dir/cuts-fragment" "$dir/fragment.json" "$dir/fragment-res.jar" ""
    printed=$(run_midlet "$dir/class.jar" "$dir/class-res.jar" ClassMidlet "$dir/cuts-class")
    [ -z "$printed" ] || fail "$name: the class printed: $printed"
    expect_cuts "$dir/cuts-class" "$dir/class.json" "$src" "$count"
    expect_figures "$dir/cuts-class" "$dir/class.json" "$dir/class-res.jar" "res/img/"
    expect_class_share "$name" "$dir/class.said" "$dir/class.jar"
    echo "$name: $count images over $(ls "$dir"/class/MixImage_*.dat | wc -l) chunks, both forms"
}

# The small packs, a GIF among PNGs, and names that are no Java identifiers.
small_cases() {
    run_case one 1 1
    run_case two 2 1
    run_case hundred 100 2

    # A GIF named .png: glimpak-pack warns, and the class names the image.
    gif=$work/gif
    mkdir -p "$gif/src" "$gif/out" "$gif/res/res/img"
    noise_png 2 2 1 > "$gif/src/a.png"
    awk 'BEGIN { print "P3"; print 2, 2; print 255; for (i = 0; i < 4; ++i) print 10, 20, 30 }' | ppmtogif \
        > "$gif/src/b.png" 2> /dev/null
    noise_png 2 2 3 > "$gif/src/c.png"
    "$pack" --type png --out "$gif/out" --java-class=com.example.Sprites --resource-path=/res/img "$gif/src" \
        < /dev/null > /dev/null 2> "$gif/pack.err" || fail "glimpak-pack: $(cat "$gif/pack.err")"
    grep -qF "b.png: is a GIF file, not a PNG" "$gif/pack.err" || fail "no warning of the GIF: $(cat "$gif/pack.err")"
    build "$gif/class.jar" "$gif/classes" "$here/midp/ClassMidlet.java" "$gif/out/Sprites.java"
    cp "$gif"/out/MixImage_*.dat "$gif/res/res/img/"
    (cd "$gif/res" && jar cf "$gif/res.jar" res)
    printed=$(run_midlet "$gif/class.jar" "$gif/res.jar" ClassMidlet "$gif/cuts")
    [ "$printed" = "imgb in /res/img/MixImage_1.dat does not decode: java.lang.IllegalArgumentException: not a PNG image" ] \
        || fail "the GIF: the class said '$printed'"
    cmp -s "$gif/cuts/cut_1.bin" "$gif/src/a.png" || fail "the image before the GIF did not come out"

    # File names that are no Java identifiers, keywords, digits first, blanks,
    # names that meet: the class compiles as ASCII and loads every image, and
    # glimpak-pack warns of nothing.
    hostile=$work/hostile
    mkdir -p "$hostile/src" "$hostile/out" "$hostile/res/res/img"
    printf '%s\n' 'x-y.png' 'x y.png' 'x_y.png' 'x_y_2.png' '1st.png' 'class.png' 'new.png' 'sp ace.png' \
        $'tab\t.png' 'q\u000a.png' $'a\xe2\x80\x8b.png' 'a.png' $'\xed\x95\x9c\xea\xb8\x80.png' \
        $'caf\xc3\xa9.png' $'smile\xf0\x9f\x98\x80.png' 'quo"te.png' 'semi;colon.png' 'x.y.png' 'x.png' \
        $'\xff.png' 'ab(c).png' 'plus+minus-.png' '$.png' '_.png' | make_pngs "$hostile/src"
    "$pack" --type png --order=bytes --out "$hostile/out" --manifest "$hostile/m.json" --strict \
        --java-class=game.Spr$'\xc3\xb6'ites --resource-path=/res/img "$hostile/src" \
        < /dev/null > /dev/null 2> "$hostile/pack.err" || fail "hostile names: glimpak-pack: $(cat "$hostile/pack.err")"
    [ ! -s "$hostile/pack.err" ] || fail "hostile names: glimpak-pack warned: $(cat "$hostile/pack.err")"
    sed 's/com\.example\.Sprites/game.Spr\\u00f6ites/' "$here/midp/ClassMidlet.java" > "$hostile/ClassMidlet.java"
    LC_ALL=C.UTF-8 ENCODING=US-ASCII build "$hostile/class.jar" "$hostile/classes" "$hostile/ClassMidlet.java" \
        "$hostile/out/Spr"$'\xc3\xb6'"ites.java"
    cp "$hostile"/out/MixImage_*.dat "$hostile/res/res/img/"
    (cd "$hostile/res" && jar cf "$hostile/res.jar" res)
    printed=$(run_midlet "$hostile/class.jar" "$hostile/res.jar" ClassMidlet "$hostile/cuts")
    [ -z "$printed" ] || fail "hostile names: the class printed: $printed"
    expect_exact "$hostile/cuts" "$hostile/m.json" "$hostile/out/Spr"$'\xc3\xb6'"ites.java"
    echo "hostile names: 24 files, the class compiles as ASCII and loads them all"
}

# A thousand images over 25 chunks, and the class's failures on them.
thousand_case() {
    run_case thousand 1000 4

    # The class's failures, each named, on the case of a thousand images.
    dir=$work/thousand
    failing() {
        local what=$1 expected=$2
        rm -f "$dir/broken.jar"
        (cd "$dir/broken" && jar cf "$dir/broken.jar" res)
        local printed
        printed=$(run_midlet "$dir/class.jar" "$dir/broken.jar" ClassMidlet "$dir/cuts-$what")
        [[ $printed == $expected ]] || fail "$what: the class said '$printed', not '$expected'"
        # Streams stay closed on every failure.
        [ "$(awk '$1 == "opened" { print $2 }' "$dir/cuts-$what/figures")" = \
          "$(awk '$1 == "closed" { print $2 }' "$dir/cuts-$what/figures")" ] || fail "$what: a stream was left open"
    }
    reset_broken() {
        rm -rf "$dir/broken"
        cp -r "$dir/res" "$dir/broken"
    }
    reset_broken
    rm "$dir/broken/res/img/MixImage_2.dat"
    failing missing "/res/img/MixImage_2.dat is missing"
    reset_broken
    length=$(stat -c %s "$dir/broken/res/img/MixImage_3.dat")
    truncate -s -1 "$dir/broken/res/img/MixImage_3.dat"
    failing short "/res/img/MixImage_3.dat is shorter than $length bytes"
    reset_broken
    printf 'x' >> "$dir/broken/res/img/MixImage_3.dat"
    failing long "/res/img/MixImage_3.dat is longer than $length bytes: it is not the chunk this class was written for"
}

# An image too large for a small heap, and 20,000 images in one class.
large_cases() {
    # An image too large for the phone's heap: glimpak-pack warns, and on a JVM
    # of 16 MB, where the stub Image takes the heap the pixels need, both forms
    # name the image and its decoded size instead of dying of OutOfMemoryError.
    heap=$work/heap
    mkdir -p "$heap/src" "$heap/fragment" "$heap/class" "$heap/res/res/img"
    printf '%s\n' a.png | make_pngs "$heap/src"
    python3 -c '
import struct, sys, zlib
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
deflate = zlib.compressobj(9)
idat = b"".join(deflate.compress(b"\0" * 10001) for _ in range(10000)) + deflate.flush()
with open(sys.argv[1], "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 10000, 10000, 8, 0, 0, 0, 0))
            + chunk(b"IDAT", idat) + chunk(b"IEND", b""))
' "$heap/src/big.png"
    for form in fragment class; do
        extra=()
        [ "$form" = class ] && extra=(--java-class=com.example.Sprites --resource-path=/res/img)
        "$pack" --type png --out "$heap/$form" "${extra[@]}" "$heap/src" < /dev/null > /dev/null 2> "$heap/pack.err" \
            || fail "the large image: glimpak-pack: $(cat "$heap/pack.err")"
        grep -qF "big.png: is 10000x10000 pixels, 400000000 bytes decoded at 4 bytes a pixel, more than the heap budget of 2048 KB" \
            "$heap/pack.err" || fail "no heap warning: $(cat "$heap/pack.err")"
    done
    awk -v text="$heap/fragment/MixImageText.txt" '
        $0 == "@LOADER_TEXT@" { while ((getline line < text) > 0) print line; next }
        { print }' "$here/midp/FragmentMidlet.java.in" > "$heap/FragmentMidlet.java"
    build "$heap/fragment.jar" "$heap/fragment-classes" "$heap/FragmentMidlet.java"
    build "$heap/class.jar" "$heap/class-classes" "$here/midp/ClassMidlet.java" "$heap/class/Sprites.java"
    (cd "$heap/fragment" && jar cf "$heap/fragment-res.jar" MixImage_*.dat)
    cp "$heap"/class/MixImage_*.dat "$heap/res/res/img/"
    (cd "$heap/res" && jar cf "$heap/class-res.jar" res)
    size="10000x10000 pixels take 400000000 bytes decoded"
    printed=$(HEAP=16m run_midlet "$heap/class.jar" "$heap/class-res.jar" ClassMidlet "$heap/cuts-class")
    [ "$printed" = "imgbig in /res/img/MixImage_2.dat does not fit in the heap: $size" ] \
        || fail "the class on a small heap said '$printed'"
    cmp -s "$heap/cuts-class/cut_1.bin" "$heap/src/a.png" || fail "the class on a small heap lost the image before"
    printed=$(HEAP=16m run_midlet "$heap/fragment.jar" "$heap/fragment-res.jar" FragmentMidlet "$heap/cuts-fragment")
    [ "$printed" = "java.io.IOException: imgbig in MixImage_2.dat does not fit in the heap: $size" ] \
        || fail "the fragment on a small heap said '$printed'"
    echo "a 10000x10000 image on a 16 MB heap: both forms throw an IOException that names it and its decoded size"

    # 20,000 images in one class, over as many methods as javac needs, and the
    # class's share of the JAR across them.
    many=$work/many
    mkdir -p "$many/src" "$many/out" "$many/res/res/img"
    seq -f 'p%05g.png' 1 20000 | make_pngs "$many/src"
    "$pack" --type png --size 64 --out "$many/out" --manifest "$many/m.json" --java-class=com.example.Sprites \
        --resource-path=/res/img "$many/src" < /dev/null > "$many/said" 2> "$many/pack.err" \
        || fail "20,000 images: glimpak-pack: $(cat "$many/pack.err")"
    [ ! -s "$many/pack.err" ] || fail "20,000 images: glimpak-pack warned: $(cat "$many/pack.err")"
    build "$many/class.jar" "$many/classes" "$here/midp/ClassMidlet.java" "$many/out/Sprites.java"
    cp "$many"/out/MixImage_*.dat "$many/res/res/img/"
    (cd "$many/res" && jar cf "$many/res.jar" res)
    printed=$(run_midlet "$many/class.jar" "$many/res.jar" ClassMidlet "$many/cuts")
    [ -z "$printed" ] || fail "20,000 images: the class printed: $printed"
    expect_exact "$many/cuts" "$many/m.json" "$many/out/Sprites.java"
    expect_figures "$many/cuts" "$many/m.json" "$many/res.jar" "res/img/"
    expect_class_share "20,000 images" "$many/said" "$many/class.jar"
    echo "20,000 images: one class of $(grep -c '^	private static void load[0-9]*(' "$many/out/Sprites.java") load methods, byte-exact"
}

# The parts run apart when named, so that CTest can run them side by side;
# all of them when none is.
parts=("${@:3}")
[ ${#parts[@]} -gt 0 ] || parts=(small thousand large)
for part in "${parts[@]}"; do
    case $part in
        small) small_cases ;;
        thousand) thousand_case ;;
        large) large_cases ;;
        *) fail "no part $part" ;;
    esac
done
echo "${parts[*]}: both loader forms pass a CLDC 1.1 / MIDP 2.0 build with ProGuard's preverifier; figures agree with the JAR"
