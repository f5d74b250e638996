#include "DirectoryListBox.h"

#include "Bytes.h"
#include "ItemDelegate.h"
#include "Path.h"
#include "Subfolders.h"

#include <QKeyEvent>

#include <vector>

namespace {

constexpr int PathRole = Qt::UserRole + 1;
constexpr int ItemHeight = 16;
constexpr int IndentStep = 10;
const std::string Root(1, PathSeparator);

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
    const std::string trimmed = WithoutTrailingSeparators(folder);
    const std::string target = trimmed.empty() ? Root : trimmed;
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
    if (item == nullptr)
        return;
    const std::string before = FDirectory;
    SetDirectory(item->data(PathRole).toByteArray().toStdString());
    // Opening the folder shown looks at it afresh.
    if (FDirectory == before) {
        Fill();
        emit Reopened();
    }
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
