#include "core/widgets/DesignerWindow.h"

#include "core/DesignerInstance.h"
#include "platform/runtime/Errors.h"

namespace tvl {

namespace {

// The controls and the window that handed them over: they count only while that window is the
// thread's designer.
struct HandedOver {
    QPointer<QObject> window;
    DesignerControls controls;
};

HandedOver& threadControls()
{
    thread_local HandedOver handedOver;
    return handedOver;
}

}  // namespace

QWidget* DesignerWindow()
{
    // The window signs itself into the thread's registry; that registry is the one designer test.
    return qobject_cast<QWidget*>(DesignerInstance());
}

Status NoDesignerWindow(const QString& source)
{
    return errors::objectRequired(source, QStringLiteral("Object required: the designer window is not open"));
}

void SetDesignerControls(QObject* window, const DesignerControls& controls)
{
    threadControls() = HandedOver{window, controls};
}

DesignerControls DesignerWindowControls()
{
    const HandedOver& h = threadControls();
    QObject* designer = DesignerInstance();
    if (!designer || h.window.data() != designer) return {};
    return h.controls;
}

}  // namespace tvl
