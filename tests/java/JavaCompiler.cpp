/*
 * Turns image names and a chunk plan into loader text, wraps that text in a Java class, and runs
 * javac on saved sources. The caller has to write the class into the folder between LoaderClass
 * and Javac, because Javac is given only file names and looks for them there.
 */
#include "tests/java/JavaCompiler.h"

#include "core/LoaderText.h"
#include "testsupport/TestSupport.h"

#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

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
        // Chunks count from 1 and one step is taken per change, so the plan may raise the number
        // by at most one from image to image. If the first image is in chunk 2, chunk 1 is closed
        // with ChunkLengths[0] before chunk 2 starts.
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
    // The + 1 leaves the last declaration its line feed and gives the empty line to the method.
    // Without an empty line, npos + 1 wraps to 0 and the whole text goes into the method.
    const std::size_t split = none ? 0 : loaderText.find("\n\n") + 1;
    return head + loaderText.substr(0, split) + "void load() {\n" + loaderText.substr(split) + "}\n}\n";
}

TJavacResult Javac(const std::string& folder, const std::vector<std::string>& sourceNames)
{
    std::vector<std::string> arguments = {"javac",  "-encoding",        "UTF-8",       "-Xmaxerrs",
                                          "100000", "-implicit:none",   "-sourcepath", GLIMPAK_JAVA_STUBS,
                                          "-d",     folder + "/classes"};
    for (const std::string& name : sourceNames)
        arguments.push_back(folder + "/" + name);
    std::vector<char*> argv;
    // These pointers lead into the strings of arguments, so that vector must not change before
    // execvp.
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    const std::string diagnostics = folder + "/javac.out";
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        if (!freopen(diagnostics.c_str(), "w", stderr) || dup2(STDERR_FILENO, STDOUT_FILENO) < 0)
            _exit(127);
        execvp("javac", argv.data());
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            throw std::runtime_error("waitpid failed");
    // Status 1 means errors in the sources, which is a result for the caller. A higher status,
    // such as 127 from a failed exec, or death by a signal gives no verdict and throws.
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1)
        throw std::runtime_error("javac did not run: " + ReadFile(diagnostics));
    return {WEXITSTATUS(status) == 0, ReadFile(diagnostics)};
}
