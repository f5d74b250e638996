/*
 * Offers the volumes in the order of FVolumes, so that a row's index is also the volume's index.
 * Changes by the user and by SetDriveOf both pass through Shown, which reports them.
 */
#include "ui/DriveComboBox.h"

#include "ui/Bytes.h"

#include <QDir>

TDriveComboBox::TDriveComboBox(const QString& objectName, QRect geometry, QWidget* parent)
    : QComboBox(parent), FVolumes(RecognisableVolumes())
{
    setObjectName(objectName);
    setGeometry(geometry);
    for (const TVolume& volume : FVolumes) {
        const QString mountPoint = FromBytes(volume.MountPoint);
        addItem(volume.Name.isEmpty() ? mountPoint : mountPoint + "  [" + volume.Name + "]");
    }
    // Set before the signal is connected, so building the list reports no change.
    FShown = static_cast<int>(VolumeHolding(FVolumes, ToBytes(QDir::currentPath())));
    setCurrentIndex(FShown);
    connect(this, &QComboBox::currentIndexChanged, this, &TDriveComboBox::Shown);
}

const std::string& TDriveComboBox::Drive() const
{
    return FVolumes.at(static_cast<std::size_t>(FShown)).MountPoint;
}

void TDriveComboBox::SetDriveOf(const std::string& folder)
{
    setCurrentIndex(static_cast<int>(VolumeHolding(FVolumes, folder)));
}

void TDriveComboBox::Shown(int index)
{
    // Qt gives -1 when no row is current; Drive needs a real index, so the last one stays.
    if (index < 0 || index == FShown)
        return;
    FShown = index;
    emit Change();
}
