/*
 * Turns a chunk plan into Java source and has javac judge it. A loader is driven through the plan
 * to give the text, the text is wrapped in a class, and the caller writes that class to a folder
 * which is then compiled. One compiler process, kept in a static, serves all the calls.
 */
#include "tests/java/JavaCompiler.h"

#include "core/LoaderText.h"
#include "tests/java/JavacProcess.h"
#include "testsupport/TestSupport.h"

#include <stdexcept>

std::string PlannedLoaderText(const std::vector<std::string>& names, const TChunkPlan& plan)
{
    TLoaderText loader;
    return PlannedLoaderText(names, plan, loader);
}

std::string PlannedLoaderText(const std::vector<std::string>& names, const TChunkPlan& plan,
                              TLoaderTemplate& loader)
{
    loader.Begin();
    std::int32_t chunk = 1;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const TPlacement& placed = plan.Files[i];
        // One step is enough only because the plan numbers its chunks without gaps. If the first
        // image is already in chunk 2, chunk 1 is ended with no image in it.
        if (placed.Chunk != chunk) {
            loader.AppendChunkEnd(chunk, plan.ChunkLengths[static_cast<std::size_t>(chunk - 1)]);
            loader.AppendChunkStart(++chunk);
        }
        loader.AppendImage(names[i], placed.Chunk, placed.Offset, placed.Length);
    }
    loader.Finish(chunk, plan.ChunkLengths.back());
    std::string text;
    loader.WriteTo([&text](const char* bytes, std::size_t size) { text.append(bytes, size); });
    return text;
}

std::string LoaderClass(const std::string& className, const std::string& loaderText,
                        TDeclarations declarations)
{
    const std::string head = "import java.io.InputStream;\n"
                             "import javax.microedition.lcdui.Image;\n"
                             "\n"
                             "class " +
                             className + " {\n";
    if (declarations == TDeclarations::InPlace)
        return head + "void load() {\n" + loaderText + "}\n}\n";
    // The declarations are the lines before the first empty one.
    const bool none = !loaderText.empty() && loaderText.front() == '\n';
    // The + 1 leaves the first line feed with the fields: "int a;\n\nx" has its pair at 6 and
    // splits at 7. With no empty line npos + 1 wraps to 0, and everything stays in the method.
    const std::size_t split = none ? 0 : loaderText.find("\n\n") + 1;
    return head + loaderText.substr(0, split) + "void load() {\n" + loaderText.substr(split) + "}\n}\n";
}

TJavacResult Javac(const std::string& folder, const std::string& encoding)
{
    static TJavacProcess javac(GLIMPAK_JAVA_STUBS);
    const int status = javac.Compile(folder, encoding);
    const std::string messages = ReadFile(JoinPath(folder, "javac.out"));
    // Status 1 is a verdict, handed back as not compiled; anything higher is none and must not
    // pass for a refusal.
    if (status > 1)
        throw std::runtime_error("javac did not run: " + messages);
    return {status == 0, messages};
}
