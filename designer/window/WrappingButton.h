#pragma once
// A command button whose caption wraps onto several lines when it is wider than the button, as
// the export button's long, host-chosen caption needs. text() stays the caption as set.
#include "platform/ui/CommandButton.h"

namespace tvl::window {

class WrappingButton : public ui::CommandButton {
    Q_OBJECT
public:
    explicit WrappingButton(const QString& caption = {}, QWidget* parent = nullptr) : ui::CommandButton(caption, parent)
    {}

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tvl::window
