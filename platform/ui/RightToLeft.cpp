#include "platform/ui/RightToLeft.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace tvl::ui {

void setRightToLeft(QWidget* c, bool rtl)
{
    c->setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    // Alignment flags are logical (Leading/Trailing follow the direction), but explicit Left ones
    // in designed forms do not; turn those round.
    const auto flip = [rtl](Qt::Alignment a) {
        const Qt::Alignment v = a & Qt::AlignVertical_Mask;
        return v | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
    };
    if (auto* l = qobject_cast<QLabel*>(c))
        l->setAlignment(flip(l->alignment()));
    else if (auto* g = qobject_cast<QGroupBox*>(c))
        g->setAlignment(rtl ? Qt::AlignRight : Qt::AlignLeft);
    else if (auto* e = qobject_cast<QLineEdit*>(c))
        e->setAlignment(flip(e->alignment()));
}

bool rightToLeft(const QWidget* c) { return c->layoutDirection() == Qt::RightToLeft; }

}  // namespace tvl::ui
