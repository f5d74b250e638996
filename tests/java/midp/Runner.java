import java.io.FileOutputStream;
import java.io.FilterInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.PrintStream;
import java.lang.reflect.Method;
import java.util.Random;
import java.util.zip.ZipEntry;
import java.util.zip.ZipFile;
import javax.microedition.lcdui.Image;

// Starts a preverified MIDlet on the desktop JVM as a phone would: its classes
// come from the application JAR, and every resource from a compressed JAR
// through a stream that gives 1 to 7 bytes per read, as a phone's may.
//   java Runner APP_JAR RESOURCE_JAR MIDLET_CLASS CUTS_FOLDER
// Writes each cut image to CUTS_FOLDER/cut_<n>.bin, in the order the loader
// made them, and CUTS_FOLDER/figures: the largest array the loader cut from,
// and how many resource streams it opened and closed.
public class Runner {
    static int opened;
    static int closed;

    static final class Dribble extends FilterInputStream {
        private final Random random = new Random(42);
        private boolean isClosed;

        Dribble(InputStream in) {
            super(in);
        }

        @Override
        public int read(byte[] b, int off, int len) throws IOException {
            return super.read(b, off, Math.min(len, 1 + random.nextInt(7)));
        }

        @Override
        public int available() {
            return 0; // what a phone may say of a compressed entry
        }

        @Override
        public void close() throws IOException {
            if (!isClosed)
                ++closed;
            isClosed = true;
            super.close();
        }
    }

    static final class PhoneLoader extends ClassLoader {
        private final ZipFile app;
        private final ZipFile resources;

        PhoneLoader(ZipFile app, ZipFile resources) {
            super(Runner.class.getClassLoader());
            this.app = app;
            this.resources = resources;
        }

        @Override
        protected Class<?> findClass(String name) throws ClassNotFoundException {
            ZipEntry entry = app.getEntry(name.replace('.', '/') + ".class");
            if (entry == null)
                throw new ClassNotFoundException(name);
            try (InputStream in = app.getInputStream(entry)) {
                byte[] bytes = in.readAllBytes();
                return defineClass(name, bytes, 0, bytes.length);
            } catch (IOException e) {
                throw new ClassNotFoundException(name, e);
            }
        }

        @Override
        public InputStream getResourceAsStream(String name) {
            ZipEntry entry = resources.getEntry(name);
            if (entry == null)
                return null;
            try {
                ++opened;
                return new Dribble(resources.getInputStream(entry));
            } catch (IOException e) {
                return null;
            }
        }
    }

    public static void main(String[] args) throws Exception {
        try (ZipFile app = new ZipFile(args[0]); ZipFile resources = new ZipFile(args[1])) {
            Class<?> midlet = new PhoneLoader(app, resources).loadClass(args[2]);
            Object instance = midlet.getDeclaredConstructor().newInstance();
            Method startApp = midlet.getDeclaredMethod("startApp");
            startApp.setAccessible(true);
            startApp.invoke(instance);
        }
        int n = 0;
        for (byte[] cut : Image.cuts()) {
            try (FileOutputStream out = new FileOutputStream(args[3] + "/cut_" + ++n + ".bin")) {
                out.write(cut);
            }
        }
        try (PrintStream figures = new PrintStream(args[3] + "/figures")) {
            figures.println("largest_array " + Image.largestArray());
            figures.println("opened " + opened);
            figures.println("closed " + closed);
        }
    }
}
