// Prints, as a C++ initialiser list of inclusive code point ranges, the
// characters that Java accepts inside an identifier (part), at its start
// (start), or that javac drops from an identifier when it reads it
// (ignorable):
//   javac JavaCharacterRanges.java
//   java JavaCharacterRanges part > ../JavaIdentifierRanges.inc
//   java JavaCharacterRanges start > ../JavaIdentifierStartRanges.inc
//   java JavaCharacterRanges ignorable > ../JavaIgnorableRanges.inc
import java.util.function.IntPredicate;

public class JavaCharacterRanges {
    public static void main(String[] args) {
        final String table = args.length == 1 ? args[0] : "";
        final IntPredicate test;
        final String what;
        switch (table) {
        case "part":
            test = Character::isJavaIdentifierPart;
            what = "may stand inside a Java identifier (Character.isJavaIdentifierPart)";
            break;
        case "start":
            test = Character::isJavaIdentifierStart;
            what = "may begin a Java identifier (Character.isJavaIdentifierStart)";
            break;
        case "ignorable":
            test = Character::isIdentifierIgnorable;
            what = "javac leaves out of an identifier (Character.isIdentifierIgnorable)";
            break;
        default:
            System.err.println("usage: java JavaCharacterRanges part|start|ignorable");
            System.exit(2);
            return;
        }
        StringBuilder out = new StringBuilder();
        out.append("// Code points that ").append(what).append(",\n");
        out.append("// as inclusive ranges; written by tools/JavaCharacterRanges.java under Java ")
           .append(System.getProperty("java.specification.version")).append(".\n");
        int perLine = 0;
        int start = -1;
        for (int c = 0; c <= Character.MAX_CODE_POINT + 1; ++c) {
            boolean in = c <= Character.MAX_CODE_POINT && test.test(c);
            if (in && start < 0)
                start = c;
            if (!in && start >= 0) {
                out.append(perLine == 0 ? "" : " ")
                   .append(String.format("{0x%04X, 0x%04X},", start, c - 1));
                if (++perLine == 4) {
                    out.append('\n');
                    perLine = 0;
                }
                start = -1;
            }
        }
        if (perLine != 0)
            out.append('\n');
        System.out.print(out);
    }
}
