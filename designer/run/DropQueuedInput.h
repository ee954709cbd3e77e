#pragma once
// Drops the mouse, wheel and key input waiting for a window: the events already queued for it
// (by the window system, or posted) are delivered now and discarded on the way. Every other
// event goes through as usual, a close request included.
//
// A host's handler that holds the user-interface thread leaves the user's clicks queued; they
// were aimed at a designer that said it was busy and must not act once it is usable again. The
// one exception is the button the busy designer offered (its Stop): a click on it while it is
// shown and enabled reaches it, since the user saw it and pressed it.
class QWidget;

namespace tvl::run {

void DropQueuedInput(QWidget& window, QWidget* offered = nullptr);

}  // namespace tvl::run
