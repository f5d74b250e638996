/*
 * Shifts an item right by its indent before the base class draws it, and widens the size hint by
 * as much so that the text still fits. With a step of 8, depth 3 moves the item 24 pixels.
 */
#include "ui/ItemDelegate.h"

TItemDelegate::TItemDelegate(int itemHeight, int indentStep, QObject* parent)
    : QStyledItemDelegate(parent), FItemHeight(itemHeight), FIndentStep(indentStep)
{
}

void TItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const
{
    QStyleOptionViewItem indented = option;
    indented.rect.setLeft(option.rect.left() + Indent(index));
    QStyledItemDelegate::paint(painter, indented, index);
}

QSize TItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QSize natural = QStyledItemDelegate::sizeHint(option, index);
    // The natural height is dropped: rows stay equally high whatever the font.
    return QSize(natural.width() + Indent(index), FItemHeight);
}

int TItemDelegate::Indent(const QModelIndex& index) const
{
    return index.data(DepthRole).toInt() * FIndentStep;
}
