#pragma once

#include "core/FileLists.h"
#include "ui/PaneLayout.h"
#include "ui/WindowPlacement.h"

#include <QIcon>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class TDirectoryListBox;
class TDriveComboBox;
class TFileListView;
class TFolderWatch;
class TPicture;
class TRowList;
class TSourceScan;
struct TOtherTypeFiles;
class TWindowRunHost;

// The main window: the source pane above, the output pane below, and the
// picture buttons over the two banners.
class TVantrel_Form : public QWidget {
    Q_OBJECT

public:
    explicit TVantrel_Form(QWidget* parent = nullptr);
    ~TVantrel_Form() override;

    // The run host that the Mixing command hands to the packing run.
    void UseRunHost(TWindowRunHost& host);

    TFileLists FLists;

    // Controls, back to front.
    TPicture* Middle_Bar;
    TPicture* Top_Bar;
    TPicture* MixingImage;
    TPicture* MixingImage_On;
    TPicture* AddFile;
    TPicture* AddFile_On;
    TPicture* AddAll;
    TPicture* AddAll_On;
    TPicture* Remove;
    TPicture* Remove_On;
    TPicture* RemoveAll;
    TPicture* RemoveAll_On;
    TDriveComboBox* Current_DriveComboBox;
    QLineEdit* Tag_Edit;
    QComboBox* High_ComboBox;
    TDirectoryListBox* Current_DirectoryListBox;
    TFileListView* Current_ListView;
    TFileListView* Mix_ListView;
    TDirectoryListBox* Mix_DirectoryListBox;
    TDriveComboBox* Mix_DriveComboBox;
    QLabel* Output_Label;
    QIcon Star_ImageList;

    // Flags hold 0 or 1.
    std::uint8_t FListFilled = 0;
    std::uint8_t FSizeGiven = 0;
    std::uint8_t FTypeChosen = 0;
    std::uint8_t FKeepRunning = 0;
    std::int32_t FTypeIndex = 0;

    void RescanSource();
    void ClearMixList();
    void RefreshFilledFlag();
    void UpdateMixingButton();

    void FormCreate();
    void Current_ListViewDragDrop(QObject* source);
    void Current_ListViewDragOver(QObject* source, bool& accept);
    void Mix_ListViewDragDrop(QObject* source);
    void Mix_ListViewDragOver(QObject* source, bool& accept);
    void Current_DriveComboBoxChange();
    void Mix_DriveComboBoxChange();
    void Current_DirectoryListBoxChange();
    void Mix_DirectoryListBoxChange();
    void High_ComboBoxChange();
    void Current_ListViewSelectItem();
    void Mix_ListViewSelectItem();
    void Current_ListViewClick();
    void Mix_ListViewClick();
    void AddAllMouseDown();
    void AddAllMouseUp();
    void AddFileMouseDown();
    void AddFileMouseUp();
    void MixingImageMouseDown();
    void MixingImageMouseUp();
    void RemoveMouseDown();
    void RemoveMouseUp();
    void RemoveAllMouseDown();
    void RemoveAllMouseUp();
    void Mix_ListViewData();
    void Tag_EditChange();

    // A run's hold on the window, through its host and the progress
    // window: whether it goes on to the next file (Cancel says no), and the
    // mix list handed to it, now packed, leaving nothing to mix.
    void SetKeepRunning(bool keep) { FKeepRunning = keep ? 1 : 0; }
    bool KeepRunning() const { return FKeepRunning != 0; }
    void MixListPacked();

    // SIGTERM, SIGINT or SIGHUP: a run is cancelled, a question up is
    // answered No, and the program quits once the run has ended; an idle
    // program quits at once. A second signal stops the run in the middle of
    // its file.
    void QuitOnSignal(int signal);
    // After a run: quits with the status a signal or a close during the run
    // asked for.
    void QuitIfAsked();
    bool QuitPending() const { return FQuitStatus.has_value(); }
    bool AbortPending() const { return FAbortRun; }

protected:
    // During a run, closing the window cancels it and quits once the file in
    // hand is done.
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    static constexpr QSize BaseSize{640, 480};

    void CreateControls();
    void ConnectHandlers();
    void SetTabOrder();
    void SetToolTips();
    void SetAccessibleNames();
    void ShowKeyboardFocus();
    void ConnectShortcuts();
    // A key runs a picture's command as a click would, and only while the
    // picture is offered.
    void RunOffered(TPicture* normal, void (TVantrel_Form::*press)(), void (TVantrel_Form::*release)());
    void SelectAllIn(TFileListView* view, void (TVantrel_Form::*selectItem)());
    TRowList* ListOf(const QObject* source);
    void ScanSource(std::uint64_t generation);
    // An empty source list's tooltip says which image type would find files
    // in the folder; a list with rows has none.
    void ShowOtherTypeHint(const TOtherTypeFiles& other);
    // F5, and the source folder changed: listed afresh, unless a run or a
    // listing is under way.
    void RefreshSource();
    void SourceFolderChanged();
    void RescanKeepingSelection();
    // The list's selection into the mix list, a slice per turn of the event
    // loop, so that a million rows never keep the window from painting; the
    // mix list shows them, and the Mixing button follows, once all are in.
    void AddSelectionToMix(TRowList* from);
    void AddMoreToMix();
    void OfferAddPair();
    void OfferRemovePair();

    TWindowRunHost* FRunHost = nullptr;
    TPaneLayout FPaneLayout;
    TWindowPlacement FPlacement{*this, BaseSize};
    // Each rescan takes a new number; a scan whose number is no longer the
    // newest was overtaken by a rescan from within its own event handling.
    std::uint64_t FScanGeneration = 0;
    std::unique_ptr<TSourceScan> FSourceScan;
    // Set while the constructor makes the window.
    bool FCreating = false;
    bool FRunActive = false;
    bool FScanning = false;
    TFolderWatch* FSourceWatch = nullptr;
    // The exit status the program is to quit with once the run in hand ends.
    std::optional<int> FQuitStatus;
    bool FAbortRun = false;
};
