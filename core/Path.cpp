#include "Path.h"

std::string JoinPath(const std::string& folder, const std::string& name)
{
    std::string path;
    path.reserve(folder.size() + 1 + name.size());
    path += folder;
    if (folder.empty() || folder.back() != PathSeparator)
        path += PathSeparator;
    path += name;
    return path;
}

std::string WithoutTrailingSeparators(std::string path)
{
    while (path.size() > 1 && path.back() == PathSeparator)
        path.pop_back();
    return path;
}

std::string FolderPart(const std::string& path)
{
    const std::size_t slash = path.rfind(PathSeparator);
    if (slash == std::string::npos)
        return std::string();
    return slash == 0 ? std::string(1, PathSeparator) : path.substr(0, slash);
}
