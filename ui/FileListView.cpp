#include "ui/FileListView.h"

#include "ui/HeaderStyle.h"
#include "ui/RowListModel.h"

#include <QCursor>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHelpEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

struct TColumnLayout {
    int Width;
    bool Fixed;
};

constexpr TColumnLayout Columns[TRowListModel::ColumnCount] = {
    {250, true}, {67, true}, {96, true}, {0, false}};

// Narrower than this, a window too small for the layout scrolls instead.
constexpr int MinimumNameWidth = 120;

// The keyboard's place is shown around the whole row, not around one cell.
class TCellsWithoutFocus : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem cell = option;
        cell.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, cell, index);
    }
};

} // namespace

TFileListView::TFileListView(const QString& objectName, TRowList& list, TRowListModel::TRole role,
                             QRect geometry, QWidget* parent)
    : QTableView(parent), FList(list), FModel(new TRowListModel(list, role, this))
{
    setObjectName(objectName);
    setGeometry(geometry);
    setModel(FModel);
    FModel->SetSelectionModel(selectionModel());
    // The header shows no selected columns, but it would still ask at every
    // paint whether a column is selected, which looks at every selected row.
    horizontalHeader()->setSelectionModel(new QItemSelectionModel(FModel, horizontalHeader()));
    connect(FModel, &TRowListModel::SelectionChangedByUser, this, &TFileListView::SelectItem);
    connect(FModel, &TRowListModel::MarksChanged, viewport(), qOverload<>(&QWidget::update));
    connect(FModel, &TRowListModel::ReadsLanded, this, &TFileListView::ShowToolTipAgain);

    setItemDelegate(new TCellsWithoutFocus(this));
    setShowGrid(false);
    setWordWrap(false);
    // Tab leaves the list, as it leaves any other control.
    setTabKeyNavigation(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setIconSize(QSize(16, 16));
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    SetUpColumns();
    SetUpRows();
    FBaseWidth = geometry.width();
}

bool TFileListView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Resize)
        FitNameColumn();
    return QTableView::viewportEvent(event);
}

void TFileListView::FitNameColumn()
{
    // The name column gives up the room a vertical scroll bar takes, so that
    // no horizontal one follows, and takes the room a larger window gives.
    const int baseViewport = FBaseWidth - 2 * frameWidth();
    const int width = Columns[TRowListModel::Name].Width + viewport()->width() - baseViewport;
    horizontalHeader()->resizeSection(TRowListModel::Name, std::max(MinimumNameWidth, width));
}

void TFileListView::SetUpColumns()
{
    QHeaderView* columns = horizontalHeader();
    // A widget does not own its style: the view does, and its header, made
    // before it, goes first.
    auto* headerStyle = new THeaderStyle;
    headerStyle->setParent(this);
    columns->setStyle(headerStyle);
    columns->setMinimumSectionSize(0);
    columns->setStretchLastSection(false);
    columns->setSectionsMovable(false);
    columns->setSectionsClickable(false);
    columns->setHighlightSections(false);
    for (int column = 0; column < TRowListModel::ColumnCount; ++column) {
        columns->resizeSection(column, Columns[column].Width);
        columns->setSectionResizeMode(column,
                                      Columns[column].Fixed ? QHeaderView::Fixed : QHeaderView::Interactive);
    }
}

void TFileListView::SetUpRows()
{
    // Every row is as high as one line of the list's font beside its star,
    // so no row is ever asked for its height.
    QHeaderView* rows = verticalHeader();
    rows->hide();
    rows->setMinimumSectionSize(0);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    FitRowHeight();
}

void TFileListView::FitRowHeight()
{
    QStyleOptionViewItem row;
    initViewItemOption(&row);
    row.features = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
    row.text = QStringLiteral("0");
    row.decorationSize = iconSize();
    verticalHeader()->setDefaultSectionSize(
        style()->sizeFromContents(QStyle::CT_ItemViewItem, &row, QSize(), this).height());
}

void TFileListView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        FitRowHeight();
    QTableView::changeEvent(event);
}

QModelIndex TFileListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // Home and End go to the first and the last row, not along the row.
    const int rows = model()->rowCount();
    const int column = std::max(currentIndex().column(), 0);
    if (action == MoveHome)
        return model()->index(0, column);
    if (action == MoveEnd)
        return model()->index(rows - 1, column);
    return QTableView::moveCursor(action, modifiers);
}

void TFileListView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // The focus is drawn around the whole row, and leaves the whole row.
    for (const QModelIndex& row : {current, previous})
        if (row.isValid())
            viewport()->update(0, rowViewportPosition(row.row()), viewport()->width(), rowHeight(row.row()));
}

void TFileListView::SetEmptyText(const QString& text)
{
    if (text == FEmptyText)
        return;
    FEmptyText = text;
    setAccessibleDescription(text);
    viewport()->update();
}

void TFileListView::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    if (!FEmptyText.isEmpty() && model()->rowCount() == 0) {
        QPainter painter(viewport());
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(viewport()->rect().adjusted(8, 8, -8, -8),
                         Qt::AlignTop | Qt::AlignLeft | Qt::TextWordWrap, FEmptyText);
    }
    DrawRowFocus();
    // What the screen shows now: the rows this paint reached, and where it
    // did not (a row lit under the pointer repaints alone), what was painted
    // there before. A list emptied for a rescan may still be shown at its old
    // length.
    std::vector<TPaintedRow> painted;
    for (QModelIndex row = indexAt(QPoint(0, 0)); NameOf(row).has_value();
         row = row.siblingAtRow(row.row() + 1)) {
        const QRect place = visualRect(row);
        if (place.top() >= viewport()->height())
            break;
        const std::string* before = event->region().intersects(place) ? nullptr
                                                                      : PaintedNameAt(place.center().y());
        painted.push_back(
            {place.top(), place.bottom(), before != nullptr ? *before : std::string(*NameOf(row))});
    }
    FPainted = std::move(painted);
}

void TFileListView::scrollContentsBy(int dx, int dy)
{
    // The rows on the screen move with the pixels.
    const QModelIndex top = indexAt(QPoint(0, 0));
    const int before = visualRect(top).top();
    QTableView::scrollContentsBy(dx, dy);
    const int moved = visualRect(top).top() - before;
    for (TPaintedRow& row : FPainted) {
        row.Top += moved;
        row.Bottom += moved;
    }
}

void TFileListView::DrawRowFocus()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !(hasFocus() || viewport()->hasFocus()))
        return;
    QStyleOptionViewItem view;
    initViewItemOption(&view);
    QStyleOptionFocusRect focus;
    focus.QStyleOption::operator=(view);
    focus.state |= QStyle::State_KeyboardFocusChange;
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Normal : QPalette::Disabled;
    focus.backgroundColor = palette().color(
        group, selectionModel()->isRowSelected(current.row()) ? QPalette::Highlight : QPalette::Window);
    const QRect cell = visualRect(current);
    const QRect row(-horizontalOffset(), cell.top(), horizontalHeader()->length(), cell.height());
    focus.rect = style()->visualRect(layoutDirection(), viewport()->rect(), row);
    QPainter painter(viewport());
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter);
}

std::optional<std::string_view> TFileListView::NameOf(const QModelIndex& row) const
{
    const auto position = static_cast<std::size_t>(row.row());
    if (!row.isValid() || position >= FList.SettledCount())
        return std::nullopt;
    return FList.SettledRow(position).Name();
}

const std::string* TFileListView::PaintedNameAt(int y) const
{
    for (const TPaintedRow& painted : FPainted)
        if (painted.Top <= y && y <= painted.Bottom)
            return &painted.Name;
    return nullptr;
}

std::optional<int> TFileListView::RowNow(const std::string& name) const
{
    const auto shown = static_cast<std::size_t>(model()->rowCount());
    for (std::size_t row = 0; row < shown && row < FList.SettledCount(); ++row)
        if (FList.SettledRow(row).Name() == name)
            return static_cast<int>(row);
    return std::nullopt;
}

void TFileListView::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const QModelIndex now = indexAt(at);
    const std::string* painted = PaintedNameAt(at.y());
    if (painted != nullptr && NameOf(now) && *NameOf(now) != *painted) {
        // The painted row may have moved past the rows the view knows of:
        // the view catches up with the list first.
        FModel->Flush();
        if (const std::optional<int> row = RowNow(*painted)) {
            const QModelIndex target = model()->index(*row, 0);
            scrollTo(target);
            QMouseEvent moved(event->type(), QPointF(at.x(), visualRect(target).center().y()),
                              event->globalPosition(), event->button(), event->buttons(), event->modifiers());
            QTableView::mousePressEvent(&moved);
            event->setAccepted(moved.isAccepted());
            return;
        }
    }
    QTableView::mousePressEvent(event);
}

void TFileListView::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        emit Click();
}

void TFileListView::ShowToolTipAgain()
{
    // A tooltip up for a row under the pointer is asked for once more, now
    // that what was read of its file may say more.
    if (!QToolTip::isVisible() || !viewport()->underMouse())
        return;
    const QPoint global = QCursor::pos();
    QHelpEvent again(QEvent::ToolTip, viewport()->mapFromGlobal(global), global);
    viewportEvent(&again);
}

void TFileListView::startDrag(Qt::DropActions)
{
    if (!selectionModel()->hasSelection())
        return;
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    mime->setData(DragFormat, QByteArray());
    drag->setMimeData(mime);
    drag->setPixmap(FModel->Icon().pixmap(iconSize(), devicePixelRatioF()));
    // Copy only: a move would let the view delete rows on its own.
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

void TFileListView::dragEnterEvent(QDragEnterEvent* event)
{
    Offer(event);
}

void TFileListView::dragMoveEvent(QDragMoveEvent* event)
{
    Offer(event);
}

void TFileListView::Offer(QDragMoveEvent* event)
{
    bool accept = false;
    emit DragOver(event->source(), accept);
    // Never a move: a file manager that sees a move deletes its files. A
    // drag that offers no copy is refused, for a copy it would not be told.
    if (!accept || !(event->possibleActions() & Qt::CopyAction)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void TFileListView::dropEvent(QDropEvent* event)
{
    if (!(event->possibleActions() & Qt::CopyAction)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    emit DragDrop(event->source());
}
