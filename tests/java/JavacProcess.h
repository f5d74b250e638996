#pragma once

#include <cstdio>
#include <string>
#include <sys/types.h>

// One JVM that runs the real javac for as many compiles as the test program
// asks of it (CompileEach.java, started in the source-file mode of java):
// javac warms up once instead of starting cold for every case.
class TJavacProcess {
public:
    // Starts "java STUBS/CompileEach.java STUBS".
    explicit TJavacProcess(const std::string& stubs);
    // Ends the JVM: it stops at the end of its input.
    ~TJavacProcess();
    TJavacProcess(const TJavacProcess&) = delete;
    TJavacProcess& operator=(const TJavacProcess&) = delete;

    // Compiles every .java file in FOLDER, read in ENCODING, into
    // FOLDER/classes; javac's messages are in FOLDER/javac.out. javac's exit
    // status: 0 compiled, 1 refused, higher when javac could not run.
    int Compile(const std::string& folder, const std::string& encoding);

private:
    pid_t FPid = -1;
    std::FILE* FRequests = nullptr;
    std::FILE* FReplies = nullptr;
};
