/*
 * Builds a status bar from sunken labels kept in the order they are added and numbered from 1. A
 * panel with a positive twips width gets that width in pixels and sits among the permanent
 * widgets; one without it stretches over the free room.
 */
#include "platform/ui/StatusBar.h"

#include "platform/ui/Twips.h"

#include <QLabel>

namespace tvl::ui {

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent) { setSizeGripEnabled(false); }

int StatusBar::addPanel(int widthTwips, const QString& text)
{
    auto* label = new QLabel(text, this);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    if (widthTwips > 0) {
        label->setFixedWidth(twipsToPixelsX(widthTwips, this));
        addPermanentWidget(label, 0);
    } else {
        addWidget(label, 1);
    }
    panels_.push_back(label);
    return PanelCount();
}

QLabel* StatusBar::panelLabel(int panel) const
{
    // Numbers count from 1, so 0 or anything past PanelCount() gives null.
    return panel >= 1 && panel <= PanelCount() ? panels_[size_t(panel - 1)] : nullptr;
}

QString StatusBar::PanelText(int panel) const
{
    const QLabel* l = panelLabel(panel);
    return l ? l->text() : QString();
}

void StatusBar::setPanelText(int panel, const QString& text)
{
    if (QLabel* l = panelLabel(panel)) {
        l->setText(text);
        if (l->isVisible()) l->repaint();
    }
}

}  // namespace tvl::ui
