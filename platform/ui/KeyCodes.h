#pragma once
// Key codes and shift masks of KeyDown handlers (vbKeyDown 40, vbKeyPageDown 34, ...), made from
// Qt key events.
#include <Qt>

class QKeyEvent;

namespace tvl::ui {

inline constexpr int vbKeyBack = 8, vbKeyTab = 9, vbKeyReturn = 13, vbKeyEscape = 27, vbKeySpace = 32;
inline constexpr int vbKeyPageUp = 33, vbKeyPageDown = 34, vbKeyEnd = 35, vbKeyHome = 36;
inline constexpr int vbKeyLeft = 37, vbKeyUp = 38, vbKeyRight = 39, vbKeyDown = 40;
inline constexpr int vbKeyInsert = 45, vbKeyDelete = 46, vbKeyF1 = 112;
inline constexpr int vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4;

// 0 for keys without a code.
int keyCode(const QKeyEvent* e);
int shiftState(const QKeyEvent* e);
int shiftState(Qt::KeyboardModifiers modifiers);

}  // namespace tvl::ui
