package java.lang;

public final class String {
    public String() {
    }

    public String(String value) {
    }

    public String(char[] value) {
    }

    public String(byte[] bytes) {
    }

    public String(byte[] bytes, String enc) throws java.io.UnsupportedEncodingException {
    }

    public native int length();

    public native char charAt(int index);

    public native boolean equals(Object anObject);

    public native int indexOf(int ch);

    public native int indexOf(int ch, int fromIndex);

    public native String substring(int beginIndex);

    public native String substring(int beginIndex, int endIndex);

    public native byte[] getBytes();

    public native String toString();

    public static native String valueOf(Object obj);

    public static native String valueOf(int i);
}
