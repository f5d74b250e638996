#include "cli/FilesFrom.h"

#include "cli/UsageError.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <iostream>

namespace {

std::vector<std::string> ReadNames(std::istream& in, char separator)
{
    std::vector<std::string> names;
    for (std::string name; std::getline(in, name, separator);)
        if (!name.empty())
            names.push_back(std::move(name));
    return names;
}

[[noreturn]] void CannotRead(const std::string& path, int error)
{
    throw TUsageError("cannot read '" + path + "' (--files-from): " + std::strerror(error));
}

} // namespace

std::vector<std::string> ReadFilesFrom(const std::string& path, bool nullSeparated)
{
    const char separator = nullSeparated ? '\0' : '\n';
    if (path == "-") {
        std::vector<std::string> names = ReadNames(std::cin, separator);
        if (std::cin.bad())
            CannotRead("standard input", errno);
        return names;
    }
    errno = 0;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        CannotRead(path, errno);
    std::vector<std::string> names = ReadNames(file, separator);
    if (file.bad())
        CannotRead(path, errno);
    return names;
}

std::vector<std::string> ReadFilesFrom(const std::vector<std::string>& paths, bool nullSeparated)
{
    std::vector<std::string> names;
    for (const std::string& path : paths) {
        std::vector<std::string> listed = ReadFilesFrom(path, nullSeparated);
        names.insert(names.end(), std::make_move_iterator(listed.begin()),
                     std::make_move_iterator(listed.end()));
    }
    return names;
}

std::string NoneListedText(const std::vector<std::string>& paths)
{
    std::string text;
    for (const std::string& path : paths)
        text += (text.empty() ? "--files-from " : " and --files-from ") + path;
    return text + (paths.size() == 1 ? " lists none" : " list none");
}
