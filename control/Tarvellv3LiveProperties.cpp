// The properties that act on a loaded designer window instead of the stored value, when this
// control opened it. While it has none loaded they behave as stored properties (with the
// additions noted); while another control's designer is open they only keep their values.
// The window's controls are reached through its hooks (core/DesignerInstance.h); its place,
// visibility and focus through the window itself.
#include "control/Tarvellv3.h"
#include "core/DesignerGlobalDeclarations.h"
#include "core/DesignerInstance.h"
#include "platform/ui/Twips.h"

#include <QPointer>
#include <vector>

namespace tvl::control {

namespace {

// A hook's answer, or the fallback when the window installed none.
template <class R, class Hook>
R ask(const Hook& hook, R fallback)
{
    // Empty hooks test false, so the fallback stands in for a window without that hook; a
    // non-empty hook's answer is returned as is.
    return hook ? hook() : fallback;
}

// Unlike ask, nothing is returned; a missing hook makes the call a silent no-op and the arguments
// are dropped.
template <class Hook, class... Args>
void tell(const Hook& hook, Args&&... args)
{
    if (hook) hook(std::forward<Args>(args)...);
}

}  // namespace

// While this control owns the open designer the shared declaration is the truth; otherwise the
// stored copy is.
bool Tarvellv3::TVLShowQueryResults() const { return ownDesigner() ? G().gShowQueryResults : s_.TVLShowQueryResults; }

void Tarvellv3::setTVLShowQueryResults(bool v)
{
    // Results can be shown only when a run makes a results recordset.
    if (ownDesigner()) {
        // The check reads the live recordset flag, so with no results recordset the request is
        // dropped but changeLive still runs and emits nothing.
        changeLive({"TVLShowQueryResults"}, [&] {
            if (TVLCreateQueryRecordset()) G().gShowQueryResults = v;
        });
        return;
    }
    // Same rule for the stored value: with no recordset the call is ignored without any
    // notification.
    if (!s_.TVLCreateQueryRecordset) return;
    s_.TVLShowQueryResults = v;
    // The stored value is mirrored into the shared declarations only when mayWriteShared allows
    // it.
    if (mayWriteShared()) G().gShowQueryResults = v;
    notifyChanged("TVLShowQueryResults");
}

bool Tarvellv3::TVLCreateQueryRecordset() const
{
    return ownDesigner() ? G().gCreateQueryRecordset : s_.TVLCreateQueryRecordset;
}

void Tarvellv3::setTVLCreateQueryRecordset(bool v)
{
    if (ownDesigner()) {
        // Both names are listed because turning the recordset off also changes the results flag;
        // changeLive reports each one only if it actually changed.
        changeLive({"TVLCreateQueryRecordset", "TVLShowQueryResults"}, [&] {
            DesignerGlobalDeclarations& g = G();
            g.gCreateQueryRecordset = v;
            // Off forces results off; on sets results on only when the stored flag is already
            // true, otherwise the earlier results value is kept.
            if (!g.gCreateQueryRecordset)
                g.gShowQueryResults = false;
            else if (s_.TVLCreateQueryRecordset)
                g.gShowQueryResults = true;
            // The results tab follows the final results flag, whichever branch above set it.
            tell(designerHooks().setResultsTabVisible, g.gShowQueryResults);
        });
        return;
    }
    store(s_.TVLCreateQueryRecordset, v, "TVLCreateQueryRecordset");
    // Turning the stored flag on does not restore the stored results flag; only turning it off
    // touches it.
    if (!v) {
        s_.TVLShowQueryResults = false;
        notifyChanged("TVLShowQueryResults");
    }
}

bool Tarvellv3::TVLEnableDataExportButton() const
{
    // A window without this hook reports the button as hidden.
    if (ownDesigner()) return ask(designerHooks().exportButtonVisible, false);
    return s_.TVLEnableDataExportButton;
}

void Tarvellv3::setTVLEnableDataExportButton(bool v)
{
    if (ownDesigner()) {
        changeLive({"TVLEnableDataExportButton"}, [&] { tell(designerHooks().setExportButtonVisible, v); });
        return;
    }
    store(s_.TVLEnableDataExportButton, v, "TVLEnableDataExportButton");
}

QString Tarvellv3::TVLDataExportBtnCaption() const
{
    if (ownDesigner()) return ask(designerHooks().exportButtonCaption, QString());
    return s_.TVLDataExportBtnCaption;
}

void Tarvellv3::setTVLDataExportBtnCaption(const QString& v)
{
    // Text is checked before either branch, so rejected text changes neither the window nor the
    // stored caption.
    if (!takesText(v, "TVLDataExportBtnCaption")) return;
    if (ownDesigner()) {
        changeLive({"TVLDataExportBtnCaption"}, [&] { tell(designerHooks().setExportButtonCaption, v); });
        return;
    }
    store(s_.TVLDataExportBtnCaption, v, "TVLDataExportBtnCaption");
}

bool Tarvellv3::TVLDisableDefaultExportToExcel() const
{
    return ownDesigner() ? G().gDisableDefaultExportToExcel : s_.TVLDisableDefaultExportToExcel;
}

void Tarvellv3::setTVLDisableDefaultExportToExcel(bool v)
{
    if (ownDesigner()) {
        changeLive({"TVLDisableDefaultExportToExcel"}, [&] { G().gDisableDefaultExportToExcel = v; });
        return;
    }
    store(s_.TVLDisableDefaultExportToExcel, v, "TVLDisableDefaultExportToExcel");
}

bool Tarvellv3::TVLMinWindowOnQueryExecution() const
{
    return ownDesigner() ? G().gMinWindowOnQueryExecution : s_.TVLMinWindowOnQueryExecution;
}

void Tarvellv3::setTVLMinWindowOnQueryExecution(bool v)
{
    if (ownDesigner()) {
        changeLive({"TVLMinWindowOnQueryExecution"}, [&] { G().gMinWindowOnQueryExecution = v; });
        return;
    }
    store(s_.TVLMinWindowOnQueryExecution, v, "TVLMinWindowOnQueryExecution");
}

qint32 Tarvellv3::TVLFormTop() const
{
    // The live position is read in pixels and converted to twips with this window as reference.
    if (QWidget* window = ownDesigner()) return ui::pixelsToTwipsY(window->pos().y(), window);
    return s_.TVLFormTop;
}

void Tarvellv3::setTVLFormTop(qint32 v)
{
    if (QWidget* window = ownDesigner()) {
        // Only the vertical position changes; the current horizontal pixel position is kept.
        changeLive({"TVLFormTop"}, [&] { window->move(window->pos().x(), ui::twipsToPixelsY(v, window)); });
        return;
    }
    store(s_.TVLFormTop, v, "TVLFormTop");
    // Stored branch only: the new top is mirrored into the shared declarations when allowed.
    if (mayWriteShared()) G().gFormTop = v;
}

qint32 Tarvellv3::TVLFormLeft() const
{
    if (QWidget* window = ownDesigner()) return ui::pixelsToTwipsX(window->pos().x(), window);
    return s_.TVLFormLeft;
}

void Tarvellv3::setTVLFormLeft(qint32 v)
{
    if (QWidget* window = ownDesigner()) {
        // Mirror of setTVLFormTop: the vertical pixel position is kept.
        changeLive({"TVLFormLeft"}, [&] { window->move(ui::twipsToPixelsX(v, window), window->pos().y()); });
        return;
    }
    store(s_.TVLFormLeft, v, "TVLFormLeft");
    if (mayWriteShared()) G().gFormLeft = v;
}

bool Tarvellv3::TVLFormVisible() const
{
    // Live visibility comes from the window itself, not from any stored flag.
    if (QWidget* window = ownDesigner()) return window->isVisible();
    return s_.TVLFormVisible;
}

void Tarvellv3::setTVLFormVisible(bool v)
{
    if (QWidget* window = ownDesigner()) {
        changeLive({"TVLFormVisible"}, [&] { window->setVisible(v); });
        return;
    }
    store(s_.TVLFormVisible, v, "TVLFormVisible");
    if (mayWriteShared()) G().gFormVisible = v;
}

// Each name is read through the Qt property system before and after the change, and
// PropertyChanged is emitted only for values that differ; setting a property to its current value
// emits nothing.
void Tarvellv3::changeLive(std::initializer_list<const char*> properties, const std::function<void()>& change)
{
    const QPointer<Tarvellv3> self(this);  // the host may delete the control in its handlers
    std::vector<QVariant> before;
    for (const char* name : properties) before.push_back(property(name));
    change();
    // If the control was deleted during the change, no property may be read, so no events are
    // sent.
    if (!self) return;
    auto was = before.begin();
    for (const char* name : properties) {
        if (property(name) != *was++) emit PropertyChanged(QLatin1String(name));
        // A handler of the event just emitted may also delete the control, so the check repeats
        // after every emit.
        if (!self) return;
    }
}

QWidget* Tarvellv3::ownDesigner() const
{
    // A null result sends every property to its stored branch, including while another control's
    // designer is open.
    return ownsOpenDesigner() ? qobject_cast<QWidget*>(DesignerInstance()) : nullptr;
}

void Tarvellv3::TVLFormSetFocus()
{
    // Another control's designer is refused here; with no designer open the call simply does
    // nothing below.
    if (refuseForAnotherDesigner("TVLFormSetFocus")) return;
    // A hidden window cannot take the focus; that is not an error here.
    QWidget* window = ownDesigner();
    if (!window || !window->isVisible()) return;
    // The window is made active before the widget takes focus.
    window->activateWindow();
    window->setFocus(Qt::OtherFocusReason);
}

}  // namespace tvl::control
