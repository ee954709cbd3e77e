/*
 * Starts at 0 in a 0 to 100 range with no text; setValue checks the current range and fails before
 * changing anything.
 */
#include "platform/ui/ProgressBar.h"

#include "platform/runtime/Errors.h"

namespace tvl::ui {

ProgressBar::ProgressBar(QWidget* parent) : QProgressBar(parent)
{
    setTextVisible(false);
    setRange(0, 100);
    QProgressBar::setValue(0);
}

Status ProgressBar::setValue(int v)
{
    if (v < minimum() || v > maximum())
        return errors::invalidPropertyValue(QStringLiteral("Value"),
                                            QStringLiteral("Invalid property value: %1").arg(v));
    QProgressBar::setValue(v);
    // repaint() paints at once, not on the next event-loop pass.
    if (isVisible()) repaint();
    return {};
}

}  // namespace tvl::ui
