#include "platform/ui/CellButtonDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace tvl::ui {

CellButtonDelegate::CellButtonDelegate(QAbstractItemView* view, std::function<bool(int)> hasButton)
    : QStyledItemDelegate(view), view_(view), hasButton_(std::move(hasButton))
{
}

QRect CellButtonDelegate::buttonRect(const QRect& cell)
{
    const int w = std::min(cell.height(), cell.width());
    return QRect(cell.right() - w + 1, cell.top(), w, cell.height());
}

bool CellButtonDelegate::showsButton(const QModelIndex& index) const
{
    return index.isValid() && hasButton_(index.column()) && view_->currentIndex() == index;
}

void CellButtonDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    if (!showsButton(index))
        return;
    QStyleOptionButton button;
    button.rect = buttonRect(option.rect);
    button.text = QStringLiteral("...");
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    QStyle* style = view_->style() ? view_->style() : QApplication::style();
    style->drawControl(QStyle::CE_PushButton, &button, painter, view_);
}

bool CellButtonDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                     const QModelIndex& index)
{
    if (index.isValid() && hasButton_(index.column())
        && (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick)) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::LeftButton && buttonRect(option.rect).contains(me->position().toPoint())) {
            if (event->type() == QEvent::MouseButtonRelease && view_->currentIndex() == index)
                emit buttonClicked(index.column());
            return true;  // a press on the button never starts an edit
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

}  // namespace tvl::ui
