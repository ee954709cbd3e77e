/*
 * Paints a push button whose caption wraps: the style draws the button with its text cleared, then
 * the caption is drawn word-wrapped and centred in the contents rectangle, inset two pixels a
 * side, in the enabled or disabled text colour.
 */
#include "designer/window/WrappingButton.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace tvl::window {

void WrappingButton::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    p.drawControl(QStyle::CE_PushButton, option);
    const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).adjusted(2, 0, -2, 0);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, text());
}

}  // namespace tvl::window
