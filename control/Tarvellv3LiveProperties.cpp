// The properties that act on a loaded designer window instead of the stored value. While no
// designer is loaded on this thread they behave as stored properties (with the additions noted).
#include "control/LiveDesigner.h"
#include "control/Tarvellv3.h"
#include "core/DesignerGlobalDeclarations.h"

namespace tvl::control {

namespace {
QWidget* designer() { return designerLink().loadedDesigner(); }
}  // namespace

bool Tarvellv3::TVLShowQueryResults() const
{
    return designer() ? G().gShowQueryResults : s_.TVLShowQueryResults;
}

void Tarvellv3::setTVLShowQueryResults(bool v)
{
    // Results can be shown only when a run makes a results recordset.
    if (designer()) {
        if (TVLCreateQueryRecordset())
            G().gShowQueryResults = v;
        return;
    }
    if (!s_.TVLCreateQueryRecordset)
        return;
    s_.TVLShowQueryResults = v;
    G().gShowQueryResults = v;
    notifyChanged("TVLShowQueryResults");
}

bool Tarvellv3::TVLCreateQueryRecordset() const
{
    return designer() ? G().gCreateQueryRecordset : s_.TVLCreateQueryRecordset;
}

void Tarvellv3::setTVLCreateQueryRecordset(bool v)
{
    if (QWidget* window = designer()) {
        DesignerGlobalDeclarations& g = G();
        g.gCreateQueryRecordset = v;
        if (!g.gCreateQueryRecordset)
            g.gShowQueryResults = false;
        else if (s_.TVLCreateQueryRecordset)
            g.gShowQueryResults = true;
        designerLink().setResultsTabVisible(window, g.gShowQueryResults);
        return;
    }
    store(s_.TVLCreateQueryRecordset, v, "TVLCreateQueryRecordset");
    if (!v) {
        s_.TVLShowQueryResults = false;
        notifyChanged("TVLShowQueryResults");
    }
}

bool Tarvellv3::TVLEnableDataExportButton() const
{
    if (QWidget* window = designer())
        return designerLink().exportButtonVisible(window);
    return s_.TVLEnableDataExportButton;
}

void Tarvellv3::setTVLEnableDataExportButton(bool v)
{
    if (QWidget* window = designer()) {
        designerLink().setExportButtonVisible(window, v);
        return;
    }
    store(s_.TVLEnableDataExportButton, v, "TVLEnableDataExportButton");
}

QString Tarvellv3::TVLDataExportBtnCaption() const
{
    if (QWidget* window = designer())
        return designerLink().exportButtonCaption(window);
    return s_.TVLDataExportBtnCaption;
}

void Tarvellv3::setTVLDataExportBtnCaption(const QString& v)
{
    if (QWidget* window = designer()) {
        designerLink().setExportButtonCaption(window, v);
        return;
    }
    store(s_.TVLDataExportBtnCaption, v, "TVLDataExportBtnCaption");
}

bool Tarvellv3::TVLDisableDefaultExportToExcel() const
{
    return designer() ? G().gDisableDefaultExportToExcel : s_.TVLDisableDefaultExportToExcel;
}

void Tarvellv3::setTVLDisableDefaultExportToExcel(bool v)
{
    if (designer()) {
        G().gDisableDefaultExportToExcel = v;
        return;
    }
    store(s_.TVLDisableDefaultExportToExcel, v, "TVLDisableDefaultExportToExcel");
}

bool Tarvellv3::TVLMinWindowOnQueryExecution() const
{
    return designer() ? G().gMinWindowOnQueryExecution : s_.TVLMinWindowOnQueryExecution;
}

void Tarvellv3::setTVLMinWindowOnQueryExecution(bool v)
{
    if (designer()) {
        G().gMinWindowOnQueryExecution = v;
        return;
    }
    store(s_.TVLMinWindowOnQueryExecution, v, "TVLMinWindowOnQueryExecution");
}

qint32 Tarvellv3::TVLFormTop() const
{
    if (QWidget* window = designer())
        return designerLink().windowTopTwips(window);
    return s_.TVLFormTop;
}

void Tarvellv3::setTVLFormTop(qint32 v)
{
    if (QWidget* window = designer()) {
        designerLink().setWindowTopTwips(window, v);
        return;
    }
    store(s_.TVLFormTop, v, "TVLFormTop");
    G().gFormTop = v;
}

qint32 Tarvellv3::TVLFormLeft() const
{
    if (QWidget* window = designer())
        return designerLink().windowLeftTwips(window);
    return s_.TVLFormLeft;
}

void Tarvellv3::setTVLFormLeft(qint32 v)
{
    if (QWidget* window = designer()) {
        designerLink().setWindowLeftTwips(window, v);
        return;
    }
    store(s_.TVLFormLeft, v, "TVLFormLeft");
    G().gFormLeft = v;
}

bool Tarvellv3::TVLFormVisible() const
{
    if (QWidget* window = designer())
        return designerLink().windowVisible(window);
    return s_.TVLFormVisible;
}

void Tarvellv3::setTVLFormVisible(bool v)
{
    if (QWidget* window = designer()) {
        designerLink().setWindowVisible(window, v);
        return;
    }
    store(s_.TVLFormVisible, v, "TVLFormVisible");
    G().gFormVisible = v;
}

void Tarvellv3::TVLFormSetFocus()
{
    if (QWidget* window = designer())
        designerLink().giveFocus(window);
}

}  // namespace tvl::control
