#pragma once

#include <QString>

#include <string>
#include <vector>

// What the drive selectors offer in place of drive letters: the root folder
// and the mounted volumes a user would recognise.
struct TVolume {
    std::string MountPoint; // file system bytes
    QString Name;           // the volume's label, or failing that its device
};

// A file system that holds the user's files, as opposed to the kernel's and
// the service manager's pseudo file systems, memory-backed scratch space and
// single files bind-mounted into place.
bool IsRecognisableVolume(const QString& fileSystemType, const QString& mountPoint, bool mountPointIsFolder);

// The root first, then the other recognisable volumes by mount point.
std::vector<TVolume> RecognisableVolumes();

// The volume among these whose mount point is the longest prefix of the
// folder (the root when no other one holds it).
std::size_t VolumeHolding(const std::vector<TVolume>& volumes, const std::string& folder);
