// Prints the code point ranges that Java accepts inside an identifier, as the
// C++ initialiser list in ../JavaIdentifierRanges.inc:
//   javac JavaIdentifierRanges.java && java JavaIdentifierRanges > ../JavaIdentifierRanges.inc
public class JavaIdentifierRanges {
    public static void main(String[] args) {
        StringBuilder out = new StringBuilder();
        out.append("// Code points that may stand inside a Java identifier (Character.isJavaIdentifierPart),\n");
        out.append("// as inclusive ranges; written by tools/JavaIdentifierRanges.java under Java ")
           .append(System.getProperty("java.specification.version")).append(".\n");
        int perLine = 0;
        int start = -1;
        for (int c = 0; c <= Character.MAX_CODE_POINT + 1; ++c) {
            boolean part = c <= Character.MAX_CODE_POINT && Character.isJavaIdentifierPart(c);
            if (part && start < 0)
                start = c;
            if (!part && start >= 0) {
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
