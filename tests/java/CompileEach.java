// Compiles the sources of each folder it is told on its own with the real
// javac, all in this one JVM, and answers each with javac's exit status on a
// line of its own (0 compiled, 1 refused, 2 javac could not run), javac's
// messages in FOLDER/javac.out as UTF-8. Each request is a line
// "ENCODING FOLDER"; the program ends at the end of its input.
//   java CompileEach.java STUB_SOURCE_PATH
import javax.tools.JavaCompiler;
import javax.tools.StandardJavaFileManager;
import javax.tools.ToolProvider;
import java.io.BufferedReader;
import java.io.File;
import java.io.InputStreamReader;
import java.io.PrintWriter;
import java.io.StringWriter;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.List;

public class CompileEach {
    public static void main(String[] args) throws Exception {
        JavaCompiler javac = ToolProvider.getSystemJavaCompiler();
        String stubs = args[0];
        BufferedReader requests = new BufferedReader(new InputStreamReader(System.in, StandardCharsets.UTF_8));
        for (String request; (request = requests.readLine()) != null;) {
            int space = request.indexOf(' ');
            File folder = new File(request.substring(space + 1));
            List<String> options = List.of("-encoding", request.substring(0, space), "-Xmaxerrs", "100000",
                "-implicit:none", "-sourcepath", stubs, "-d", new File(folder, "classes").getPath());
            List<File> sources = new ArrayList<>();
            for (File f : folder.listFiles())
                if (f.getName().endsWith(".java"))
                    sources.add(f);
            StringWriter messages = new StringWriter();
            int status;
            try (StandardJavaFileManager files = javac.getStandardFileManager(null, null, null)) {
                status = javac.getTask(messages, files, null, options, null,
                    files.getJavaFileObjectsFromFiles(sources)).call() ? 0 : 1;
            } catch (RuntimeException e) {
                e.printStackTrace(new PrintWriter(messages));
                status = 2;
            }
            Files.writeString(new File(folder, "javac.out").toPath(), messages.toString(), StandardCharsets.UTF_8);
            System.out.println(status);
            System.out.flush();
        }
    }
}
