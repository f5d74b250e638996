/*
 * Builds the list of volumes offered for choosing and finds which of them holds a given folder.
 * The root always takes index 0; the other mounted volumes follow it in path order once their file
 * system type and place in the tree have passed a filter. The search relies on that order, because
 * index 0 is its answer when no longer mount point matches.
 */
#include "ui/Volumes.h"

#include "ui/Bytes.h"
#include "core/Path.h"

#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

namespace {

const QStringList PseudoFileSystems = {
    "proc",     "sysfs",    "cgroup",    "cgroup2",     "devtmpfs",       "devpts",   "tmpfs",
    "ramfs",    "mqueue",   "debugfs",   "tracefs",     "securityfs",     "pstore",   "bpf",
    "configfs", "fusectl",  "hugetlbfs", "autofs",      "binfmt_misc",    "efivarfs", "rpc_pipefs",
    "nsfs",     "squashfs", "overlay",   "fuse.portal", "fuse.gvfsd-fuse"};

const QStringList SystemFolders = {"/proc", "/sys", "/dev", "/run", "/snap", "/boot/efi"};

// The added separator lets "/dev" cover "/dev/shm" but not "/device".
bool IsUnder(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder + QChar(PathSeparator));
}

// Without a label the last part of the device path serves: "/dev/sda1" gives "sda1", and a device
// with no separator is kept whole.
QString NameOf(const QStorageInfo& volume)
{
    if (!volume.name().isEmpty())
        return volume.name();
    const QString device = QFile::decodeName(volume.device());
    return device.mid(device.lastIndexOf(QChar(PathSeparator)) + 1);
}

bool IsPrefixFolder(const std::string& mountPoint, const std::string& folder)
{
    if (mountPoint.size() == 1)
        return true; // the root holds everything
    // "/mnt/a" holds "/mnt/a" and "/mnt/a/b", but not "/mnt/ab".
    return folder.compare(0, mountPoint.size(), mountPoint) == 0 &&
           (folder.size() == mountPoint.size() || folder[mountPoint.size()] == PathSeparator);
}

} // namespace

bool IsRecognisableVolume(const QString& fileSystemType, const QString& mountPoint, bool mountPointIsFolder)
{
    if (!mountPointIsFolder || PseudoFileSystems.contains(fileSystemType))
        return false;
    return std::none_of(SystemFolders.begin(), SystemFolders.end(),
                        [&](const QString& folder) { return IsUnder(mountPoint, folder); });
}

std::vector<TVolume> RecognisableVolumes()
{
    std::vector<TVolume> volumes{{std::string(1, PathSeparator), QStorageInfo::root().name()}};
    QList<QStorageInfo> mounted = QStorageInfo::mountedVolumes();
    std::sort(mounted.begin(), mounted.end(),
              [](const QStorageInfo& a, const QStorageInfo& b) { return a.rootPath() < b.rootPath(); });
    for (const QStorageInfo& volume : mounted) {
        const QString mountPoint = volume.rootPath();
        if (!volume.isValid() || !volume.isReady())
            continue;
        // The root is listed already and skips the filter, so it stays even on a type such as
        // overlay.
        if (mountPoint == "/") {
            volumes.front().Name = NameOf(volume);
            continue;
        }
        if (!IsRecognisableVolume(QString::fromLatin1(volume.fileSystemType()), mountPoint,
                                  QFileInfo(mountPoint).isDir()))
            continue;
        const std::string bytes = ToBytes(mountPoint);
        // Volumes mounted on the same path give one entry, the first met.
        if (std::none_of(volumes.begin(), volumes.end(),
                         [&](const TVolume& known) { return known.MountPoint == bytes; }))
            volumes.push_back({bytes, NameOf(volume)});
    }
    return volumes;
}

std::size_t VolumeHolding(const std::vector<TVolume>& volumes, const std::string& folder)
{
    std::size_t best = 0;
    for (std::size_t i = 0; i < volumes.size(); ++i)
        if (IsPrefixFolder(volumes[i].MountPoint, folder) &&
            volumes[i].MountPoint.size() > volumes[best].MountPoint.size())
            best = i;
    return best;
}
