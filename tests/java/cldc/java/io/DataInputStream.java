package java.io;

public class DataInputStream extends InputStream {
    protected InputStream in;

    public DataInputStream(InputStream in) {
    }

    public int read() throws IOException {
        return 0;
    }

    public final void readFully(byte[] b) throws IOException {
    }

    public final void readFully(byte[] b, int off, int len) throws IOException {
    }

    public final int readInt() throws IOException {
        return 0;
    }

    public void close() throws IOException {
    }
}
