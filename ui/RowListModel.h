#pragma once

#include "core/RowList.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QItemSelection>
#include <QStringList>

#include <memory>

// Shows a TRowList to a Qt view and keeps the view's selection and the list's
// selection the same.
//
// The list may change row by row many thousands of times in a row (a folder
// scan), so the model does not follow each change: it notes that the list
// changed and catches up in one reset when Flush is called or when the event
// loop next runs, whichever comes first; while updates are held, only Flush
// catches up. Between two catch-ups the view keeps showing the rows it knew.
class TDeclarationMarks;
class TFileReads;

class TRowListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum TColumn { Name, Size, Date, Folder, ColumnCount };
    // The mix list's rows become declarations in the loader text, and are
    // marked where those will not compile; the source list's are not.
    enum class TRole { SourceList, MixList };

    TRowListModel(TRowList& list, TRole role, QObject* parent);
    ~TRowListModel() override;

    void SetIcon(const QIcon& icon);
    const QIcon& Icon() const { return FIcon; }
    // The view's selection, which from now on mirrors the list's.
    void SetSelectionModel(QItemSelectionModel* selection);

    // Brings the view up to date with the list now.
    void Flush();
    // Holds and releases the catching up on the event loop (nestable); the
    // last release catches up.
    void HoldUpdates();
    void ReleaseUpdates();

    // Without asking rowCount and columnCount again: a view lays itself out
    // by asking for every row's index.
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Every row can be dragged: a view starts a drag only from rows that say so.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // The user changed the selection in the view (not the model catching up).
    void SelectionChangedByUser();
    // Rows' marks changed while the rows stayed: the shown rows are painted again.
    void MarksChanged();
    // Something read of the rows' files came back: a tooltip up may say more.
    void ReadsLanded();

private:
    void ListChanged(TRowList::TChange change);
    void ScheduleFlush();
    void ApplyListSelection();
    void WriteViewSelection(const QItemSelection& selected, const QItemSelection& deselected);
    QVariant Text(const TSharedRow& row, int column) const;
    // The cell's text, a PNG row's picture above it, and why the row's declaration
    // will not compile when it will not.
    QVariant ToolTip(const TSharedRow& row, int column, const QString& why) const;
    // A mix row whose declaration will not compile, or whose file the
    // engine's image checks warn about (an empty file, a ".png" that is no
    // PNG), marked in the list; the names' collisions are worked out again
    // only after the rows changed, the files' first bytes read only for rows
    // shown.
    bool Troubled(std::size_t position) const;
    // What a mix row's tooltip says after its text: why its declaration will
    // not compile, and what the image checks found, a line each.
    QStringList Why(std::size_t position) const;
    // Why the row's declaration in MixImageText.txt will not compile, in
    // words for the user; empty when it will.
    QString DeclarationTip(std::size_t position) const;
    // The mix list's collision marks, made when first asked for.
    TDeclarationMarks& Marks() const;
    // What the image checks find about a mix row's file, a line each.
    QStringList ImageFindingsOf(std::size_t position, bool& warned) const;

    TRowList& FList;
    const TRole FRole;
    QIcon FIcon;
    QIcon FTroubleIcon;
    mutable TDeclarationMarks* FMarks = nullptr;
    // The files' first bytes, pictures and times, read off the window's thread.
    TFileReads* FReads;
    QItemSelectionModel* FSelection = nullptr;
    int FShownRows = 0;
    bool FRowsStale = false;
    bool FSelectionStale = false;
    bool FFlushPosted = false;
    bool FSyncingSelection = false;
    int FHolds = 0;
};

// Holds a model's updates for the lifetime of the object.
class TUpdatesHeld {
public:
    explicit TUpdatesHeld(TRowListModel& model) : FModel(model) { FModel.HoldUpdates(); }
    ~TUpdatesHeld() { FModel.ReleaseUpdates(); }
    TUpdatesHeld(const TUpdatesHeld&) = delete;
    TUpdatesHeld& operator=(const TUpdatesHeld&) = delete;

private:
    TRowListModel& FModel;
};
