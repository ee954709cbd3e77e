/*
 * Implements the default designer link and the slot that can replace it. Each control-level call
 * finds its target under the designer window with findChild by object name, and does nothing when
 * the designer pointer is null or the control is absent. The window position, visibility and focus
 * calls use the designer pointer directly, so they need a non-null designer. designerLink()
 * returns the installed link when one is set, otherwise a function-local default, so installing
 * null brings the default back.
 */
#include "control/LiveDesigner.h"

#include "core/DesignerInstance.h"

#include "platform/ui/TabStrip.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QTabWidget>
#include <QThread>

using tvl::ui::pixelsToTwipsX;
using tvl::ui::pixelsToTwipsY;
using tvl::ui::twipsToPixelsX;
using tvl::ui::twipsToPixelsY;

namespace tvl::control {

namespace {

// A function-local static, so the slot exists before its first use; it owns the installed link.
std::unique_ptr<DesignerLink>& installedLink()
{
    static std::unique_ptr<DesignerLink> link;
    return link;
}

QWidget* child(QWidget* designer, const char* name)
{
    return designer ? designer->findChild<QWidget*>(QLatin1String(name)) : nullptr;
}

}  // namespace

QWidget* DesignerLink::loadedDesigner() const
{
    return qobject_cast<QWidget*>(DesignerInstance());
}

bool DesignerLink::exportButtonVisible(QWidget* designer) const
{
    // The button is read with isHidden rather than isVisible, so it still reads as visible while
    // its window is hidden, unless the button itself was hidden.
    const QWidget* button = child(designer, "cmdExcel");
    return button && !button->isHidden();
}

void DesignerLink::setExportButtonVisible(QWidget* designer, bool visible)
{
    if (QWidget* button = child(designer, "cmdExcel"))
        button->setVisible(visible);
    if (QWidget* frame = child(designer, "fraExcel"))
        frame->setVisible(visible);
}

QString DesignerLink::exportButtonCaption(QWidget* designer) const
{
    const QWidget* button = child(designer, "cmdExcel");
    return button ? button->property("text").toString() : QString();
}

void DesignerLink::setExportButtonCaption(QWidget* designer, const QString& caption)
{
    if (QWidget* button = child(designer, "cmdExcel"))
        button->setProperty("text", caption);
}

void DesignerLink::setResultsTabVisible(QWidget* designer, bool visible)
{
    QWidget* tabs = child(designer, "TabDesigner");
    // TabDesigner may be a QTabWidget or a ui::TabStrip, and either way tab index 4 is toggled;
    // any other type is left untouched.
    if (auto* tabWidget = qobject_cast<QTabWidget*>(tabs)) {
        tabWidget->setTabVisible(4, visible);
        return;
    }
    if (auto* strip = qobject_cast<ui::TabStrip*>(tabs))
        strip->setTabVisible(4, visible);
}

qint32 DesignerLink::windowTopTwips(QWidget* designer) const { return pixelsToTwipsY(designer->pos().y(), designer); }
qint32 DesignerLink::windowLeftTwips(QWidget* designer) const { return pixelsToTwipsX(designer->pos().x(), designer); }

void DesignerLink::setWindowTopTwips(QWidget* designer, qint32 twips)
{
    // Only the vertical coordinate changes; the current horizontal pixel position is kept.
    designer->move(designer->pos().x(), twipsToPixelsY(twips, designer));
}

void DesignerLink::setWindowLeftTwips(QWidget* designer, qint32 twips)
{
    designer->move(twipsToPixelsX(twips, designer), designer->pos().y());
}

bool DesignerLink::windowVisible(QWidget* designer) const { return designer->isVisible(); }
void DesignerLink::setWindowVisible(QWidget* designer, bool visible) { designer->setVisible(visible); }

void DesignerLink::giveFocus(QWidget* designer)
{
    // A hidden window cannot take the focus; that is not an error here.
    if (!designer->isVisible())
        return;
    designer->activateWindow();
    designer->setFocus(Qt::OtherFocusReason);
}

DesignerLink& designerLink()
{
    static DesignerLink defaultLink;
    return installedLink() ? *installedLink() : defaultLink;
}

void setDesignerLink(std::unique_ptr<DesignerLink> link) { installedLink() = std::move(link); }

}  // namespace tvl::control
