package java.lang;

import java.io.PrintStream;

public final class System {
    public static final PrintStream out = null;
    public static final PrintStream err = null;

    private System() {
    }

    public static native long currentTimeMillis();

    public static native void arraycopy(Object src, int srcPosition, Object dst, int dstPosition, int length);

    public static native void gc();

    public static native String getProperty(String key);
}
