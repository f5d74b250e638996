#include "PackCommand.h"

#include <clocale>

int main(int argc, char* argv[])
{
    // Collation (the packing order) and the column formats follow the user's locale.
    std::setlocale(LC_ALL, "");
    return RunPackCommand(argc, argv);
}
