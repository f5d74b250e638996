/*
 * Builds the main window and turns what the user does in it into work on two row lists. A scan of
 * the source folder fills FLists.Current, Add or a drag takes its selected rows into FLists.Mix,
 * and Mixing packs those into the output folder through TPackRun. Commands are pairs of pictures:
 * a press lights one, the release does the work, and keys take the same path. Scans and runs
 * handle window events while they work, so handlers can run inside them; FScanGeneration,
 * FScanning and FRunActive keep one from spoiling another. Quitting during a run is noted in
 * FQuitStatus and carried out when the run ends.
 */
#include "ui/Unit1.h"

#include "ui/Artwork.h"
#include "ui/Bytes.h"
#include "ui/ChunkSizeCheck.h"
#include "ui/DateColumn.h"
#include "ui/DirectoryListBox.h"
#include "ui/DriveComboBox.h"
#include "ui/FileListView.h"
#include "ui/FlagScope.h"
#include "ui/FolderWatch.h"
#include "ui/FormAccessible.h"
#include "ui/Fonts.h"
#include "ui/ItemDelegate.h"
#include "core/PackRun.h"
#include "core/RunAborted.h"
#include "ui/Picture.h"
#include "ui/RowListModel.h"
#include "ui/SourceScan.h"
#include "ui/Unit2.h"
#include "ui/WaitCursor.h"
#include "ui/WindowPlacement.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFocusFrame>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>

#include <cstdio>
#include <string>
#include <unordered_set>

namespace {

// How many rows of the other list one turn of adding to the mix list looks
// at: some 5 to 15 ms.
constexpr std::size_t AddTurnRows = 65536;

// Gives a path into the program's built-in Qt resources: "star" becomes ":/assets/star.svg". A new
// picture has to be added to the resources under that folder to be found.
QString Art(const char* name)
{
    return QStringLiteral(":/assets/") + QLatin1String(name) + QStringLiteral(".svg");
}

// Shows the lit picture of a pair in place of the normal one, or back.
void Light(TPicture* normal, TPicture* lit, bool on)
{
    lit->setVisible(on);
    normal->setVisible(!on);
}

} // namespace

// The order of the steps matters. The controls come first, as the later steps work on their
// pointers, and FormCreate comes last, when the handlers are connected, so that the values it sets
// reach them as a user's choice would.
TVantrel_Form::TVantrel_Form(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName("Vantrel_Form");
    setWindowTitle("GLIMPAK");
    setWindowIconText("GLIMPAK");
    // Laid out for 640 x 480; larger, the lists show more.
    setMinimumSize(BaseSize);
    resize(BaseSize);
    setFont(SansSerifFont(13));
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    InstallAccessibleFactory();
    CreateControls();
    SetTabOrder();
    SetToolTips();
    SetAccessibleNames();
    ShowKeyboardFocus();
    ConnectHandlers();
    ConnectShortcuts();
    FPlacement.PlaceOnScreen();
    {
        // Covers FormCreate alone: a rescan asked for while this is set is queued, and one asked
        // for afterwards runs at once.
        const TFlagScope creating(FCreating);
        FormCreate();
    }
}

// A child deleted by hand takes itself off its parent's list of children, so the QWidget
// destructor does not delete it a second time.
TVantrel_Form::~TVantrel_Form()
{
    // The list views read the row lists, which are gone by the time the
    // base class takes its children down.
    delete Current_ListView;
    delete Mix_ListView;
}

void TVantrel_Form::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    FPlacement.KeepFrameOnScreen();
}

void TVantrel_Form::resizeEvent(QResizeEvent* event)
{
    // The extra is reckoned from the base size each time, not from the last size, so repeated
    // resizing adds up no error: 1000 x 700 gives 360 x 220. The minimum size keeps either part
    // from going below zero.
    FPaneLayout.Apply(size() - BaseSize);
    QWidget::resizeEvent(event);
}

// Only the address is kept, so the host has to outlive every run started from this window.
void TVantrel_Form::UseRunHost(TWindowRunHost& host)
{
    FRunHost = &host;
}

// Siblings made later lie above those made earlier, so the order in which controls are made is
// also how they are stacked. The window, as their parent, owns them.
void TVantrel_Form::CreateControls()
{
    const auto picture = [this](const char* name, const char* art, QRect place) {
        return new TPicture(name, Art(art), place, this);
    };
    // The banners come first so that they lie beneath the controls standing on them. Made later,
    // they would cover them.
    Middle_Bar = picture("Middle_Bar", "middle_bar", {0, 247, 640, 46});
    Top_Bar = picture("Top_Bar", "top_bar", {0, 0, 640, 59});
    MixingImage = picture("MixingImage", "mixing", {533, 12, 75, 33});
    MixingImage_On = picture("MixingImage_On", "mixing_on", {533, 12, 75, 33});
    AddFile = picture("AddFile", "addfile", {294, 249, 23, 43});
    AddFile_On = picture("AddFile_On", "addfile_on", {294, 249, 23, 43});
    AddAll = picture("AddAll", "addall", {333, 249, 36, 43});
    AddAll_On = picture("AddAll_On", "addall_on", {333, 249, 36, 43});
    Remove = picture("Remove", "remove", {392, 249, 39, 43});
    Remove_On = picture("Remove_On", "remove_on", {392, 249, 39, 43});
    RemoveAll = picture("RemoveAll", "removeall", {440, 249, 55, 43});
    RemoveAll_On = picture("RemoveAll_On", "removeall_on", {440, 249, 55, 43});
    // The five normal pictures are missing from this list: they are the ones whose presses and
    // releases ConnectHandlers connects.
    for (TPicture* displayOnly :
         {Middle_Bar, Top_Bar, MixingImage_On, AddFile_On, AddAll_On, Remove_On, RemoveAll_On})
        displayOnly->SetDisplayOnly();
    // The Add and Remove pairs wait for their list to be clicked or selected in, and Mixing waits
    // for its three flags.
    for (TPicture* pair : {MixingImage, MixingImage_On, AddFile, AddFile_On, AddAll, AddAll_On, Remove,
                           Remove_On, RemoveAll, RemoveAll_On})
        pair->hide();

    Star_ImageList = ArtworkIcon(Art("star"), QSize(16, 16));
    const QIcon folderIcon = ArtworkIcon(Art("folder"), QSize(16, 16));

    Current_DriveComboBox = new TDriveComboBox("Current_DriveComboBox", {27, 28, 193, 23}, this);
    Current_DriveComboBox->setFont(GulimFont(17));

    Tag_Edit = new QLineEdit(this);
    Tag_Edit->setObjectName("Tag_Edit");
    Tag_Edit->setGeometry(260, 8, 161, 24);
    Tag_Edit->setFont(GulimCheFont(16));

    High_ComboBox = new QComboBox(this);
    High_ComboBox->setObjectName("High_ComboBox");
    High_ComboBox->setGeometry(260, 33, 162, 22);
    High_ComboBox->setFont(GulimCheFont(16));
    High_ComboBox->setEditable(false);
    High_ComboBox->setItemDelegate(new TItemDelegate(16, 0, High_ComboBox));
    // The position of an item is its meaning: the index is kept in FTypeIndex and cast to
    // TImageType for the scan. Items may be added or moved only in step with that enumeration.
    High_ComboBox->addItems({"lbm", "png", "lbm, png"});

    Current_DirectoryListBox = new TDirectoryListBox("Current_DirectoryListBox", {0, 62, 219, 183},
                                                     folderIcon, this);
    Current_DirectoryListBox->setFont(GulimFont(15));

    Current_ListView = new TFileListView("Current_ListView", FLists.Current, TRowListModel::TRole::SourceList,
                                         {223, 62, 417, 183}, this);
    Current_ListView->setFont(GulimCheFont(13));
    Mix_ListView = new TFileListView("Mix_ListView", FLists.Mix, TRowListModel::TRole::MixList,
                                     {223, 294, 417, 186}, this);
    // The scan keeps references to the source rows and to the view's model, so it can be made only
    // once the view exists, and must not be run after the view is gone.
    FSourceScan = std::make_unique<TSourceScan>(FLists.Current, *Current_ListView->Model());
    Mix_ListView->setFont(GulimCheFont(13));

    Mix_DirectoryListBox = new TDirectoryListBox("Mix_DirectoryListBox", {0, 294, 219, 186}, folderIcon,
                                                 this);
    Mix_DirectoryListBox->setFont(GulimFont(15));

    Mix_DriveComboBox = new TDriveComboBox("Mix_DriveComboBox", {27, 263, 193, 23}, this);
    Mix_DriveComboBox->setFont(GulimFont(17));

    // The lower pane is where the output goes; the banner says so beside
    // its drive selector, as the top banner names the source.
    Output_Label = new QLabel(tr("출력 폴더\nOutput"), this);
    Output_Label->setObjectName("Output_Label");
    Output_Label->setGeometry(228, 255, 62, 32);
    QFont captionFont = GulimFont(11);
    captionFont.setBold(true);
    Output_Label->setFont(captionFont);
    // For the label alone, by its name: its tooltip takes its style sheet
    // too, and near-white is unreadable on the tooltip's pale yellow.
    Output_Label->setStyleSheet("#Output_Label { color: #eaf2fb }");
    Output_Label->setBuddy(Mix_DirectoryListBox);

    using L = TPaneLayout;
    // The banners run the window's width.
    FPaneLayout.Add(Top_Bar, L::Fixed, true);
    // Controls of the top row are not handed to the layout and keep their places. With 220 extra
    // pixels of height the source pane runs from 62 to 355, the controls between the panes move
    // down 110, and the output pane starts at 404. The last argument, true, gives a control the
    // extra width too.
    FPaneLayout.Add(Current_DirectoryListBox, L::SourcePane);
    FPaneLayout.Add(Current_ListView, L::SourcePane, true);
    for (QWidget* between :
         std::initializer_list<QWidget*>{AddFile, AddFile_On, AddAll, AddAll_On, Remove, Remove_On, RemoveAll,
                                         RemoveAll_On, Mix_DriveComboBox, Output_Label})
        FPaneLayout.Add(between, L::Between);
    FPaneLayout.Add(Middle_Bar, L::Between, true);
    FPaneLayout.Add(Mix_ListView, L::OutputPane, true);
    FPaneLayout.Add(Mix_DirectoryListBox, L::OutputPane);
}

void TVantrel_Form::SetTabOrder()
{
    // The picture buttons beside the controls they work on; a hidden one is
    // passed over, as the mouse cannot reach it either.
    QWidget* const order[] = {Current_DriveComboBox,
                              Tag_Edit,
                              High_ComboBox,
                              MixingImage,
                              Current_DirectoryListBox,
                              Current_ListView,
                              AddFile,
                              AddAll,
                              Remove,
                              RemoveAll,
                              Mix_ListView,
                              Mix_DirectoryListBox,
                              Mix_DriveComboBox};
    // Each call puts the second control straight after the first, so the thirteen controls need
    // twelve calls, made from front to back.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
}

// The keys named here are plain text; a shortcut changed in ConnectShortcuts has to be changed in
// these tips as well.
void TVantrel_Form::SetToolTips()
{
    AddFile->setToolTip(tr("추가 (Add): Enter, Insert"));
    AddAll->setToolTip(tr("모두 추가 (Add All): Ctrl+A, Enter"));
    Remove->setToolTip(tr("제거 (Remove): Delete"));
    RemoveAll->setToolTip(tr("모두 제거 (Remove All): Ctrl+A, Delete"));
    MixingImage->setToolTip(tr("믹싱 시작 (Start mixing): Ctrl+Enter"));
    Tag_Edit->setToolTip(tr("용량(kb): chunk size in kilobytes, at least 1"));
    High_ComboBox->setToolTip(tr("이미지타입: image type"));
    for (QWidget* output : std::initializer_list<QWidget*>{Mix_DirectoryListBox, Output_Label})
        output->setToolTip(tr("출력 폴더: output folder, where the chunks and MixImageText.txt go"));
}

void TVantrel_Form::SetAccessibleNames()
{
    // QT_TR_NOOP only marks a text for the translators; the tr call in the loop below looks the
    // translation up when the window is made.
    const std::pair<QWidget*, const char*> names[] = {
        {MixingImage, QT_TR_NOOP("믹싱 (Mixing)")},
        {AddFile, QT_TR_NOOP("추가 (Add)")},
        {AddAll, QT_TR_NOOP("모두 추가 (Add All)")},
        {Remove, QT_TR_NOOP("제거 (Remove)")},
        {RemoveAll, QT_TR_NOOP("모두 제거 (Remove All)")},
        {Current_DriveComboBox, QT_TR_NOOP("원본 드라이브 (Source drive)")},
        {Tag_Edit, QT_TR_NOOP("용량(kb) (Chunk size in kilobytes)")},
        {High_ComboBox, QT_TR_NOOP("이미지타입 (Image type)")},
        {Current_DirectoryListBox, QT_TR_NOOP("원본 폴더 (Source folder)")},
        {Current_ListView, QT_TR_NOOP("원본 파일 (Source files)")},
        {Mix_ListView, QT_TR_NOOP("믹싱할 파일 (Files to mix)")},
        {Mix_DirectoryListBox, QT_TR_NOOP("출력 폴더 (Output folder)")},
        {Mix_DriveComboBox, QT_TR_NOOP("출력 드라이브 (Output drive)")},
    };
    for (const auto& [control, name] : names)
        control->setAccessibleName(tr(name));
    // A selector is read by its label, its own name being the item shown;
    // the captions are painted into the banners, so the labels stay hidden.
    for (QComboBox* selector : {static_cast<QComboBox*>(Current_DriveComboBox), High_ComboBox,
                                static_cast<QComboBox*>(Mix_DriveComboBox)}) {
        // The label takes its text from the accessible name, so this loop has to follow the one
        // that sets the names.
        auto* label = new QLabel(selector->accessibleName(), this);
        label->setBuddy(selector);
        label->hide();
    }
}

void TVantrel_Form::ShowKeyboardFocus()
{
    // The lists, folder lists and selectors show no focus of their own in
    // this style: a frame follows the keyboard onto them.
    auto* frame = new QFocusFrame(this);
    // The signal covers the whole program, so the widget may be null or belong to another window;
    // both take the frame away. Having the frame as the connection's context ends the connection
    // when the frame goes.
    connect(qApp, &QApplication::focusChanged, frame, [this, frame](QWidget*, QWidget* now) {
        const bool framed = now != nullptr && now->window() == this &&
                            (qobject_cast<QAbstractItemView*>(now) != nullptr ||
                             qobject_cast<QComboBox*>(now) != nullptr);
        // The frame lays itself around the widget it is given, and without one it hides.
        frame->setWidget(framed ? now : nullptr);
    });
}

void TVantrel_Form::ConnectShortcuts()
{
    using F = TVantrel_Form;
    // Ties a key to a command, which may be a lambda or a method of the window. The widget that is
    // the key's scope also owns the shortcut.
    const auto bind = [this](QWidget* scope, const QKeySequence& key, auto command) {
        auto* shortcut = new QShortcut(key, scope);
        // The list keys work in their own list; Mixing anywhere in the window.
        shortcut->setContext(scope == this ? Qt::WindowShortcut : Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, command);
    };
    const auto add = [this] { RunOffered(AddFile, &F::AddFileMouseDown, &F::AddFileMouseUp); };
    // Return and the keypad's Enter are two different key codes, so each gets its own shortcut,
    // here and for Mixing.
    for (const int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Insert})
        bind(Current_ListView, QKeySequence(key), add);
    bind(Mix_ListView, QKeySequence(Qt::Key_Delete),
         [this] { RunOffered(Remove, &F::RemoveMouseDown, &F::RemoveMouseUp); });
    // Selecting all offers the Add pair as well, so Ctrl+A and then Enter adds the whole list.
    bind(Current_ListView, QKeySequence::SelectAll,
         [this] { SelectAllIn(Current_ListView, &F::Current_ListViewSelectItem); });
    bind(Mix_ListView, QKeySequence::SelectAll,
         [this] { SelectAllIn(Mix_ListView, &F::Mix_ListViewSelectItem); });
    const auto mixing = [this] { RunOffered(MixingImage, &F::MixingImageMouseDown, &F::MixingImageMouseUp); };
    for (const QKeyCombination key : {Qt::CTRL | Qt::Key_Return, Qt::CTRL | Qt::Key_Enter})
        bind(this, QKeySequence(key), mixing);
    bind(this, QKeySequence(Qt::Key_F5), &F::RefreshSource);
}

// Works a picture from the keyboard. The press hides the normal picture while the lit one shows,
// so a repeated key finds it hidden and does nothing until the queued release has run; one press
// gives one command.
void TVantrel_Form::RunOffered(TPicture* normal, void (TVantrel_Form::*press)(),
                               void (TVantrel_Form::*release)())
{
    // A withdrawn command is a hidden picture, which no key reaches either.
    if (normal->isHidden())
        return;
    (this->*press)();
    // Like a release: the command runs once the key has been delivered.
    QMetaObject::invokeMethod(this, release, Qt::QueuedConnection);
}

void TVantrel_Form::SelectAllIn(TFileListView* view, void (TVantrel_Form::*selectItem)())
{
    // The selection is made in the row list and not in the view, so the model has to be flushed
    // for the view to show it.
    FLists.SelectAll(ListOf(view));
    view->Model()->Flush();
    // The selection changed, so the list's pair is offered.
    (this->*selectItem)();
}

void TVantrel_Form::ConnectHandlers()
{
    using F = TVantrel_Form;
    connect(Current_ListView, &TFileListView::DragDrop, this, &F::Current_ListViewDragDrop);
    connect(Current_ListView, &TFileListView::DragOver, this, &F::Current_ListViewDragOver);
    connect(Mix_ListView, &TFileListView::DragDrop, this, &F::Mix_ListViewDragDrop);
    connect(Mix_ListView, &TFileListView::DragOver, this, &F::Mix_ListViewDragOver);
    connect(Current_DriveComboBox, &TDriveComboBox::Change, this, &F::Current_DriveComboBoxChange);
    connect(Mix_DriveComboBox, &TDriveComboBox::Change, this, &F::Mix_DriveComboBoxChange);
    connect(Current_DirectoryListBox, &TDirectoryListBox::Change, this, &F::Current_DirectoryListBoxChange);
    // Opening the folder already on show comes here and keeps the selection, whereas a move to
    // another folder comes through Change and starts with none.
    connect(Current_DirectoryListBox, &TDirectoryListBox::Reopened, this, &F::RefreshSource);
    FSourceWatch = new TFolderWatch(this);
    connect(FSourceWatch, &TFolderWatch::Changed, this, &F::SourceFolderChanged);
    connect(Mix_DirectoryListBox, &TDirectoryListBox::Change, this, &F::Mix_DirectoryListBoxChange);
    // This signal also comes when the program changes the index, but not when it sets the index
    // already current.
    connect(High_ComboBox, &QComboBox::currentIndexChanged, this, &F::High_ComboBoxChange);
    connect(Current_ListView, &TFileListView::SelectItem, this, &F::Current_ListViewSelectItem);
    connect(Mix_ListView, &TFileListView::SelectItem, this, &F::Mix_ListViewSelectItem);
    connect(Current_ListView, &TFileListView::Click, this, &F::Current_ListViewClick);
    connect(Mix_ListView, &TFileListView::Click, this, &F::Mix_ListViewClick);
    connect(AddAll, &TPicture::MouseDown, this, &F::AddAllMouseDown);
    connect(AddAll, &TPicture::MouseUp, this, &F::AddAllMouseUp);
    connect(AddFile, &TPicture::MouseDown, this, &F::AddFileMouseDown);
    connect(AddFile, &TPicture::MouseUp, this, &F::AddFileMouseUp);
    connect(MixingImage, &TPicture::MouseDown, this, &F::MixingImageMouseDown);
    connect(MixingImage, &TPicture::MouseUp, this, &F::MixingImageMouseUp);
    connect(Remove, &TPicture::MouseDown, this, &F::RemoveMouseDown);
    connect(Remove, &TPicture::MouseUp, this, &F::RemoveMouseUp);
    connect(RemoveAll, &TPicture::MouseDown, this, &F::RemoveAllMouseDown);
    connect(RemoveAll, &TPicture::MouseUp, this, &F::RemoveAllMouseUp);
    connect(Tag_Edit, &QLineEdit::textChanged, this, &F::Tag_EditChange);
}

// ---- Start-up and selectors ----------------------------------------------

void TVantrel_Form::FormCreate()
{
    FListFilled = 0;
    FSizeGiven = 0;
    FTypeChosen = 0;
    Current_ListView->Model()->SetIcon(Star_ImageList);
    Mix_ListView->Model()->SetIcon(Star_ImageList);
    // Both panes start where the program was started from.
    const std::string startFolder = ToBytes(QDir::currentPath());
    // A folder change reported from here leads to a rescan that is only queued, as FCreating is
    // set.
    Current_DirectoryListBox->SetDirectory(startFolder);
    Current_DriveComboBox->SetDriveOf(startFolder);
    Mix_DirectoryListBox->SetDirectory(startFolder);
    Mix_DriveComboBox->SetDriveOf(startFolder);
    High_ComboBox->setCurrentIndex(0);
    Tag_Edit->setText("50");
    FSizeGiven = Tag_Edit->text().isEmpty() ? 0 : 1;
    // Adding the items had already made index 0 current, so setting it again gives no signal. The
    // handler is called by hand to set the type flag and ask for the first scan.
    High_ComboBoxChange();
}

void TVantrel_Form::Current_DriveComboBoxChange()
{
    // Only the folder list is moved here. Its Change signal then brings on the rescan, and in the
    // same way the output side empties the mix list.
    Current_DirectoryListBox->SetDirectory(Current_DriveComboBox->Drive());
}

void TVantrel_Form::Mix_DriveComboBoxChange()
{
    Mix_DirectoryListBox->SetDirectory(Mix_DriveComboBox->Drive());
}

void TVantrel_Form::Current_DirectoryListBoxChange()
{
    RescanSource();
}

void TVantrel_Form::Mix_DirectoryListBoxChange()
{
    // Only the rows are emptied: FListFilled stays as it was, so Mixing can remain on offer over
    // an empty list, a case in which MixingImageMouseUp leaves out the chunk size check.
    ClearMixList();
}

void TVantrel_Form::High_ComboBoxChange()
{
    FTypeIndex = High_ComboBox->currentIndex();
    FTypeChosen = 1;
    UpdateMixingButton();
    RescanSource();
}

// ---- Lists and readiness ---------------------------------------------------

void TVantrel_Form::RescanSource()
{
    // The newest number marks the only scan still wanted. If a folder is opened while scan 4
    // handles events, scan 5 runs inside it to its end; scan 4 then finds 4 no longer equal to 5
    // and stops.
    const std::uint64_t generation = ++FScanGeneration;
    if (!FCreating) {
        ScanSource(generation);
        return;
    }
    // While the window is being made, the scan waits for the event loop, so
    // that the window shows first and fills its list as it does in any
    // rescan; of the rescans asked for meanwhile, only the last does its work.
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            if (generation == FScanGeneration)
                ScanSource(generation);
        },
        Qt::QueuedConnection);
}

void TVantrel_Form::ScanSource(std::uint64_t generation)
{
    // Lets SourceFolderChanged see that a scan is under way, since its signal can arrive among the
    // events the scan handles.
    const TFlagScope scanning(FScanning);
    // Copied: a handler run inside the scan may open another folder.
    const std::string folder = Current_DirectoryListBox->Directory();
    // A folder gone from its path leaves the list empty, saying so, until
    // it comes back.
    Current_ListView->SetEmptyText(FSourceWatch->Watch(folder)
                                       ? QString()
                                       : tr("폴더가 없습니다 (the folder is gone): ") + FromBytes(folder));
    const TWaitCursor hourglass;
    const TUpdatesHeld rowsShownByThePump(*Current_ListView->Model());
    // Run expects to start with an empty list, so the rows of the last listing go first.
    FLists.Current.Clear();
    TOtherTypeFiles other;
    const TSourceScan::TOutcome outcome = FSourceScan->Run(
        folder, static_cast<TImageType>(FTypeIndex),
        [this, generation] { return generation == FScanGeneration && !QuitPending(); }, other);
    // The list, its empty text and its tooltip now belong to the newer scan, or the program is
    // quitting, so nothing more may be touched here.
    if (outcome == TSourceScan::TOutcome::Overtaken)
        return;
    if (outcome == TSourceScan::TOutcome::NoAnswer)
        Current_ListView->SetEmptyText(tr("폴더가 응답하지 않습니다 (the folder does not answer): ") +
                                       FromBytes(folder));
    ShowOtherTypeHint(other);
}

void TVantrel_Form::ShowOtherTypeHint(const TOtherTypeFiles& other)
{
    // Stays empty when rows were found or no file of another type was counted, and setting it at
    // the end then clears the hint of an earlier folder.
    QString hint;
    if (FLists.Current.Empty()) {
        const auto type = static_cast<TImageType>(FTypeIndex);
        const QString chosen = QString::fromStdString(TypeName(type));
        const QString found = QString::fromStdString(TypeName(other.Type));
        // Example: lbm is chosen and the folder holds three png files, so the text tells of no
        // .lbm files but 3 .png files. The two type names fill %1 and %2 together; the next calls
        // fill the lowest marker left, %3 with the count and then %4 with the word.
        if (other.Count > 0)
            hint = tr("이 폴더에는 .%1 파일이 없고 .%2 파일이 %3개 있습니다: 이미지타입에서 %2를 "
                      "고르십시오 (no .%1 files here, but %3 .%2 %4: choose %2 as the image type)")
                       .arg(chosen, found)
                       .arg(other.Count)
                       .arg(other.Count == 1 ? "file" : "files");
    }
    Current_ListView->setToolTip(hint);
}

void TVantrel_Form::RefreshSource()
{
    // The run lists the folder afresh when it ends.
    if (!FRunActive)
        RescanKeepingSelection();
}

void TVantrel_Form::SourceFolderChanged()
{
    // Unlike F5, which is dropped during a run and overtakes a scan, a change in the folder is put
    // off by Later in both cases.
    if (FRunActive || FScanning)
        FSourceWatch->Later();
    else
        RescanKeepingSelection();
}

void TVantrel_Form::RescanKeepingSelection()
{
    // The same folder listed again: the files the user had selected stay
    // selected, those still there.
    const std::unordered_set<std::string> selected = FLists.Current.SelectedNames();
    // The number the coming scan will get. If it is 8 but the counter stands at 9 afterwards, a
    // handler inside the scan has started another, and the names kept here must not be selected in
    // that one's list. They are collected beforehand because the scan empties the list.
    const std::uint64_t generation = FScanGeneration + 1;
    RescanSource();
    if (generation == FScanGeneration && !selected.empty())
        FLists.Current.SelectNamed(selected);
}

void TVantrel_Form::ClearMixList()
{
    const TWaitCursor hourglass;
    FLists.Mix.Clear();
}

void TVantrel_Form::RefreshFilledFlag()
{
    FListFilled = FLists.Mix.Empty() ? 0 : 1;
}

// Shows Mixing only when all three flags are 1. It reads the flags and not the lists, so whoever
// changes the mix list has to refresh FListFilled first.
void TVantrel_Form::UpdateMixingButton()
{
    MixingImage->setVisible(FListFilled == 1 && FSizeGiven == 1 && FTypeChosen == 1);
}

void TVantrel_Form::Mix_ListViewData()
{
    RefreshFilledFlag();
}

void TVantrel_Form::Tag_EditChange()
{
    // Asks only whether something is typed, so "0" counts as given; the value itself is looked at
    // when Mixing starts.
    FSizeGiven = Tag_Edit->text().isEmpty() ? 0 : 1;
    UpdateMixingButton();
}

// ---- Which commands are offered -------------------------------------------

void TVantrel_Form::OfferAddPair()
{
    // Hiding the lit pictures and the whole other pair leaves at most one pair on offer, the one
    // for the list last used.
    for (TPicture* shown : {AddFile, AddAll})
        shown->show();
    for (TPicture* hidden : {AddFile_On, AddAll_On, Remove, Remove_On, RemoveAll, RemoveAll_On})
        hidden->hide();
}

void TVantrel_Form::OfferRemovePair()
{
    for (TPicture* shown : {Remove, RemoveAll})
        shown->show();
    for (TPicture* hidden : {Remove_On, RemoveAll_On, AddFile, AddFile_On, AddAll, AddAll_On})
        hidden->hide();
}

void TVantrel_Form::Current_ListViewSelectItem()
{
    OfferAddPair();
}

void TVantrel_Form::Current_ListViewClick()
{
    // A click on a row that is already selected changes no selection, so the click itself also has
    // to bring the pair back.
    OfferAddPair();
}

void TVantrel_Form::Mix_ListViewSelectItem()
{
    OfferRemovePair();
}

void TVantrel_Form::Mix_ListViewClick()
{
    OfferRemovePair();
}

// ---- Picture buttons -------------------------------------------------------

void TVantrel_Form::AddFileMouseDown()
{
    Light(AddFile, AddFile_On, true);
}

void TVantrel_Form::AddFileMouseUp()
{
    // The light goes off before the work starts, so the button is back to normal however long
    // adding takes.
    Light(AddFile, AddFile_On, false);
    AddSelectionToMix(&FLists.Current);
}

void TVantrel_Form::AddAllMouseDown()
{
    Light(AddAll, AddAll_On, true);
}

void TVantrel_Form::AddAllMouseUp()
{
    Light(AddAll, AddAll_On, false);
    // Add All is a selection of every row followed by the ordinary adding of the selected ones.
    FLists.SelectAll(&FLists.Current);
    FLists.StartAddingSelectedToMix(&FLists.Current);
    // The first slice waits for the source list to show itself all selected.
    QMetaObject::invokeMethod(this, &TVantrel_Form::AddMoreToMix, Qt::QueuedConnection);
}

void TVantrel_Form::AddSelectionToMix(TRowList* from)
{
    // Sets up the adding, and the first slice follows at once; AddMoreToMix queues the rest by
    // itself.
    FLists.StartAddingSelectedToMix(from);
    AddMoreToMix();
}

void TVantrel_Form::AddMoreToMix()
{
    // False means rows remain. The next slice is queued rather than looped over, so the window can
    // handle events in between; 200000 rows take about four turns of 65536. The flag and the
    // button are brought up to date only after the last one.
    if (!FLists.Mix.AddSomeMissing(AddTurnRows)) {
        QMetaObject::invokeMethod(this, &TVantrel_Form::AddMoreToMix, Qt::QueuedConnection);
        return;
    }
    Mix_ListViewData();
    UpdateMixingButton();
}

void TVantrel_Form::RemoveMouseDown()
{
    Light(Remove, Remove_On, true);
}

void TVantrel_Form::RemoveMouseUp()
{
    Light(Remove, Remove_On, false);
    FLists.DeleteSelected(&FLists.Mix);
    // The flag comes before the button that reads it. Once the last row is removed the flag is 0
    // and Mixing disappears.
    Mix_ListViewData();
    UpdateMixingButton();
}

void TVantrel_Form::RemoveAllMouseDown()
{
    Light(RemoveAll, RemoveAll_On, true);
}

void TVantrel_Form::RemoveAllMouseUp()
{
    Light(RemoveAll, RemoveAll_On, false);
    FLists.SelectAll(&FLists.Mix);
    FLists.DeleteSelected(&FLists.Mix);
    Mix_ListViewData();
    UpdateMixingButton();
}

void TVantrel_Form::MixingImageMouseDown()
{
    Light(MixingImage, MixingImage_On, true);
}

void TVantrel_Form::MixingImageMouseUp()
{
    // Comes ahead of the test for a run, so that a release which is ignored still puts the light
    // out.
    Light(MixingImage, MixingImage_On, false);
    // The run handles pending events between files; a release that arrives
    // there must not start a second run inside the first.
    if (FRunActive)
        return;
    // Before any question or change.
    if (!FLists.Mix.Empty())
        CheckChunkSize(ToBytes(Tag_Edit->text()));
    {
        const TFlagScope running(FRunActive);
        // A copy, since the run handles events and a handler could change the mix list while its
        // rows are being packed.
        const std::vector<TFileRow> mixRows = FLists.Mix.Rows();
        const TFileRowRuns rows(mixRows);
        try {
            // The folder and the chunk size are read once, as the run starts. The last argument is
            // called with the output folder and the run's summary, and leaves the question about
            // leftovers to the host.
            TPackRun().Execute(rows, Mix_DirectoryListBox->Directory(), ToBytes(Tag_Edit->text()), *FRunHost,
                               {}, [&](TOutputFolder& output, const TRunSummary& summary) {
                                   FRunHost->OfferLeftoverRemoval(output, summary, rows);
                               });
        } catch (const TRunAborted& stopped) {
            // Stopped at once by a second signal, the program quits with no
            // one to read a box: the terminal hears what was left, as from
            // glimpak-pack.
            std::fprintf(stderr, "glimpak: %s\n", stopped.what());
        }
    }
    // A signal or a closed window during the run only left its status behind; this is where the
    // program ends for it, after the block above has cleared FRunActive.
    QuitIfAsked();
}

void TVantrel_Form::MixListPacked()
{
    // Withdraws Mixing without touching the rows. The next adding or removal works the flag out
    // from the list again.
    FListFilled = 0;
    MixingImage->hide();
}

void TVantrel_Form::QuitIfAsked()
{
    // Without a status nobody has asked to quit and nothing happens. With one, it becomes the
    // program's exit code.
    if (FQuitStatus)
        QCoreApplication::exit(*FQuitStatus);
}

void TVantrel_Form::QuitOnSignal(int signal)
{
    // A quit is already under way, so this signal stops the run at once. The earlier request may
    // also have been the close button, in which case the status stays 0.
    if (FRunActive && FQuitStatus) {
        FAbortRun = true;
        return;
    }
    // The shell's way of telling a death by signal: SIGTERM, 15, gives 143 and SIGINT, 2, gives
    // 130.
    FQuitStatus = 128 + signal;
    if (!FRunActive) {
        QuitIfAsked();
        return;
    }
    // As Cancel: the file in hand is finished and the loader text written.
    FKeepRunning = 0;
    // A question closed unanswered is a No; the completion box needs no one.
    if (QWidget* box = QApplication::activeModalWidget())
        box->close();
}

void TVantrel_Form::closeEvent(QCloseEvent* event)
{
    if (!FRunActive) {
        QWidget::closeEvent(event);
        return;
    }
    // The window has to stay while the run still uses it. The run is asked to stop instead, and
    // QuitIfAsked ends the program afterwards.
    event->ignore();
    FKeepRunning = 0;
    // A status left by a signal, such as 143, is kept; only a quit that began with the close
    // button ends with 0.
    if (!FQuitStatus)
        FQuitStatus = 0;
}

// ---- Drag and drop between the lists ---------------------------------------

TRowList* TVantrel_Form::ListOf(const QObject* source)
{
    // Tells the lists apart by which view a drag came from; null stands for any other source, and
    // the drop handlers test for it.
    if (source == Current_ListView)
        return &FLists.Current;
    if (source == Mix_ListView)
        return &FLists.Mix;
    return nullptr;
}

void TVantrel_Form::Current_ListViewDragOver(QObject*, bool& accept)
{
    // Everything is accepted while it hovers; the drop handler decides by its source whether
    // anything is done.
    accept = true;
}

void TVantrel_Form::Mix_ListViewDragOver(QObject*, bool& accept)
{
    accept = true;
}

void TVantrel_Form::Mix_ListViewDragDrop(QObject* source)
{
    // What another program drops names no rows of these lists.
    if (ListOf(source) == nullptr)
        return;
    AddSelectionToMix(ListOf(source));
}

void TVantrel_Form::Current_ListViewDragDrop(QObject* source)
{
    if (ListOf(source) == nullptr)
        return;
    // Dropping on the source list takes rows out of the list they were dragged from. The rescan at
    // the end fills the source list from its folder again, which also brings back rows dragged
    // from that list itself.
    FLists.DeleteSelected(ListOf(source));
    Mix_ListViewData();
    UpdateMixingButton();
    RescanSource();
}
