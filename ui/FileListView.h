#pragma once

#include "core/RowList.h"
#include "ui/RowListModel.h"

#include <QTableView>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A report-style file list over a TRowList: fixed columns, the star before
// every name, multiple selection, and drags that only ever copy between the
// program's own lists. What a drop does is left to whoever listens.
// A table, not a tree: rows of one fixed height are placed without a layout
// item per row, so a million rows show and reset at once.
class TFileListView : public QTableView {
    Q_OBJECT

public:
    // The format of a drag that starts in one of the lists; it carries no
    // rows, the lists' selections say what is being dragged.
    static constexpr const char* DragFormat = "application/x-glimpak-rows";

    TFileListView(const QString& objectName, TRowList& list, TRowListModel::TRole role, QRect geometry,
                  QWidget* parent);

    TRowListModel* Model() const { return FModel; }
    // The line an empty list shows, and a screen reader hears, in place of
    // rows; none when empty.
    void SetEmptyText(const QString& text);

signals:
    void Click();
    void SelectItem();
    // source is the widget the drag started in, nullptr when it came from
    // outside the program.
    void DragOver(QObject* source, bool& accept);
    void DragDrop(QObject* source);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    // A press selects the row that was on the screen under the pointer, also
    // when the rows moved since (a folder still being listed sorts new rows
    // in between paints).
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void SetUpColumns();
    void SetUpRows();
    void FitRowHeight();
    void DrawRowFocus();
    void FitNameColumn();
    // The name of a shown row, while the list still holds it.
    std::optional<std::string_view> NameOf(const QModelIndex& row) const;
    const std::string* PaintedNameAt(int y) const;
    std::optional<int> RowNow(const std::string& name) const;

    struct TPaintedRow {
        int Top;
        int Bottom;
        std::string Name;
    };
    void Offer(QDragMoveEvent* event);
    void ShowToolTipAgain();

    TRowList& FList;
    TRowListModel* FModel;
    int FBaseWidth = 0;
    // The rows as the screen shows them, top to bottom.
    std::vector<TPaintedRow> FPainted;
    QString FEmptyText;
};
