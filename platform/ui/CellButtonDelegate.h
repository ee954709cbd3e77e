#pragma once
// Draws a cell button ("...") on the current cell of the columns that have one and turns a press
// on it into a signal instead of an edit.
#include <QStyledItemDelegate>
#include <functional>

class QAbstractItemView;

namespace tvl::ui {

class CellButtonDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    CellButtonDelegate(QAbstractItemView* view, std::function<bool(int)> hasButton);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    static QRect buttonRect(const QRect& cell);
signals:
    void buttonClicked(int column);
private:
    bool showsButton(const QModelIndex& index) const;
    QAbstractItemView* view_;
    std::function<bool(int)> hasButton_;
};

}  // namespace tvl::ui
