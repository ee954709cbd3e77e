#pragma once
// LockWindow(window, True) freezes the redrawing of one window; LockWindow(window, False), or
// LockWindow(nullptr, False), releases it and repaints. Locks do not nest: one release ends the
// freeze however many times it was locked. Only one window is frozen at a time: locking a second
// window while another is frozen fails (returns false) and changes nothing. A frozen window that
// is destroyed ends the freeze.
class QWidget;

namespace tvl::ui {

bool LockWindow(QWidget* window, bool lock);
QWidget* lockedWindow();  // nullptr when nothing is frozen

}  // namespace tvl::ui
