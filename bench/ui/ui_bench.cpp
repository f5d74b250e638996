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
// for: a folder of PNG files opens as fast as one of LBM files.
void ComparePngOpening(const QString& lbmFolder, const QString& pngFolder, const QString& emptyFolder)
{
    QDir::setCurrent(emptyFolder);
    TMessageBoxDialogs dialogs;
    TGlimpakWindows windows(dialogs);
    TVantrel_Form& form = windows.Vantrel_Form;
    form.show();
    const auto opening = [&](const QString& folder, TImageType type) {
        form.High_ComboBox->setCurrentIndex(type);
        return MedianTime(Runs,
            [&] {
                form.Current_DirectoryListBox->SetDirectory(emptyFolder.toStdString());
                QCoreApplication::processEvents();
            },
            [&] {
                form.Current_DirectoryListBox->SetDirectory(folder.toStdString());
                QCoreApplication::processEvents();
            });
    };
    const double lbm = opening(lbmFolder, itLbm);
    const double png = opening(pngFolder, itPng);
    std::printf("Opening a folder of %d png files against %d lbm files (shown: %d)\n", FileCount, FileCount,
                form.Current_ListView->model()->rowCount());
    std::printf("  %-34s %8.3f s\n  %-34s %8.3f s\n  ratio %.2fx (target <= 1.05x) %s\n\n",
                "png rows, pictures in tooltips", png, "lbm rows, text tooltips", lbm, png / lbm,
                png <= 1.05 * lbm ? "met" : "MISSED");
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
    // The same names twice: all png, and all lbm.
    QTemporaryDir pngs;
    QTemporaryDir lbms;
    MakeSpriteFolder(pngs.path().toStdString(), FileCount, "png");
    for (QString name : QDir(pngs.path()).entryList(QDir::Files)) {
        QFile twin(lbms.path() + "/" + name.replace(".png", ".lbm"));
        if (!twin.open(QIODevice::WriteOnly) || twin.write("lbm body") != 8)
            std::perror("lbm twin");
    }
    ComparePngOpening(lbms.path(), pngs.path(), empty.path());
    return 0;
}
