#include "StaleChunks.h"

#include "Error.h"
#include "OutputNames.h"
#include "Path.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// n when the name is ChunkName(n) for some n >= 1, else 0.
std::int32_t ChunkNumber(const std::string& name)
{
    const std::string prefix = "MixImage_";
    const std::string suffix = ".dat";
    if (name.size() <= prefix.size() + suffix.size() || name.rfind(prefix, 0) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return 0;
    std::int32_t number = 0;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size() - suffix.size();
    const auto [end, error] = std::from_chars(first, last, number);
    if (error != std::errc() || end != last || number < 1)
        return 0;
    // "MixImage_07.dat" and "MixImage_+7.dat" are none of the run's names.
    return ChunkName(number) == name ? number : 0;
}

bool IsRegularFile(int folderFd, const char* name)
{
    struct stat info {};
    return fstatat(folderFd, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode);
}

struct TCloseFolder {
    void operator()(DIR* folder) const { closedir(folder); }
};

} // namespace

std::vector<std::int32_t> StaleChunks(const std::string& folder, std::int32_t lastChunk)
{
    std::vector<std::int32_t> numbers;
    const std::unique_ptr<DIR, TCloseFolder> listing(opendir(folder.c_str()));
    if (!listing)
        return numbers;
    const int folderFd = dirfd(listing.get());
    while (const dirent* entry = readdir(listing.get())) {
        const std::int32_t number = ChunkNumber(entry->d_name);
        if (number > lastChunk && IsRegularFile(folderFd, entry->d_name))
            numbers.push_back(number);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

void RemoveChunks(const std::string& folder, const std::vector<std::int32_t>& numbers)
{
    const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        throw TGlimpakError("Cannot open folder " + folder, std::strerror(errno));
    for (const std::int32_t number : numbers) {
        const std::string name = ChunkName(number);
        if (!IsRegularFile(folderFd, name.c_str()))
            continue;
        if (unlinkat(folderFd, name.c_str(), 0) != 0 && errno != ENOENT) {
            const int error = errno;
            close(folderFd);
            throw TGlimpakError("Cannot remove file " + JoinPath(folder, name), std::strerror(error));
        }
    }
    close(folderFd);
}
