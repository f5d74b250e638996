#include "ui/DirectoryListBox.h"

#include "ui/Bytes.h"
#include "ui/ItemDelegate.h"
#include "ui/VisibleText.h"
#include "core/Path.h"
#include "core/Subfolders.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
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
    // For "/a/b" the search starts past the leading separator and stops at 2, giving "/a"; the
    // next finds none, and substr up to npos gives the whole path.
    std::size_t end = 0;
    do {
        end = folder.find(PathSeparator, end + 1);
        chain.push_back(folder.substr(0, end));
    } while (end != std::string::npos);
    return chain;
}

std::string LastName(const std::string& path)
{
    // The general rule would give the root an empty label.
    return path == Root ? Root : path.substr(path.rfind(PathSeparator) + 1);
}

using TNames = std::shared_ptr<const std::vector<std::string>>;
using TNamesRead = std::function<void(const TNames& names)>;

// How many folders one turn of the event loop adds to the list: some 20 ms.
constexpr std::size_t SliceFolders = 1000;

// The folders being read, each with those waiting for it; kept on the
// window's thread only.
std::map<std::string, std::vector<TNamesRead>>& Readings()
{
    static std::map<std::string, std::vector<TNamesRead>> readings;
    return readings;
}

// Whether the application may be posted to, under its lock: a worker in a
// folder that never answered may come back while the application is being
// taken down, or after. Never freed, since such a worker may outlive even
// the program's static objects.
struct TPostBox {
    std::mutex Lock;
    const QCoreApplication* Open = nullptr;
};

TPostBox& PostBox()
{
    static auto* const box = new TPostBox;
    return *box;
}

// Opens the post box for the application of the window's thread, and has
// the application close it as it ends.
void OpenPostBox()
{
    TPostBox& box = PostBox();
    const std::lock_guard held(box.Lock);
    if (box.Open == QCoreApplication::instance())
        return;
    box.Open = QCoreApplication::instance();
    qAddPostRoutine([] {
        TPostBox& ending = PostBox();
        const std::lock_guard closing(ending.Lock);
        ending.Open = nullptr;
    });
}

// Reads the folder's subfolder names on a worker and hands them to each who
// asked meanwhile, on the window's thread. The worker is a thread of its
// own, left to itself: one in a folder that never answers must not keep the
// program from ending, as a pool's thread would.
void ReadSubfolders(const std::string& folder, TNamesRead done)
{
    std::vector<TNamesRead>& waiting = Readings()[folder];
    waiting.push_back(std::move(done));
    if (waiting.size() > 1)
        return;
    OpenPostBox();
    std::thread([folder] {
        auto names = std::make_shared<const std::vector<std::string>>(SubfolderNames(folder));
        TPostBox& box = PostBox();
        const std::lock_guard held(box.Lock);
        if (box.Open == nullptr)
            return; // the program is ending
        QMetaObject::invokeMethod(QCoreApplication::instance(), [folder, names] {
            const auto reading = Readings().find(folder);
            if (reading == Readings().end())
                return;
            const std::vector<TNamesRead> waiters = std::move(reading->second);
            Readings().erase(reading);
            for (const TNamesRead& waiter : waiters)
                waiter(names);
        });
    }).detach();
}

} // namespace

TDirectoryListBox::TDirectoryListBox(const QString& objectName, QRect geometry, const QIcon& folderIcon,
                                     QWidget* parent)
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
    // A path with nothing left after trimming stands for the root.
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
    // A copy, since SetDirectory may overwrite FDirectory.
    const std::string before = FDirectory;
    // The path is copied out of the item first: Fill clears the list and so deletes the item,
    // which must not be used after this line.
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
    FSubfoldersShown = false;
    const std::uint64_t reading = ++FReading;
    FSubDepth = count(); // one deeper than the folder, the last of its chain
    ReadSubfolders(FDirectory, [list = QPointer<TDirectoryListBox>(this), reading](const TNames& names) {
        if (list)
            list->ShowSubfolders(reading, names, 0);
    });
}

void TDirectoryListBox::ShowSubfolders(std::uint64_t reading, const TNames& names, std::size_t from)
{
    if (reading != FReading)
        return;
    // A slice a turn, so that a folder of a hundred thousand subfolders
    // never keeps the window from its events.
    const std::size_t end = std::min(names->size(), from + SliceFolders);
    // The slice goes in at once: one by one, each would cost as much as the
    // list is long.
    QStringList labels;
    for (std::size_t i = from; i < end; ++i)
        labels << VisibleText(FromBytes((*names)[i]));
    setUpdatesEnabled(false);
    const int first = count();
    insertItems(first, labels);
    for (std::size_t i = from; i < end; ++i)
        Describe(item(first + static_cast<int>(i - from)), JoinPath(FDirectory, (*names)[i]), FSubDepth);
    setUpdatesEnabled(true);
    if (end < names->size()) {
        QMetaObject::invokeMethod(
            this, [this, reading, names, end] { ShowSubfolders(reading, names, end); }, Qt::QueuedConnection);
        return;
    }
    FSubfoldersShown = true;
}

void TDirectoryListBox::AddFolder(const std::string& path, const std::string& label, int depth)
{
    Describe(new QListWidgetItem(VisibleText(FromBytes(label)), this), path, depth);
}

void TDirectoryListBox::Describe(QListWidgetItem* item, const std::string& path, int depth)
{
    item->setIcon(FFolderIcon);
    item->setData(PathRole, QByteArray::fromStdString(path));
    item->setData(TItemDelegate::DepthRole, depth);
}
