package java.io;

public class PrintStream {
    public PrintStream(OutputStream out) {
    }

    public void print(String s) {
    }

    public void println() {
    }

    public void println(String x) {
    }

    public void println(Object x) {
    }

    public void println(int x) {
    }

    public void flush() {
    }
}
