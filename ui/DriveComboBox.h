#pragma once

#include "ui/Volumes.h"

#include <QComboBox>

#include <string>
#include <vector>

// The drive selector: the root and the recognisable volumes, each shown by
// its mount point and name. It starts on the volume that holds the current
// working directory and reports every change of the volume shown.
class TDriveComboBox : public QComboBox {
    Q_OBJECT

public:
    TDriveComboBox(const QString& objectName, QRect geometry, QWidget* parent);

    // The mount point of the volume shown.
    const std::string& Drive() const;
    // Shows the volume that holds the folder.
    void SetDriveOf(const std::string& folder);

signals:
    void Change();

private:
    void Shown(int index);

    std::vector<TVolume> FVolumes;
    int FShown = -1;
};
