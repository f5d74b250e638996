#include "cli/Diagnostics.h"
#include "core/Disk.h"
#include "cli/ExitStatus.h"
#include "cli/PackCommand.h"

#include <cstdio>
#include <iostream>

int main(int argc, char* argv[])
{
    Disk::UseUserLocale();
    Disk::PrepareStandardStreams();
    // Threads that make keys, look names up and deflate let go of memory
    // the run then takes again: a build counts its peak.
    Disk::ShareOneMemoryPool();
    std::vector<std::string> arguments = Disk::ProgramArguments(argc, argv);
    std::vector<char*> pointers;
    for (std::string& argument : arguments)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    const int status = RunPackCommand(static_cast<int>(arguments.size()), pointers.data());
    // A summary or help text that never reached its reader is a failure a
    // build script must hear about, as with any other tool.
    ReleaseHeldLines();
    std::cout.flush();
    if ((std::fflush(stdout) != 0 || std::ferror(stdout) || !std::cout) && status == esDone) {
        PrintError("write error on standard output");
        return esRunFailed;
    }
    return status;
}
