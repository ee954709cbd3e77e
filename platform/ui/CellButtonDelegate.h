#pragma once
// Draws a cell button ("...") on the current cell of the columns that have one and turns a press
// on it into a signal instead of an edit. A cell whose text does not fit it (cut at its end, or
// wrapped onto more lines than the row shows) gives its whole text as a tool tip.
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
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
    // Whether the cell shows its whole text in the place option gives it.
    bool textFits(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    static QRect buttonRect(const QRect& cell);
signals:
    void buttonClicked(int column);

private:
    bool showsButton(const QModelIndex& index) const;
    QAbstractItemView* view_;
    std::function<bool(int)> hasButton_;
};

}  // namespace tvl::ui
