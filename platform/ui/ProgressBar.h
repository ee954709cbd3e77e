#pragma once
// Progress bar (`prgb...`) with Min, Max and Value as the callers use them. A Value outside
// Min..Max fails (error 380) and changes nothing. A changed value is painted at once.
#include "platform/runtime/Error.h"

#include <QProgressBar>

namespace tvl::ui {

class ProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit ProgressBar(QWidget* parent = nullptr);
    int Min() const { return minimum(); }
    int Max() const { return maximum(); }
    void setMin(int v) { setMinimum(v); }
    void setMax(int v) { setMaximum(v); }
    int Value() const { return value(); }
    Status setValue(int v);
};

}  // namespace tvl::ui
