#include "core/widgets/ApplyUILanguage.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/LanguageFile.h"
#include "core/UIMessage.h"
#include "core/widgets/DesignerWindow.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/RightToLeft.h"
#include "platform/ui/TabStrip.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QWidget>
#include <optional>

namespace tvl {

namespace {

const QString kForm = QStringLiteral("Form");

// The window's controls by name, collected once for all its rows: a search of the whole window
// per row costs more than the rows themselves. Rows change texts and fonts only, never which
// controls there are. find() answers as ui::findControl does.
class WindowControls {
public:
    explicit WindowControls(const QObject* root)
    {
        for (QObject* o : root->findChildren<QObject*>()) byName_[o->objectName()].push_back(o);
    }
    template <class T = QObject>
    T* find(const QString& name, int index = -1) const
    {
        const auto it = byName_.constFind(name);
        if (it == byName_.cend()) return nullptr;
        for (QObject* o : *it)
            if (T* c = qobject_cast<T*>(o); c && ui::controlIndex(o) == index) return c;
        return nullptr;
    }

private:
    QHash<QString, QList<QObject*>> byName_;
};

std::optional<int> wholeNumber(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

std::optional<int> formIndexOf(const QVariant& v)
{
    if (!v.isValid() || v.isNull() || v.toString().trimmed().isEmpty()) return std::nullopt;
    return wholeNumber(v.toString());
}

// The user-interface font's name on one control (its size and style stay).
void applyFont(QObject* target)
{
    auto* w = qobject_cast<QWidget*>(target);
    if (!w) return;
    QFont f = w->font();
    f.setFamily(G().gUIFont.family());
    w->setFont(f);
}

// Sets a caption on whatever kind of control carries one; false when it has none.
bool setCaption(QObject* target, const QString& caption)
{
    if (auto* m = qobject_cast<QMenu*>(target)) {
        m->setTitle(caption);
        return true;
    }
    if (auto* a = qobject_cast<QAction*>(target)) {
        a->setText(caption);
        return true;
    }
    if (auto* g = qobject_cast<QGroupBox*>(target)) {
        g->setTitle(caption);
        return true;
    }
    if (auto* b = qobject_cast<QAbstractButton*>(target)) {
        b->setText(caption);
        return true;
    }
    if (auto* l = qobject_cast<QLabel*>(target)) {
        l->setText(caption);
        return true;
    }
    if (auto* w = qobject_cast<QWidget*>(target); w && w->isWindow()) {
        w->setWindowTitle(caption);
        return true;
    }
    return false;
}

void setToolTip(QObject* target, const QString& tip)
{
    if (auto* a = qobject_cast<QAction*>(target))
        a->setToolTip(tip);
    else if (auto* w = qobject_cast<QWidget*>(target))
        w->setToolTip(tip);
}

bool isMenuName(const QString& name) { return name.contains(QStringLiteral("mnu"), Qt::CaseInsensitive); }

// Caption, tool tip and font of one control (a menu item takes only its caption).
void applyToControl(QObject* target, const QString& name, const QString& caption, const QString& tip)
{
    if (!target) return;
    if (isMenuName(name)) {
        if (!caption.isEmpty()) setCaption(target, caption);
        return;
    }
    if (!caption.isEmpty() && setCaption(target, caption)) applyFont(target);
    if (!tip.isEmpty()) {
        setToolTip(target, tip);
        applyFont(target);
    }
}

void applyToTab(const WindowControls& controls, const QString& name, int tab, const QString& caption,
                const QString& tip, bool blank)
{
    auto* strip = controls.find<ui::TabStrip>(name);
    if (!strip) return;
    if (!caption.isEmpty() && tab >= 0 && tab < strip->Tabs()) {
        strip->setTabCaption(tab, blank ? QLatin1Char(' ') + caption : caption);
        applyFont(strip);
    }
    if (!tip.isEmpty()) {
        strip->setToolTip(tip);
        applyFont(strip);
    }
}

// The designer window's own settings, put back whenever a window (whichever) takes rows of the file.
void applyDesignerBase()
{
    QWidget* designer = DesignerWindow();
    if (!designer) return;
    const DesignerGlobalDeclarations& g = G();
    ui::setRightToLeft(designer, g.gUITextRightToLeft);
    const DesignerControls controls = DesignerWindowControls();
    for (QWidget* grid : {controls.dgrQueryResults.data(), controls.dgrSQL.data(), controls.dgrJoins.data()})
        if (grid) applyFont(grid);
    if (QWidget* w = controls.dgrQueryResults) ui::setRightToLeft(w, g.gUITextRightToLeft);
}

// The window's own caption.
void applyFormCaption(QWidget* form, const QString& caption)
{
    if (caption.isEmpty()) return;
    form->setWindowTitle(caption);
    applyFont(form);
}

// A row that names one member of a control array (its Index), a tab of a tab strip, or the
// window's caption for one use of the window (formIndex).
void applyIndexedRow(QWidget* form, const WindowControls& controls, const LanguageRow& row, int index,
                     std::optional<int> formIndex)
{
    const QString& name = row.Control_Name;
    const QString caption = row.caption();
    const QString tip = row.toolTip();
    if (name == QLatin1String("TabDesigner")) {
        applyToTab(controls, name, index, caption, tip, true);
    } else if (name == QLatin1String("TabSQL") || name == QLatin1String("TabSQLUpdate") ||
               name == QLatin1String("TabAppend")) {
        // The SQL window's strip and the UPDATE and APPEND pages' own strips.
        applyToTab(controls, name, index, caption, tip, false);
    } else if (name == kForm) {
        if (formIndex == index) applyFormCaption(form, caption);
    } else if (name == QLatin1String("cmdRunQuery") && formIndex) {
        if (*formIndex != index || tip.isEmpty()) return;
        if (QWidget* b = controls.find<QWidget>(name, 0)) {
            b->setToolTip(tip);
            applyFont(b);
        }
    } else {
        applyToControl(controls.find(name, index), name, caption, tip);
    }
}

void applyRow(QWidget* form, const WindowControls& controls, const LanguageRow& row, std::optional<int> formIndex)
{
    const QString& name = row.Control_Name;
    if (!row.Index.trimmed().isEmpty()) {
        if (const std::optional<int> index = wholeNumber(row.Index))
            applyIndexedRow(form, controls, row, *index, formIndex);
        return;
    }
    if (SameKey(row.Type, QStringLiteral("Font")))
        applyFont(controls.find(name));
    else if (name == kForm)
        applyFormCaption(form, row.caption());
    else
        applyToControl(controls.find(name), name, row.caption(), row.toolTip());
}

}  // namespace

bool ApplyUILanguage(QWidget* TargetForm, const QVariant& FormIndex)
{
    if (!TargetForm) return true;
    const std::optional<int> formIndex = formIndexOf(FormIndex);
    Result<LanguageRows> rows = ReadCurrentLanguageFile();
    if (rows) {
        const QString formName = TargetForm->objectName();
        const WindowControls controls(TargetForm);
        bool baseApplied = false;
        for (const LanguageRow& row : *rows.value()) {
            if (!SameKey(row.Form, formName)) continue;
            if (!SameKey(row.Type, QStringLiteral("Control")) && !SameKey(row.Type, QStringLiteral("Font"))) continue;
            // No row changes what the base sets (reading order, the grids' font family): once
            // for the window's rows is enough.
            if (!baseApplied) applyDesignerBase();
            baseApplied = true;
            applyRow(TargetForm, controls, row, formIndex);
        }
    }

    const bool rtl = G().gUITextRightToLeft;
    for (QLabel* label : TargetForm->findChildren<QLabel*>())
        if (!qobject_cast<QStatusBar*>(label->parentWidget())) ui::setRightToLeft(label, rtl);  // not panels
    for (QGroupBox* frame : TargetForm->findChildren<QGroupBox*>()) ui::setRightToLeft(frame, rtl);
    if (QWidget* name = DesignerWindowControls().lblQueryName) applyFont(name);
    return true;
}

void SetExecuteButtonToolTip(int ToolTipIndex)
{
    QWidget* execute = DesignerWindowControls().cmdRunQuery0;
    if (!execute) return;
    const std::optional<QString> tip = ExecuteButtonToolTip(ToolTipIndex);
    if (tip) execute->setToolTip(*tip);
}

}  // namespace tvl
