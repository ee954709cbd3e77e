#pragma once
// Pictures of message boxes a test scripted: each request shown once more in the real box and
// saved as folder/prefix-N.png (N from 1), then closed. For a person to look at the texts as the
// user sees them; only when screenshots are wanted (Screenshots.h).
#include "Screenshots.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QTimer>
#include <vector>

namespace tvltest {

inline void saveMessageBoxes(const std::vector<tvl::ui::MessageBoxRequest>& asked, const QString& folder,
                             const QString& prefix)
{
    tvl::ui::RealMessageBox real;
    for (size_t i = 0; i < asked.size(); ++i) {
        tvl::ui::MessageBoxRequest request = asked[i];
        request.parent = nullptr;
        QTimer::singleShot(0, [&folder, &prefix, i] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box) return;
            box->grab().save(QStringLiteral("%1/%2-%3.png").arg(folder, prefix).arg(i + 1));
            box->close();
        });
        (void)real.show(request);
    }
}

}  // namespace tvltest
