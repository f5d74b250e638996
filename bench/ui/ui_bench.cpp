// The window's figures, each next to the engine doing the same work alone in
// the same run: opening a folder of a million files and the first paint, a
// rescan of a million rows and the longest pause between paints meanwhile,
// Add All of 100,000 and of a million rows with the longest pause, and the
// window's memory after Add All of a million rows against the engine's, and
// a whole run of 100,000 files through the window against glimpak-pack.
//
//   glimpak_ui_bench [opening|rescan|addall|memory|run]...   (all when none is named)
//   glimpak_ui_bench memory-child FOLDER   (used by memory) one window's memory
//   glimpak_ui_bench engine-memory-child FOLDER   (used by memory) the engine's
#include "bench/BenchSupport.h"
#include "ui/Dialogs.h"
#include "ui/DirectoryListBox.h"
#include "core/FileLists.h"
#include "ui/FileListView.h"
#include "core/FolderScan.h"
#include "ui/GlimpakApplication.h"
#include "ui/GlimpakWindows.h"
#include "ui/MessageBoxDialogs.h"
#include "ui/RowListModel.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int BigCount = 1000000;
constexpr int SmallCount = 100000;
constexpr int BigRuns = 3;
constexpr int SmallRuns = 7;

// Asks the list for a repaint every few milliseconds, as a user moving about
// the window would, and notes each paint: the first one, and the longest
// time between two.
class TPaintWatch : public QObject {
public:
    TPaintWatch(QWidget& widget, const QElapsedTimer& clock) : FClock(clock)
    {
        widget.installEventFilter(this);
        connect(&FAsk, &QTimer::timeout, &widget, [&widget] { widget.update(); });
        FAsk.start(5);
        Restart();
    }
    // Counts the pauses from now on; the time until the first paint counts
    // as one when asked to.
    void Restart(bool fromNow = false)
    {
        FFirst = -1;
        FLast = fromNow ? FClock.elapsed() : -1;
        FLongest = 0;
    }
    qint64 FirstMs() const { return FFirst; }
    qint64 LongestMs() const { return FLongest; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        const qint64 now = FClock.elapsed();
        if (FFirst < 0)
            FFirst = now;
        if (FLast >= 0)
            FLongest = std::max(FLongest, now - FLast);
        FLast = now;
        return false;
    }

private:
    const QElapsedTimer& FClock;
    QTimer FAsk;
    qint64 FFirst = -1;
    qint64 FLast = -1;
    qint64 FLongest = 0;
};

// Runs the event loop until the list shows the given number of rows.
void ShowAll(TFileListView& view, std::size_t rows)
{
    QElapsedTimer patience;
    patience.start();
    while (static_cast<std::size_t>(view.model()->rowCount()) != rows) {
        if (patience.elapsed() > 600000)
            throw std::runtime_error("the list never showed its rows");
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents(); // and painted
}

std::size_t EngineRows(const std::string& folder, TImageType type)
{
    TRowList list;
    ScanFolder(folder, type, list);
    return list.Count();
}

// The engine's scan, sorted and ready to show; the list is let go untimed.
struct TEngineScan {
    std::optional<TRowList> List;
    void Setup() { List.reset(); }
    void Run(const std::string& folder, TImageType type)
    {
        List.emplace();
        ScanFolder(folder, type, *List);
        List->Row(0);
    }
};

void Opening(const std::string& big)
{
    const std::size_t rows = EngineRows(big, itLbm);
    TEngineScan engine;
    qint64 firstPaint = 0;
    qint64 longestPause = 0;
    const TInterleaved times = InterleavedMedians(
        BigRuns, [] {},
        [&] {
            QElapsedTimer clock;
            clock.start();
            QDir::setCurrent(QString::fromStdString(big));
            TMessageBoxDialogs dialogs;
            TGlimpakWindows windows(dialogs);
            TVantrel_Form& form = windows.Vantrel_Form;
            const TPaintWatch watch(*form.Current_ListView->viewport(), clock);
            form.show();
            ShowAll(*form.Current_ListView, rows);
            firstPaint = std::max(firstPaint, watch.FirstMs());
            longestPause = std::max(longestPause, watch.LongestMs());
        },
        [&] { engine.Setup(); }, [&] { engine.Run(big, itLbm); });
    std::printf("Opening a folder of %d files, %zu of them lbm\n", BigCount, rows);
    ReportRatio("window made, shown, rows listed and shown", times.Ours, "ScanFolder alone", times.Peer, 1.3);
    ReportLimit("window first painted after (worst run)", static_cast<double>(firstPaint), "ms", 300);
    ReportLimit("longest pause between paints (worst run)", static_cast<double>(longestPause), "ms", 100);
}

void Rescan(TVantrel_Form& form, const std::string& big)
{
    const std::size_t rows = EngineRows(big, itLbmPng);
    QElapsedTimer clock;
    TPaintWatch watch(*form.Current_ListView->viewport(), clock);
    TEngineScan engine;
    qint64 longestPause = 0;
    // The list holds the folder's rows already: letting them go is part of
    // a rescan.
    form.Current_DirectoryListBox->SetDirectory(big);
    ShowAll(*form.Current_ListView, rows);
    const TInterleaved times = InterleavedMedians(
        BigRuns, [] {},
        [&] {
            clock.start();
            watch.Restart(true);
            form.RescanSource();
            ShowAll(*form.Current_ListView, rows);
            longestPause = std::max(longestPause, watch.LongestMs());
        },
        [&] { engine.Setup(); }, [&] { engine.Run(big, itLbmPng); });
    std::printf("Rescan of a folder of %zu rows (lbm and png) in the open window\n", rows);
    ReportRatio("window lists and shows them", times.Ours, "ScanFolder alone", times.Peer, 1.3);
    ReportLimit("longest pause between paints (worst run)", static_cast<double>(longestPause), "ms", 100);
}

void AddAll(TVantrel_Form& form, const std::string& folder, const std::string& empty, int runs)
{
    form.Current_DirectoryListBox->SetDirectory(empty);
    form.Current_DirectoryListBox->SetDirectory(folder);
    QCoreApplication::processEvents();
    const std::size_t rows = form.FLists.Current.Count();
    std::unique_ptr<TFileLists> lists;
    QElapsedTimer clock;
    TPaintWatch watch(*form.Mix_ListView->viewport(), clock);
    qint64 longestPause = 0;
    const TInterleaved times = InterleavedMedians(
        runs,
        [&] {
            form.FLists.Mix.Clear();
            QCoreApplication::processEvents();
            // A user's next click comes later than the rows let go take.
            usleep(300000);
            EvictCaches();
        },
        [&] {
            clock.start();
            watch.Restart(true);
            form.AddAllMouseDown();
            form.AddAllMouseUp();
            ShowAll(*form.Mix_ListView, rows);
            longestPause = std::max(longestPause, watch.LongestMs());
        },
        [&] {
            lists = std::make_unique<TFileLists>();
            ScanFolder(folder, itLbmPng, lists->Current);
            lists->Current.Row(0);
            EvictCaches();
        },
        [&] {
            lists->SelectAll(&lists->Current);
            lists->AddSelectedToMix(&lists->Current);
            lists->Mix.Row(0);
        });
    std::printf("Add All of %zu rows into the mix list\n", rows);
    ReportRatio("window adds and shows them", times.Ours, "AddSelectedToMix alone", times.Peer, 1.5);
    ReportLimit("longest pause between paints (worst run)", static_cast<double>(longestPause), "ms", 50);
}

// The boxes a run shows, answered at once: a run into an emptied folder asks
// nothing, and its completion box waits for nobody here.
class TAnsweringDialogs final : public TDialogs {
public:
    void Warning(QWidget*, const QString& message, const QString&) override { Unexpected(message); }
    bool Confirm(QWidget*, const QString&) override { return true; }
    void Completion(QWidget*, const QString&, const QString&) override {}
    void Error(QWidget*, const QString& message, const QString&) override { Unexpected(message); }

private:
    static void Unexpected(const QString& message)
    {
        throw std::runtime_error("the run showed: " + message.toStdString());
    }
};

// Sprites of 1 to 4 KiB, each different, as a game's folder holds them.
void MakeRunFolder(const std::string& folder, int count)
{
    std::uint32_t seed = 77;
    std::vector<char> bytes(4096, 'x');
    for (int i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const std::size_t size = 1024 + seed % (3 * 1024 + 1);
        std::memcpy(bytes.data(), &i, sizeof i);
        char name[32];
        std::snprintf(name, sizeof name, "/s%06d.lbm", i);
        const int fd = open((folder + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || write(fd, bytes.data(), size) != static_cast<ssize_t>(size))
            throw std::runtime_error("cannot write " + folder + name);
        close(fd);
    }
}

// A whole run through the window: Mixing pressed on a mix list of 100,000
// files until the source list is listed again, against glimpak-pack packing
// the same files into the same folder and the window's own rescan after it.
void WholeRun()
{
    QTemporaryDir sourceDir;
    QTemporaryDir outputDir;
    const std::string source = sourceDir.path().toStdString();
    const std::string output = outputDir.path().toStdString();
    MakeRunFolder(source, SmallCount);
    TAnsweringDialogs dialogs;
    TGlimpakWindows windows(dialogs);
    TVantrel_Form& form = windows.Vantrel_Form;
    form.show();
    form.Mix_DirectoryListBox->SetDirectory(output);
    form.Current_DirectoryListBox->SetDirectory(source);
    ShowAll(*form.Current_ListView, SmallCount);
    const std::string pack = ShellQuote(GLIMPAK_PACK) + " -q --yes --type lbm --out " + ShellQuote(output) +
                             " " + ShellQuote(source);
    const TInterleaved times = InterleavedMedians(
        SmallRuns,
        [&] {
            RemoveFolderContents(output);
            form.AddAllMouseDown();
            form.AddAllMouseUp();
            ShowAll(*form.Mix_ListView, SmallCount);
            form.Tag_Edit->setText("50");
            QCoreApplication::processEvents();
        },
        [&] {
            form.MixingImageMouseDown();
            form.MixingImageMouseUp();
            ShowAll(*form.Current_ListView, SmallCount);
            if (!form.FLists.Mix.Empty())
                throw std::runtime_error("the run left the mix list filled");
        },
        [&] { RemoveFolderContents(output); },
        [&] {
            Shell(pack);
            form.RescanSource();
            ShowAll(*form.Current_ListView, SmallCount);
        });
    std::printf("A whole run of %d files of 1 to 4 KiB through the window, chunks of 50 KB\n", SmallCount);
    ReportRatio("window's run, its rescan included", times.Ours, "glimpak-pack -q and one rescan", times.Peer,
                1.3);
}

// A window of its own, in a process of its own, so that nothing else the
// benchmark did is counted: opened on the folder, set to both types, Add All,
// the mix list's marks worked out.
int MemoryChild(const char* folder)
{
    QDir::setCurrent(QString::fromLocal8Bit(folder));
    TMessageBoxDialogs dialogs;
    TGlimpakWindows windows(dialogs);
    TVantrel_Form& form = windows.Vantrel_Form;
    form.show();
    form.High_ComboBox->setCurrentIndex(itLbmPng);
    ShowAll(*form.Current_ListView, form.FLists.Current.Count());
    // Measured once the mix list's marks are worked out, on their worker.
    bool marked = false;
    QObject::connect(form.Mix_ListView->Model(), &TRowListModel::MarksChanged, [&marked] { marked = true; });
    form.AddAllMouseDown();
    form.AddAllMouseUp();
    ShowAll(*form.Mix_ListView, form.FLists.Current.Count());
    while (!marked)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    std::printf("%zu %ld %ld\n", form.FLists.Mix.Count(), ResidentKiB(), PeakResidentKiB());
    return 0;
}

// The engine alone doing what the window does: both types listed, every
// row added to the mix list, both lists kept.
int EngineMemoryChild(const char* folder)
{
    TFileLists lists;
    ScanFolder(folder, itLbmPng, lists.Current);
    lists.SelectAll(&lists.Current);
    lists.AddSelectedToMix(&lists.Current);
    std::printf("%zu %ld %ld\n", lists.Mix.Count(), ResidentKiB(), PeakResidentKiB());
    return 0;
}

struct TMemory {
    std::size_t Rows = 0;
    long Resident = 0;
    long Peak = 0;
};

TMemory MemoryOf(const char* child, const std::string& folder)
{
    const std::string command = ShellQuote(std::filesystem::read_symlink("/proc/self/exe").string()) + " " +
                                child + " " + ShellQuote(folder);
    std::FILE* output = popen(command.c_str(), "r");
    TMemory memory;
    if (output == nullptr ||
        std::fscanf(output, "%zu %ld %ld", &memory.Rows, &memory.Resident, &memory.Peak) != 3)
        throw std::runtime_error(std::string("the memory child failed: ") + child);
    pclose(output);
    return memory;
}

void Memory(const std::string& big)
{
    const TMemory window = MemoryOf("memory-child", big);
    const TMemory engine = MemoryOf("engine-memory-child", big);
    std::printf("Memory after Add All of %zu rows (a fresh process: both lists hold them)\n", window.Rows);
    const double ratio = static_cast<double>(window.Resident) / static_cast<double>(engine.Resident);
    std::printf("%-44s glimpak %9.1f MiB | %-18s %9.1f MiB | ratio %5.2f (target <= 1.30) %s\n", "resident",
                window.Resident / 1024.0, "engine alone", engine.Resident / 1024.0, ratio,
                ratio <= 1.3 ? "met" : "MISSED");
    std::printf("%-44s glimpak %9.1f MiB | %-18s %9.1f MiB\n", "peak resident on the way",
                window.Peak / 1024.0, "engine alone", engine.Peak / 1024.0);
}

// A PNG row's tooltip shows its picture, read only when the tooltip is asked
// for, so a folder of PNG files costs the window no more over the engine's
// own scan than a folder of LBM files does. (The folders themselves differ in
// cost, so each is held against the engine on the same folder.)
void ComparePngOpening(const QString& lbmFolder, const QString& pngFolder, const QString& emptyFolder,
                       TMessageBoxDialogs& dialogs)
{
    QDir::setCurrent(emptyFolder);
    TGlimpakWindows windows(dialogs);
    TVantrel_Form& form = windows.Vantrel_Form;
    form.show();
    const auto opening = [&](const QString& folder, TImageType type) {
        form.High_ComboBox->setCurrentIndex(type);
        return MedianTime(
            1,
            [&] {
                form.Current_DirectoryListBox->SetDirectory(emptyFolder.toStdString());
                QCoreApplication::processEvents();
            },
            [&] {
                form.Current_DirectoryListBox->SetDirectory(folder.toStdString());
                QCoreApplication::processEvents();
            });
    };
    const auto scanning = [](const QString& folder, TImageType type) {
        return MedianTime(
            1, [] {},
            [&] {
                TRowList list;
                ScanFolder(folder.toStdString(), type, list);
                list.Row(0);
            });
    };
    // Taken in turns, so that a busy machine weighs on all alike.
    std::vector<double> times[4];
    for (int run = 0; run < 2 * SmallRuns + 1; ++run) {
        times[0].push_back(opening(lbmFolder, itLbm));
        times[1].push_back(scanning(lbmFolder, itLbm));
        times[2].push_back(opening(pngFolder, itPng));
        times[3].push_back(scanning(pngFolder, itPng));
    }
    double median[4];
    for (int i = 0; i < 4; ++i) {
        std::nth_element(times[i].begin(), times[i].begin() + SmallRuns, times[i].end());
        median[i] = times[i][SmallRuns];
    }
    const double lbmRatio = median[0] / median[1];
    const double pngRatio = median[2] / median[3];
    std::printf("Opening a folder of %d png files against one of %d lbm files (shown: %d)\n", SmallCount,
                SmallCount, form.Current_ListView->model()->rowCount());
    std::printf("  lbm: window %.3f s, engine %.3f s, ratio %.2fx\n", median[0], median[1], lbmRatio);
    std::printf("  png: window %.3f s, engine %.3f s, ratio %.2fx\n", median[2], median[3], pngRatio);
    std::printf("  png ratio against lbm ratio %.2fx (target <= 1.05x) %s\n\n", pngRatio / lbmRatio,
                pngRatio <= 1.05 * lbmRatio ? "met" : "MISSED");
}

// The same names twice, all png and all lbm, made in the same order on
// tmpfs, which lists a folder newest first: both folders list alike.
void ComparePngOpening(TMessageBoxDialogs& dialogs)
{
    QTemporaryDir empty;
    QTemporaryDir pngs("/dev/shm/glimpak-bench-XXXXXX");
    QTemporaryDir lbms("/dev/shm/glimpak-bench-XXXXXX");
    MakeSpriteFolder(pngs.path().toStdString(), SmallCount, "png");
    QStringList names = QDir(pngs.path()).entryList(QDir::Files, QDir::Unsorted);
    std::reverse(names.begin(), names.end());
    for (QString name : names) {
        QFile twin(lbms.path() + "/" + name.replace(".png", ".lbm"));
        if (!twin.open(QIODevice::WriteOnly) || twin.write("lbm body") != 8)
            std::perror("lbm twin");
    }
    ComparePngOpening(lbms.path(), pngs.path(), empty.path(), dialogs);
}

} // namespace

int main(int argc, char** argv)
{
    setenv("LOCPATH", GLIMPAK_LOCALE_DIR, 1);
    setenv("LC_ALL", "en_US.UTF-8", 1);
    if (getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    TMessageBoxDialogs dialogs;
    TGlimpakApplication application(argc, argv, dialogs);
    try {
        if (argc == 3 && std::strcmp(argv[1], "memory-child") == 0)
            return MemoryChild(argv[2]);
        if (argc == 3 && std::strcmp(argv[1], "engine-memory-child") == 0)
            return EngineMemoryChild(argv[2]);
        const auto wanted = [&](const char* name) {
            return argc == 1 || std::any_of(argv + 1, argv + argc,
                                            [name](const char* arg) { return std::strcmp(arg, name) == 0; });
        };
        std::printf("Window, locale %s\n", std::setlocale(LC_ALL, nullptr));
        if (wanted("run"))
            WholeRun();
        if (argc == 2 && std::strcmp(argv[1], "run") == 0)
            return 0;
        const std::string big = CachedSpriteFolder(BigCount, "lbm");
        const std::string small = CachedSpriteFolder(SmallCount, "lbm");
        QTemporaryDir emptyDir;
        const std::string empty = emptyDir.path().toStdString();
        EngineRows(big, itLbmPng); // the folder's entries into the cache

        if (wanted("opening"))
            Opening(big);
        if (wanted("rescan") || wanted("addall")) {
            QDir::setCurrent(emptyDir.path());
            TGlimpakWindows windows(dialogs);
            TVantrel_Form& form = windows.Vantrel_Form;
            form.show();
            QCoreApplication::processEvents();
            form.High_ComboBox->setCurrentIndex(itLbmPng);
            if (wanted("rescan"))
                Rescan(form, big);
            if (wanted("addall")) {
                AddAll(form, small, empty, SmallRuns);
                AddAll(form, big, empty, BigRuns);
            }
        }
        if (wanted("memory"))
            Memory(big);
        if (wanted("png"))
            ComparePngOpening(dialogs);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "glimpak_ui_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
