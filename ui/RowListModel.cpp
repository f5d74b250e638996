/*
 * Feeds a table view from a TRowList that can change much faster than the view should redraw. A
 * change in the list only sets a stale flag and posts one queued flush, which resets the model and
 * then copies the list's selection into the view; a selection made in the view is written to the
 * list at once. Cells are made from the list's settled rows, and what depends on a row's file is
 * asked of FReads and shown once it lands. FShownRows, the row count the view knows, changes only
 * inside a reset, and FSyncingSelection keeps the two selection directions from echoing each
 * other.
 */
#include "ui/RowListModel.h"

#include "ui/Bytes.h"
#include "core/Error.h"
#include "core/ImageFindings.h"
#include "core/ImageHeads.h"
#include "ui/DateColumn.h"
#include "ui/DeclarationMarks.h"
#include "ui/FileReads.h"
#include "ui/FlagScope.h"
#include "core/ImageType.h"
#include "core/JavaNames.h"
#include "core/LoaderText.h"
#include "core/Path.h"
#include "ui/Thumbnail.h"
#include "ui/VisibleText.h"

#include <QApplication>
#include <QFile>
#include <QItemSelectionModel>
#include <QStyle>
#include <QStringList>

#include <string>
#include <vector>

namespace {

// Both tables are indexed by TColumn, so their order must follow it. The macro only marks the
// texts for translation; headerData translates them when asked.
const char* const Headers[TRowListModel::ColumnCount] = {
    QT_TRANSLATE_NOOP("TRowListModel", "이 름"), QT_TRANSLATE_NOOP("TRowListModel", "크 기"),
    QT_TRANSLATE_NOOP("TRowListModel", "날 짜"), QT_TRANSLATE_NOOP("TRowListModel", "폴 더")};
const char* const HeaderTips[TRowListModel::ColumnCount] = {
    QT_TRANSLATE_NOOP("TRowListModel", "이름: name"),
    QT_TRANSLATE_NOOP("TRowListModel", "크기: size in kilobytes"),
    QT_TRANSLATE_NOOP("TRowListModel", "날짜: last opened (the access time)"),
    QT_TRANSLATE_NOOP("TRowListModel", "폴더: folder")};

} // namespace

TRowListModel::TRowListModel(TRowList& list, TRole role, QObject* parent)
    : QAbstractTableModel(parent), FList(list), FRole(role),
      FTroubleIcon(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning)),
      FReads(new TFileReads(this)), FShownRows(static_cast<int>(list.Count()))
{
    FList.SetListener([this](TRowList::TChange change) { ListChanged(change); });
    // One landing raises both signals, because it is not told apart here whether a mark, a picture
    // or a date came back.
    connect(FReads, &TFileReads::Landed, this, &TRowListModel::MarksChanged);
    connect(FReads, &TFileReads::Landed, this, &TRowListModel::ReadsLanded);
}

TRowListModel::~TRowListModel()
{
    // The list is only referenced and may outlive the model, while its listener captures this, so
    // the listener is taken out first.
    FList.SetListener({});
}

void TRowListModel::SetIcon(const QIcon& icon)
{
    FIcon = icon;
}

// Connects the direction from view to list only. The list's own selection reaches the view at the
// next flush that finds it stale.
void TRowListModel::SetSelectionModel(QItemSelectionModel* selection)
{
    FSelection = selection;
    connect(FSelection, &QItemSelectionModel::selectionChanged, this, &TRowListModel::WriteViewSelection);
}

// Rows go before the selection, because ApplyListSelection builds indexes that must lie within the
// new FShownRows. With neither flag set this does nothing.
void TRowListModel::Flush()
{
    if (FRowsStale) {
        FList.Settle();
        // On a reset the selection model clears itself without emitting selectionChanged, so the
        // clearing is not written to the list as a deselection.
        beginResetModel();
        FShownRows = static_cast<int>(FList.Count());
        FRowsStale = false;
        endResetModel();
        // A reset clears the view's selection; the list still has its own.
        FSelectionStale = true;
    }
    if (FSelectionStale)
        ApplyListSelection();
}

void TRowListModel::HoldUpdates()
{
    ++FHolds;
}

void TRowListModel::ReleaseUpdates()
{
    // With two holds in force, the first release goes from 2 to 1 and does nothing; the second
    // reaches 0 and flushes at once, without waiting for the event loop. Each release needs its
    // own hold: a count below zero would make the posted flushes skip their work too.
    if (--FHolds == 0)
        Flush();
}

QModelIndex TRowListModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || row >= FShownRows || column < 0 || column >= ColumnCount)
        return {};
    return createIndex(row, column);
}

int TRowListModel::rowCount(const QModelIndex& parent) const
{
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : FShownRows;
}

int TRowListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TRowListModel::data(const QModelIndex& index, int role) const
{
    // Rows the list no longer has, until the next catch-up. Rows that came
    // since are not sorted in until then: a paint must not sort a list that
    // a scan is filling.
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= FList.SettledCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return Text(FList.SettledRow(static_cast<std::size_t>(index.row())), index.column());
    case Qt::ToolTipRole: { // the fixed columns cut long dates short
        const auto position = static_cast<std::size_t>(index.row());
        return ToolTip(FList.SettledRow(position), index.column(), Why(position).join('\n'));
    }
    case Qt::AccessibleDescriptionRole: {
        // A screen reader hears on the name what the mark shows.
        const auto position = static_cast<std::size_t>(index.row());
        // A row whose findings all stay below warning level has no description, though its tooltip
        // still lists them.
        if (index.column() != Name || !Troubled(position))
            return {};
        return tr("경고 (warning): ") + Why(position).join("; ");
    }
    case Qt::DecorationRole:
        if (index.column() != Name)
            return {};
        // For a mix row this may ask for the file's first bytes. The usual icon stands until they
        // land, when MarksChanged calls for another paint.
        return Troubled(static_cast<std::size_t>(index.row())) ? FTroubleIcon : FIcon;
    case Qt::TextAlignmentRole:
        // Cells take their header's alignment, so sizes are right-aligned under a right-aligned
        // heading.
        return headerData(index.column(), Qt::Horizontal, role);
    default:
        return {};
    }
}

Qt::ItemFlags TRowListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
}

QVariant TRowListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return tr(Headers[section]);
    if (role == Qt::ToolTipRole)
        return tr(HeaderTips[section]);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter | (section == Size ? Qt::AlignRight : Qt::AlignLeft));
    return {};
}

// First reached from const calls such as data, hence the mutable member and the const_cast, which
// lets the model be the parent and so delete the marks with itself. Source lists never get here,
// as Troubled and Why return before it.
TDeclarationMarks& TRowListModel::Marks() const
{
    if (FMarks == nullptr) {
        FMarks = new TDeclarationMarks(FList, const_cast<TRowListModel*>(this));
        connect(FMarks, &TDeclarationMarks::Landed, this, &TRowListModel::MarksChanged);
    }
    return *FMarks;
}

// Goes by settled position and stops at the first reason found: a name that cannot be declared
// skips the collision check, and either of these skips asking for the file.
bool TRowListModel::Troubled(std::size_t position) const
{
    if (FRole != TRole::MixList)
        return false;
    // "img" starts an identifier and begins no keyword or literal, so the
    // base name's characters alone decide.
    if (!DeclaresIdentifier(BaseNameView(FList.SettledRow(position).Name())) || Marks().Collides(position))
        return true;
    bool warned = false;
    ImageFindingsOf(position, warned);
    return warned;
}

// Unlike Troubled, this gathers every reason and does not stop at the first. The declaration's
// trouble is put ahead of the image findings.
QStringList TRowListModel::Why(std::size_t position) const
{
    if (FRole != TRole::MixList)
        return {};
    bool warned = false;
    QStringList lines = ImageFindingsOf(position, warned);
    const QString declaration = DeclarationTip(position);
    if (!declaration.isEmpty())
        lines.prepend(declaration);
    return lines;
}

QString TRowListModel::DeclarationTip(std::size_t position) const
{
    const std::string name(FList.SettledRow(position).Name());
    QStringList why;
    if (!DeclaresIdentifier(BaseNameView(name)))
        why << tr("'img%1'은/는 자바 식별자가 아니어서 MixImageText.txt의 선언이 "
                  "컴파일되지 않습니다 (not a Java identifier: its declaration in "
                  "MixImageText.txt will not compile)")
                   .arg(VisibleText(FromBytes(BaseName(name))));
    // A name can fail both checks, so this is no alternative to the one above; each adds its own
    // line.
    if (const std::optional<std::size_t> sameAs = Marks().SameAs(position)) {
        const std::string other(FList.SettledRow(*sameAs).Name());
        QString collision = tr("'%1'도 같은 변수 'img%2'을/를 선언하므로 MixImageText.txt가 "
                               "컴파일되지 않습니다 (it declares the same variable too: "
                               "MixImageText.txt will not compile)")
                                .arg(VisibleText(FromBytes(other)),
                                     VisibleText(FromBytes(JavacSpelling(BaseName(name)))));
        // Equal base names explain the collision by themselves. When they differ and still declare
        // one variable, the user needs to be told why.
        if (BaseName(other) != BaseName(name))
            collision += tr(" (이름 속의 보이지 않는 문자는 컴파일할 때 무시됩니다: the invisible "
                            "characters in a name are dropped when it compiles)");
        why << collision;
    }
    return why.join('\n');
}

// Never waits for the file: it returns what FReads has by now, and sets warned in every case.
QStringList TRowListModel::ImageFindingsOf(std::size_t position, bool& warned) const
{
    const TFileRow row = FList.SettledRow(position).ToFileRow();
    // The work runs off the window's thread, so it captures its own copy of the row and touches
    // neither the list nor the model. The "head:" prefix keeps this result apart from the date and
    // picture read for the same path.
    const TFileReads::TResult read = FReads->Get("head:" + JoinPath(row.Folder, row.Name), [row] {
        const QString name = VisibleText(QFile::decodeName(QByteArray::fromStdString(row.Name)));
        QStringList lines;
        bool warnedThere = false;
        try {
            const TImageHead head = TImageHeads().Read(row.Folder, row.Name);
            for (const TFinding& finding : ImageFindings(row.Name, head.Size, head.Bytes)) {
                lines << name + ": " + FromBytes(finding.Text);
                warnedThere = warnedThere || finding.Level == TFinding::TLevel::Warning;
            }
        } catch (const TGlimpakError& failure) {
            // A file that cannot be read becomes a finding of its own, at warning level, so the
            // failure shows up in the list.
            lines << name + ": cannot be read" +
                         (failure.Reason().empty() ? QString() : ": " + FromBytes(failure.Reason()));
            warnedThere = true;
        }
        // The lines come first and the flag second; the code after the read unpacks them by these
        // positions.
        return QVariant(QVariantList{lines, warnedThere});
    });
    if (read.State == TFileReads::TResult::NoAnswer) {
        warned = true;
        return {QFile::decodeName(QByteArray::fromStdString(row.Name)) +
                ": cannot be read: it does not answer"};
    }
    // A read with no value yet gives an empty list, so the size check fails, warned becomes false
    // and no lines are returned.
    const QVariantList findings = read.Value.toList();
    warned = findings.size() == 2 && findings[1].toBool();
    return findings.isEmpty() ? QStringList() : findings[0].toStringList();
}

// A selection change that comes while the model itself is syncing is dropped, as both sides
// already agree. A change of rows counts even then.
void TRowListModel::ListChanged(TRowList::TChange change)
{
    if (change == TRowList::TChange::Rows) {
        FRowsStale = true;
        // Results are kept by path, not by position, so they would otherwise outlast the rows they
        // were read for.
        FReads->Forget();
    } else if (!FSyncingSelection)
        FSelectionStale = true;
    else
        return;
    ScheduleFlush();
}

// However many changes come before the event loop runs, one call is posted. Passing this as the
// context drops the call if the model is destroyed first.
void TRowListModel::ScheduleFlush()
{
    if (FFlushPosted)
        return;
    FFlushPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the flush, so that a change arriving during it can post another.
            FFlushPosted = false;
            // While updates are held the stale flags simply stay set, and the last release acts on
            // them.
            if (FHolds == 0)
                Flush();
        },
        Qt::QueuedConnection);
}

void TRowListModel::ApplyListSelection()
{
    FSelectionStale = false;
    if (FSelection == nullptr)
        return;
    QItemSelection selection;
    const std::vector<std::size_t> positions = FList.SelectedPositions();
    const int lastColumn = ColumnCount - 1;
    // Joins neighbouring positions into one range, so a large selection stays cheap: 2, 3, 4, 7
    // become the ranges 2 to 4 and 7 to 7.
    for (std::size_t first = 0; first < positions.size();) {
        std::size_t last = first;
        while (last + 1 < positions.size() && positions[last + 1] == positions[last] + 1)
            ++last;
        selection.select(index(static_cast<int>(positions[first]), 0),
                         index(static_cast<int>(positions[last]), lastColumn));
        first = last + 1;
    }
    // The select call emits selectionChanged before it returns. With the flag set,
    // WriteViewSelection ignores it, so nothing is written back and no user change is reported.
    const TFlagScope syncing(FSyncingSelection);
    FSelection->select(selection, QItemSelectionModel::ClearAndSelect);
}

void TRowListModel::WriteViewSelection(const QItemSelection& selected, const QItemSelection& deselected)
{
    if (FSyncingSelection)
        return;
    {
        // Set while writing so that the list's notices about these rows do not mark the selection
        // stale. The scope ends before the signal below, so changes its receivers make to the list
        // are followed again.
        const TFlagScope syncing(FSyncingSelection);
        // The view's rows are the list's settled ones, also while rows that
        // came in since wait to be sorted in.
        const auto write = [this](const QItemSelection& ranges, bool state) {
            for (const QItemSelectionRange& range : ranges)
                for (int row = range.top(); row <= range.bottom(); ++row)
                    if (static_cast<std::size_t>(row) < FList.SettledCount())
                        FList.SetSettledSelected(static_cast<std::size_t>(row), state);
        };
        // Deselections are written first, so a row named in both ends up selected.
        write(deselected, false);
        write(selected, true);
    }
    emit SelectionChangedByUser();
}

// A PNG row's tooltip also shows its picture, read only now that it is asked
// for; the file is read on a worker, and until it is back the tooltip shows
// the text alone.
QVariant TRowListModel::ToolTip(const TSharedRow& row, int column, const QString& why) const
{
    const std::string folder(row.Folder());
    const std::string name(row.Name());
    const std::string path = JoinPath(folder, name);
    QString text = Text(row, column).toString();
    if (column == Date) {
        // The date column has no room for the time, which the tooltip gives.
        const TFileReads::TResult date = FReads->Get(
            "date:" + path, [path, text] { return QVariant(DateToolTip(path, text)); });
        // Until the read is done, the cell's own date text stands.
        if (date.State == TFileReads::TResult::Done)
            text = date.Value.toString();
    }
    QImage picture;
    if (ExtensionKey(name) == "png") {
        const TFileReads::TResult read = FReads->Get(
            "picture:" + path, [folder, name] { return QVariant(Thumbnail(folder, name)); });
        picture = read.Value.value<QImage>();
    }
    // An empty result converts to a null image, so a picture still being read is handled like a
    // file that is no PNG.
    if (picture.isNull())
        return why.isEmpty() ? text : text + '\n' + why;
    // With a picture the tooltip is rich text, so a name holding an ampersand or angle bracket
    // must be escaped to show as typed.
    QString html = ThumbnailHtml(picture) + "<br>" + text.toHtmlEscaped();
    if (!why.isEmpty())
        html += "<br>" + why.toHtmlEscaped();
    return html;
}

// Names and folders are the file system's bytes and decode as file names
// do; the size and date texts were made by the locale's own formatting and
// decode as the locale's text.
QVariant TRowListModel::Text(const TSharedRow& row, int column) const
{
    const auto view = [](std::string_view text) {
        return QByteArrayView(text.data(), static_cast<qsizetype>(text.size()));
    };
    switch (column) {
    case Name:
        return VisibleText(QFile::decodeName(view(row.Name()).toByteArray()));
    case Size:
        return QString::fromLocal8Bit(view(row.Size()));
    case Date:
        return QString::fromLocal8Bit(view(row.Date()));
    case Folder:
        return VisibleText(FromBytes(row.Folder()));
    default:
        return {};
    }
}
