// Opening a folder of 100,000 files and Add All of 100,000 rows, through the
// window and by the engine alone. Prints both figures and their ratio.
#include "BenchSupport.h"
#include "DirectoryListBox.h"
#include "FileLists.h"
#include "FileListView.h"
#include "FolderScan.h"
#include "GlimpakApplication.h"
#include "GlimpakWindows.h"
#include "MessageBoxDialogs.h"

#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int FileCount = 100000;
constexpr int Runs = 5;

void ReportRatio(const char* what, double window, const char* engineWhat, double engine)
{
    std::printf("  %-34s %8.3f s\n  %-34s %8.3f s\n  ratio %.2fx (target <= 2.00x) %s\n\n", what, window,
                engineWhat, engine, window / engine, window <= 2.0 * engine ? "met" : "MISSED");
}

// Counts how often the list's rows were painted, how often the view was
// brought up to date and how often the window handled its events (a zero
// timer fires once per pass of the event loop) while the work ran.
class TActivityCounter : public QObject {
public:
    explicit TActivityCounter(TFileListView& view)
    {
        view.viewport()->installEventFilter(this);
        connect(view.model(), &QAbstractItemModel::modelReset, this, [this] { ++Resets; });
        connect(&FEachPass, &QTimer::timeout, this, [this] { ++Passes; });
        FEachPass.start(0);
    }
    void Reset() { Paints = Resets = Passes = 0; }
    int Paints = 0;
    int Resets = 0;
    int Passes = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++Paints;
        return false;
    }

private:
    QTimer FEachPass;
};

void Run(const QString& bigFolder, const QString& emptyFolder)
{
    const std::string big = bigFolder.toStdString();
    QDir::setCurrent(emptyFolder);
    TMessageBoxDialogs dialogs;
    TGlimpakWindows windows(dialogs);
    TVantrel_Form& form = windows.Vantrel_Form;
    form.show();
    QCoreApplication::processEvents();

    std::size_t engineRows = 0;
    const double engineScan = MedianTime(Runs, [] {}, [&] {
        TRowList list;
        ScanFolder(big, itLbm, list);
        list.Row(0);
        engineRows = list.Count();
    });
    TActivityCounter activity(*form.Current_ListView);
    int paints = 0;
    int resets = 0;
    int passes = 0;
    const double windowScan = MedianTime(Runs, 
        [&] {
            form.Current_DirectoryListBox->SetDirectory(emptyFolder.toStdString());
            QCoreApplication::processEvents();
            activity.Reset();
        },
        [&] {
            form.Current_DirectoryListBox->SetDirectory(big);
            // Shown: the rows are in the view and painted.
            QCoreApplication::processEvents();
            paints = activity.Paints;
            resets = activity.Resets;
            passes = activity.Passes;
        });
    const int shown = form.Current_ListView->model()->rowCount();
    std::printf("Opening a folder of %d files, %zu of them lbm (shown: %d)\n", FileCount, engineRows, shown);
    ReportRatio("window lists and shows them", windowScan, "engine ScanFolder alone", engineScan);
    std::printf("  while scanning (last run): %d passes of the event loop, the list brought up to date\n"
                "  %d times and repainted %d times\n\n",
                passes, resets, paints);

    form.High_ComboBox->setCurrentIndex(itLbmPng);
    QCoreApplication::processEvents();
    const std::size_t rows = form.FLists.Current.Count();
    const std::vector<TFileRow> sourceRows = form.FLists.Current.Rows();
    std::unique_ptr<TFileLists> lists;
    const double engineAdd = MedianTime(Runs, 
        [&] {
            lists = std::make_unique<TFileLists>();
            for (const TFileRow& row : sourceRows)
                lists->Current.Add(row);
            lists->Current.Row(0);
        },
        [&] {
            lists->SelectAll(&lists->Current);
            lists->AddSelectedToMix(&lists->Current);
            lists->Mix.Row(0);
        });
    const double windowAdd = MedianTime(Runs, 
        [&] {
            form.FLists.Mix.Clear();
            QCoreApplication::processEvents();
        },
        [&] {
            form.AddAllMouseDown();
            form.AddAllMouseUp();
            QCoreApplication::processEvents();
        });
    std::printf("Add All of %zu rows into the mix list (shown: %d)\n", rows,
                form.Mix_ListView->model()->rowCount());
    ReportRatio("window adds and shows them", windowAdd, "engine AddSelectedToMix alone", engineAdd);
}

// A PNG row's tooltip shows its picture, read only when the tooltip is asked
// for, so a folder of PNG files costs the window no more over the engine's
// own scan than a folder of LBM files does. (The folders themselves differ in
// cost, so each is held against the engine on the same folder.)
void ComparePngOpening(const QString& lbmFolder, const QString& pngFolder, const QString& emptyFolder)
{
    QDir::setCurrent(emptyFolder);
    TMessageBoxDialogs dialogs;
    TGlimpakWindows windows(dialogs);
    TVantrel_Form& form = windows.Vantrel_Form;
    form.show();
    const auto opening = [&](const QString& folder, TImageType type) {
        form.High_ComboBox->setCurrentIndex(type);
        return MedianTime(1,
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
        return MedianTime(1, [] {}, [&] {
            TRowList list;
            ScanFolder(folder.toStdString(), type, list);
            list.Row(0);
        });
    };
    // Taken in turns, so that a busy machine weighs on all alike.
    std::vector<double> times[4];
    for (int run = 0; run < 2 * Runs + 1; ++run) {
        times[0].push_back(opening(lbmFolder, itLbm));
        times[1].push_back(scanning(lbmFolder, itLbm));
        times[2].push_back(opening(pngFolder, itPng));
        times[3].push_back(scanning(pngFolder, itPng));
    }
    double median[4];
    for (int i = 0; i < 4; ++i) {
        std::nth_element(times[i].begin(), times[i].begin() + Runs, times[i].end());
        median[i] = times[i][Runs];
    }
    const double lbmRatio = median[0] / median[1];
    const double pngRatio = median[2] / median[3];
    std::printf("Opening a folder of %d png files against one of %d lbm files (shown: %d)\n", FileCount,
                FileCount, form.Current_ListView->model()->rowCount());
    std::printf("  lbm: window %.3f s, engine %.3f s, ratio %.2fx\n", median[0], median[1], lbmRatio);
    std::printf("  png: window %.3f s, engine %.3f s, ratio %.2fx\n", median[2], median[3], pngRatio);
    std::printf("  png ratio against lbm ratio %.2fx (target <= 1.05x) %s\n\n", pngRatio / lbmRatio,
                pngRatio <= 1.05 * lbmRatio ? "met" : "MISSED");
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
    std::printf("locale %s\n", std::setlocale(LC_ALL, nullptr));
    QTemporaryDir big;
    QTemporaryDir empty;
    MakeSpriteFolder(big.path().toStdString(), FileCount, "lbm");
    Run(big.path(), empty.path());
    // The same names twice, all png and all lbm, made in the same order on
    // tmpfs, which lists a folder newest first: both folders list alike.
    QTemporaryDir pngs("/dev/shm/glimpak-bench-XXXXXX");
    QTemporaryDir lbms("/dev/shm/glimpak-bench-XXXXXX");
    MakeSpriteFolder(pngs.path().toStdString(), FileCount, "png");
    QStringList names = QDir(pngs.path()).entryList(QDir::Files, QDir::Unsorted);
    std::reverse(names.begin(), names.end());
    for (QString name : names) {
        QFile twin(lbms.path() + "/" + name.replace(".png", ".lbm"));
        if (!twin.open(QIODevice::WriteOnly) || twin.write("lbm body") != 8)
            std::perror("lbm twin");
    }
    ComparePngOpening(lbms.path(), pngs.path(), empty.path());
    return 0;
}
