/*
 * Reads and writes the designer's status text, and enables or disables the designer's controls
 * around long operations. Every function reaches the window through the controls it handed over
 * (DesignerWindowControls). With no designer window open on this thread, each one does nothing,
 * returns an empty text or returns a failing Status. StatusShows and StatusShowsBusyState look up
 * the message titles on every call and compare panel 1's text against them.
 */
#include "core/widgets/DesignerStatus.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/DesignerInstance.h"
#include "core/UIMessage.h"
#include "core/UIMessageKeys.h"
#include "core/widgets/DesignerTabs.h"
#include "core/widgets/DesignerWindow.h"
#include "platform/data/RecordsetRows.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TabStrip.h"

#include <QGroupBox>
#include <QWidget>

namespace tvl {

namespace {

ui::StatusBar* designerStatusBar() { return DesignerWindowControls().stbTVL.data(); }

}  // namespace

Status SetStatusText(const QString& text)
{
    ui::StatusBar* bar = designerStatusBar();
    if (!bar) return NoDesignerWindow(QStringLiteral("SetStatusText"));
    // The leading blank is stored with the text, so StatusText returns it too; the containment
    // test in showsState does not mind it.
    bar->setPanelText(1, QLatin1Char(' ') + text);
    return {};
}

QString StatusText()
{
    ui::StatusBar* bar = designerStatusBar();
    return bar ? bar->PanelText(1) : QString();
}

namespace {

bool showsState(const QString& status, const QString& messageKey, const QString& english)
{
    // The title comes from the language file for the designer's form, with english as its
    // fallback. An empty title counts as not shown, since every text contains the empty string.
    const QString state = UIMessageTitle(messageKey, QString::fromLatin1(kDesignerObjectName), english);
    return !state.isEmpty() && status.contains(state, Qt::CaseInsensitive);
}

}  // namespace

bool StatusShows(const QString& messageKey, const QString& english)
{
    return showsState(StatusText(), messageKey, english);
}

bool StatusShowsBusyState()
{
    // The status bar is looked up once for all the busy states.
    const QString status = StatusText();
    // Stops at the first busy key whose title the status contains.
    for (const UIMessageKey& k : kBusyStatusKeys)
        if (showsState(status, QString::fromLatin1(k.procedure), QString::fromUtf8(k.english))) return true;
    return false;
}

void EnableDesignerUI(bool enabled, const QWidget* frameToLeave)
{
    QWidget* w = DesignerWindow();
    if (!w) return;
    const DesignerControls controls = DesignerWindowControls();
    for (const QPointer<QWidget>& b : controls.cmdExpand)
        if (b) b->setEnabled(enabled);
    if (ui::TabStrip* tabs = controls.TabDesigner) {
        tabs->setTabEnabled(kTablesTab, enabled);
        const RecordsetPtr& joins = G().rsJoins();
        // The Joins tab changes only when rsJoins has rows; with none, it keeps the state it had,
        // so enabling the designer leaves a disabled Joins tab disabled.
        if (rows::hasRows(joins)) tabs->setTabEnabled(kJoinsTab, enabled);
        tabs->setTabEnabled(kFieldsTab, enabled);
        tabs->setTabEnabled(kResultsTab, enabled);
    }
    // Every QGroupBox among the window's descendants is switched, nested ones included;
    // frameToLeave is compared by address, so a null one leaves none out.
    for (QGroupBox* frame : w->findChildren<QGroupBox*>())
        if (frame != frameToLeave) frame->setEnabled(enabled);
}

}  // namespace tvl
