#pragma once

#include <QIcon>
#include <QListWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The classic folder list: the current folder's ancestors from the root down,
// the current folder, then its subfolders, each indented by its depth. A
// double click or Enter on a folder opens it. Paths are the file system's
// bytes; dot folders are not shown, and a folder that cannot be read simply
// shows no subfolders.
//
// The subfolders are read on a worker thread and shown when read, a slice
// each turn of the event loop, as a file manager does: a folder of a million files takes a while to read
// whole, and the window is shown meanwhile. Lists that ask for the same folder at once share one reading.
class TDirectoryListBox : public QListWidget {
    Q_OBJECT

public:
    TDirectoryListBox(const QString& objectName, QRect geometry, const QIcon& folderIcon, QWidget* parent);

    const std::string& Directory() const { return FDirectory; }
    // Moves to the folder and reports a change when it is another one.
    void SetDirectory(const std::string& folder);
    // Whether the current folder's subfolders are shown yet.
    bool SubfoldersShown() const { return FSubfoldersShown; }

signals:
    void Change();
    // The folder shown was opened again.
    void Reopened();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Open(const QListWidgetItem* item);
    void Fill();
    void ShowSubfolders(std::uint64_t reading, const std::shared_ptr<const std::vector<std::string>>& names,
                        std::size_t from);
    void AddFolder(const std::string& path, const std::string& label, int depth);
    // The item's icon, the folder it stands for and its depth.
    void Describe(QListWidgetItem* item, const std::string& path, int depth);

    std::string FDirectory;
    QIcon FFolderIcon;
    // Which reading the list waits for: an older one that ends is ignored.
    std::uint64_t FReading = 0;
    bool FSubfoldersShown = false;
    int FSubDepth = 0;
};
