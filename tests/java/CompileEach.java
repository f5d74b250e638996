// Compiles the sources of each folder on its own with the real javac, in one
// JVM, as ASCII (-encoding US-ASCII), and prints one verdict line a folder:
// "compiled", or "refused" and what javac said.
//   java CompileEach STUB_SOURCE_PATH FOLDER...
import javax.tools.JavaCompiler;
import javax.tools.ToolProvider;
import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.PrintStream;
import java.util.ArrayList;
import java.util.List;

public class CompileEach {
    public static void main(String[] args) throws Exception {
        JavaCompiler javac = ToolProvider.getSystemJavaCompiler();
        String stubs = args[0];
        for (int i = 1; i < args.length; ++i) {
            File folder = new File(args[i]);
            List<String> options = new ArrayList<>(List.of("-encoding", "US-ASCII", "-implicit:none",
                "-sourcepath", stubs, "-d", new File(folder, "classes").getPath()));
            for (File f : folder.listFiles())
                if (f.getName().endsWith(".java"))
                    options.add(f.getPath());
            ByteArrayOutputStream err = new ByteArrayOutputStream();
            int status = javac.run(null, err, err, options.toArray(new String[0]));
            System.out.println(status == 0 ? "compiled" : "refused " + err.toString().replace('\n', ' '));
        }
    }
}
