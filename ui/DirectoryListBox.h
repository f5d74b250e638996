#pragma once

#include <QIcon>
#include <QListWidget>

#include <string>

// The classic folder list: the current folder's ancestors from the root down,
// the current folder, then its subfolders, each indented by its depth. A
// double click or Enter on a folder opens it. Paths are the file system's
// bytes; dot folders are not shown, and a folder that cannot be read simply
// shows no subfolders.
class TDirectoryListBox : public QListWidget {
    Q_OBJECT

public:
    TDirectoryListBox(const QString& objectName, QRect geometry, const QIcon& folderIcon,
                      QWidget* parent);

    const std::string& Directory() const { return FDirectory; }
    // Moves to the folder and reports a change when it is another one.
    void SetDirectory(const std::string& folder);

signals:
    void Change();
    // The folder shown was opened again.
    void Reopened();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Open(const QListWidgetItem* item);
    void Fill();
    void AddFolder(const std::string& path, const std::string& label, int depth);

    std::string FDirectory;
    QIcon FFolderIcon;
};
