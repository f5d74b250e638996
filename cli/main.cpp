#include "Diagnostics.h"
#include "ExitStatus.h"
#include "PackCommand.h"

#include <clocale>
#include <cstdio>
#include <iostream>

int main(int argc, char* argv[])
{
    // Collation (the packing order) and the column formats follow the user's locale.
    std::setlocale(LC_ALL, "");
    const int status = RunPackCommand(argc, argv);
    // A summary or help text that never reached its reader is a failure a
    // build script must hear about, as with any other tool.
    std::cout.flush();
    if ((std::fflush(stdout) != 0 || std::ferror(stdout) || !std::cout) && status == esDone) {
        PrintError("write error on standard output");
        return esRunFailed;
    }
    return status;
}
