#pragma once
// Holds the painting of a window for the length of a scope, so that a change of its state made in
// several steps reaches the screen as one: nothing of the window is painted meanwhile, also where a
// step repaints at once (a status panel does, and so paints every change made before it), and the
// whole window is painted again when the scope ends. A window whose painting is already held (a
// locked window) is left as it is.
#include <QPointer>
#include <QWidget>

namespace tvl::ui {

class PaintHold {
public:
    explicit PaintHold(QWidget& window) : window_(&window), held_(window.updatesEnabled())
    {
        if (held_) window.setUpdatesEnabled(false);
    }
    ~PaintHold()
    {
        if (held_ && window_) window_->setUpdatesEnabled(true);  // paints the window again
    }
    PaintHold(const PaintHold&) = delete;
    PaintHold& operator=(const PaintHold&) = delete;

private:
    QPointer<QWidget> window_;
    bool held_;
};

}  // namespace tvl::ui
