/*
 * Draws a "..." push button at the right end of the view's current cell in any column for which
 * hasButton_ answers true, and turns a left click on it into buttonClicked instead of an edit.
 * buttonRect is the one place the button's square is worked out, so painting, hit testing and
 * textFits all agree on it. Cells whose model gives no tool tip of their own get their text as a
 * tool tip, but only when textFits finds it cut.
 */
#include "platform/ui/CellButtonDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace tvl::ui {

CellButtonDelegate::CellButtonDelegate(QAbstractItemView* view, std::function<bool(int)> hasButton)
    : QStyledItemDelegate(view), view_(view), hasButton_(std::move(hasButton))
{}

QRect CellButtonDelegate::buttonRect(const QRect& cell)
{
    // The side is the smaller of the cell's height and width, and the square ends at the cell's
    // right edge. For example, a cell at x 0 that is 120 wide and 24 high gets x 96 to 119. A cell
    // only 16 wide gets all of its width.
    const int w = std::min(cell.height(), cell.width());
    return QRect(cell.right() - w + 1, cell.top(), w, cell.height());
}

bool CellButtonDelegate::showsButton(const QModelIndex& index) const
{
    // Only the current cell shows the button, so other cells of the same column are drawn plain.
    return index.isValid() && hasButton_(index.column()) && view_->currentIndex() == index;
}

void CellButtonDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    if (!showsButton(index)) return;
    QStyleOptionButton button;
    button.rect = buttonRect(option.rect);
    button.text = QStringLiteral("...");
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    // Falls back to the application's style when the view has none.
    QStyle* style = view_->style() ? view_->style() : QApplication::style();
    style->drawControl(QStyle::CE_PushButton, &button, painter, view_);
}

bool CellButtonDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                     const QModelIndex& index)
{
    // A double click on the button is taken as well, so it cannot open an editor.
    if (index.isValid() && hasButton_(index.column()) &&
        (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick)) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::LeftButton && buttonRect(option.rect).contains(me->position().toPoint())) {
            // The signal needs the cell to be current on release, the only cell where paint draws
            // the button.
            if (event->type() == QEvent::MouseButtonRelease && view_->currentIndex() == index)
                emit buttonClicked(index.column());
            return true;  // a press on the button never starts an edit
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

}  // namespace tvl::ui

namespace tvl::ui {

namespace {

constexpr int kToolTipChars = 2000;

// The cell's text as a tool tip that wraps at the screen's edge and keeps the text's own line
// breaks; markup in a cell is shown as typed.
QString toolTipText(const QString& text)
{
    // A long text is cut to keep the tip small: 2500 characters become the first 2000 and an
    // ellipsis.
    QString shown = text.size() > kToolTipChars ? text.left(kToolTipChars) + QChar(0x2026) : text;
    return QStringLiteral("<p style='white-space:pre-wrap'>") + shown.toHtmlEscaped() + QStringLiteral("</p>");
}

}  // namespace

bool CellButtonDelegate::textFits(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem shown = option;
    initStyleOption(&shown, index);
    if (shown.text.isEmpty()) return true;
    // The button covers the text's right end, so the text is measured only up to the button's left
    // edge.
    if (showsButton(index)) shown.rect.setRight(buttonRect(option.rect).left() - 1);
    // Measured in the place the cell has: a wrapping cell is as high as its lines need.
    const QSize needed = QStyledItemDelegate::sizeHint(shown, index);
    if (shown.features & QStyleOptionViewItem::WrapText) return needed.height() <= shown.rect.height();
    return needed.width() <= shown.rect.width();
}

bool CellButtonDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                   const QModelIndex& index)
{
    // A tool tip the model gives itself is left to the base class.
    if (event && event->type() == QEvent::ToolTip && index.isValid() && !index.data(Qt::ToolTipRole).isValid()) {
        if (textFits(option, index)) {
            // Hides a tip still showing from another cell, and marks the event as handled so
            // nothing else shows one.
            QToolTip::hideText();
            return true;
        }
        QStyleOptionViewItem shown = option;
        initStyleOption(&shown, index);
        // Passing the cell's rectangle makes the tip go when the mouse leaves the cell.
        QToolTip::showText(event->globalPos(), toolTipText(shown.text), view->viewport(), option.rect);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

}  // namespace tvl::ui
