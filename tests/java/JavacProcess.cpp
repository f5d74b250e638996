/*
 * Forks a child that runs java and talks to it over two pipes, one line out and one line back for
 * each compile. Replies carry no mark of their request, so calls must follow one another.
 */
#include "tests/java/JavacProcess.h"

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void Pipe(int (&ends)[2])
{
    if (pipe(ends) != 0)
        throw std::runtime_error("pipe failed");
}

} // namespace

TJavacProcess::TJavacProcess(const std::string& stubs)
{
    int requests[2];
    int replies[2];
    Pipe(requests);
    Pipe(replies);
    const std::string source = stubs + "/CompileEach.java";
    FPid = fork();
    if (FPid < 0)
        throw std::runtime_error("fork failed");
    if (FPid == 0) {
        if (dup2(requests[0], STDIN_FILENO) < 0 || dup2(replies[1], STDOUT_FILENO) < 0)
            _exit(127);
        // The child must drop its copy of the write end of requests, or its input would never end.
        for (int end : {requests[0], requests[1], replies[0], replies[1]})
            close(end);
        execlp("java", "java", source.c_str(), stubs.c_str(), static_cast<char*>(nullptr));
        // _exit, so that the child does not flush its copy of the parent's buffered output.
        _exit(127);
    }
    close(requests[0]);
    // With this copy gone, fgets sees the end of the stream if the JVM dies, instead of waiting
    // forever.
    close(replies[1]);
    FRequests = fdopen(requests[1], "w");
    FReplies = fdopen(replies[0], "r");
    if (FRequests == nullptr || FReplies == nullptr)
        throw std::runtime_error("fdopen failed");
}

TJavacProcess::~TJavacProcess()
{
    // This has to come before waitpid: the JVM stops only once its input ends.
    std::fclose(FRequests);
    std::fclose(FReplies);
    int status = 0;
    while (waitpid(FPid, &status, 0) < 0 && errno == EINTR) {}
}

int TJavacProcess::Compile(const std::string& folder, const std::string& encoding)
{
    if (std::fprintf(FRequests, "%s %s\n", encoding.c_str(), folder.c_str()) < 0 ||
        std::fflush(FRequests) != 0)
        throw std::runtime_error("the JVM that runs javac takes no more requests");
    char verdict[16];
    if (std::fgets(verdict, sizeof verdict, FReplies) == nullptr)
        throw std::runtime_error("the JVM that runs javac ended without a verdict on " + folder);
    return std::atoi(verdict);
}
