/*
 * Sets control fonts, fixes window sizes given in twips, and centres windows.
 */
#include "demo/DemoWidgets.h"

#include <QApplication>
#include <QScreen>

namespace tvl::demo {

void setPoints(QWidget* w, double points, bool bold)
{
    QFont f = w->font();
    f.setPointSizeF(points);
    f.setBold(bold);
    w->setFont(f);
}

void setFixedClientTwips(QWidget* window, int width, int height)
{
    // Width and height convert separately, each through its own axis for this window.
    window->setFixedSize(ui::twipsToPixelsX(width, window), ui::twipsToPixelsY(height, window));
}

void centreOn(QWidget* window, const QWidget* owner)
{
    // Uses the owner's top-level window only while it is visible, otherwise the primary screen's
    // free area; with no screen, the window stays put.
    const QWidget* top = owner ? owner->window() : nullptr;
    QRect area;
    if (top && top->isVisible())
        area = top->frameGeometry();
    else if (const QScreen* screen = QApplication::primaryScreen())
        area = screen->availableGeometry();
    else
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(area.center());
    window->move(frame.topLeft());
}

}  // namespace tvl::demo
