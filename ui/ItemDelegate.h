#pragma once

#include <QStyledItemDelegate>

// Items of one fixed height, each indented by its depth (the integer in
// DepthRole; none when absent) times a fixed step.
class TItemDelegate : public QStyledItemDelegate {
public:
    static constexpr int DepthRole = Qt::UserRole + 100;

    TItemDelegate(int itemHeight, int indentStep, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int Indent(const QModelIndex& index) const;

    int FItemHeight;
    int FIndentStep;
};
