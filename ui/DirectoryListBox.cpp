#include "DirectoryListBox.h"

#include "Bytes.h"
#include "Collation.h"
#include "ItemDelegate.h"
#include "Path.h"

#include <QKeyEvent>

#include <algorithm>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr int PathRole = Qt::UserRole + 1;
constexpr int ItemHeight = 16;
constexpr int IndentStep = 10;
const std::string Root(1, PathSeparator);

std::string WithoutTrailingSeparators(std::string folder)
{
    while (folder.size() > 1 && folder.back() == PathSeparator)
        folder.pop_back();
    return folder.empty() ? Root : folder;
}

// "/a/b" gives "/", "/a", "/a/b".
std::vector<std::string> FolderChain(const std::string& folder)
{
    std::vector<std::string> chain{Root};
    if (folder == Root)
        return chain;
    std::size_t end = 0;
    do {
        end = folder.find(PathSeparator, end + 1);
        chain.push_back(folder.substr(0, end));
    } while (end != std::string::npos);
    return chain;
}

std::string LastName(const std::string& path)
{
    return path == Root ? Root : path.substr(path.rfind(PathSeparator) + 1);
}

struct TDirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

// Read with the plain directory listing: a source folder may hold a hundred
// thousand files, and the entry type alone tells most of them from folders.
bool IsFolder(int dirFd, const dirent& entry)
{
    if (entry.d_type == DT_DIR)
        return true;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
        return false;
    struct stat info {};
    return fstatat(dirFd, entry.d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
}

std::vector<std::string> SubfolderNames(const std::string& folder)
{
    std::vector<std::pair<std::string, std::string>> keyed;
    const std::unique_ptr<DIR, TDirCloser> dir(opendir(folder.c_str()));
    if (!dir)
        return {};
    while (const dirent* entry = readdir(dir.get()))
        if (entry->d_name[0] != '.' && IsFolder(dirfd(dir.get()), *entry))
            keyed.emplace_back(CollationKey(entry->d_name), entry->d_name);
    std::sort(keyed.begin(), keyed.end());
    std::vector<std::string> names;
    names.reserve(keyed.size());
    for (auto& [key, name] : keyed)
        names.push_back(std::move(name));
    return names;
}

} // namespace

TDirectoryListBox::TDirectoryListBox(const QString& objectName, QRect geometry,
                                     const QIcon& folderIcon, QWidget* parent)
    : QListWidget(parent), FFolderIcon(folderIcon)
{
    setObjectName(objectName);
    setGeometry(geometry);
    setItemDelegate(new TItemDelegate(ItemHeight, IndentStep, this));
    setIconSize(QSize(16, 16));
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemDoubleClicked, this, &TDirectoryListBox::Open);
}

void TDirectoryListBox::SetDirectory(const std::string& folder)
{
    const std::string target = WithoutTrailingSeparators(folder);
    if (target == FDirectory)
        return;
    FDirectory = target;
    Fill();
    emit Change();
}

void TDirectoryListBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Open(currentItem());
        return;
    }
    QListWidget::keyPressEvent(event);
}

void TDirectoryListBox::Open(const QListWidgetItem* item)
{
    if (item != nullptr)
        SetDirectory(item->data(PathRole).toByteArray().toStdString());
}

void TDirectoryListBox::Fill()
{
    clear();
    const std::vector<std::string> chain = FolderChain(FDirectory);
    for (std::size_t depth = 0; depth < chain.size(); ++depth)
        AddFolder(chain[depth], LastName(chain[depth]), static_cast<int>(depth));
    setCurrentRow(count() - 1);
    const int subDepth = static_cast<int>(chain.size());
    for (const std::string& name : SubfolderNames(FDirectory))
        AddFolder(JoinPath(FDirectory, name), name, subDepth);
}

void TDirectoryListBox::AddFolder(const std::string& path, const std::string& label, int depth)
{
    auto* item = new QListWidgetItem(FFolderIcon, FromBytes(label), this);
    item->setData(PathRole, QByteArray::fromStdString(path));
    item->setData(TItemDelegate::DepthRole, depth);
}
