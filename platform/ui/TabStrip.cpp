/*
 * Shows a tab bar above a stacked widget of pages, with tab_ as the one record of the current tab.
 * The bar, the stack and pages_ share indexes because addTab appends to all three. Both setTab and
 * a click on the bar set tab_, call showCurrent to make the stack and bar follow it, and then emit
 * Click with the previous tab. syncing_ is set while the strip changes the bar itself, so that the
 * bar's currentChanged is not taken for a user click.
 */
#include "platform/ui/TabStrip.h"

#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace tvl::ui {

TabStrip::TabStrip(QWidget* parent) : QWidget(parent), bar_(new QTabBar(this)), stack_(new QStackedWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar_);
    layout->addWidget(stack_, 1);
    bar_->setDrawBase(true);
    bar_->setExpanding(false);
    connect(bar_, &QTabBar::currentChanged, this, &TabStrip::onBarChanged, Qt::DirectConnection);
}

int TabStrip::addTab(QWidget* page, const QString& caption)
{
    // A null page is replaced by an empty widget, so every tab has a page in the stack and in
    // pages_.
    if (!page) page = new QWidget;
    syncing_ = true;
    bar_->addTab(caption);
    stack_->addWidget(page);
    pages_.push_back(page);
    // The first tab added becomes the current one; later tabs leave the current tab as it is.
    if (tab_ < 0) tab_ = 0;
    syncing_ = false;
    showCurrent();
    return Tabs() - 1;
}

QWidget* TabStrip::page(int tab) const { return tab >= 0 && tab < Tabs() ? pages_[size_t(tab)] : nullptr; }

bool TabStrip::setTab(int tab)
{
    if (tab < 0 || tab >= Tabs()) return false;
    if (tab == tab_) return true;
    const int previous = tab_;
    tab_ = tab;
    showCurrent();
    emit Click(previous);
    return true;
}

void TabStrip::onBarChanged(int index)
{
    // Ignores changes the strip made itself, the -1 the bar reports when it has no current tab,
    // and a reselection of the current tab.
    if (syncing_ || index < 0 || index == tab_) return;
    const int previous = tab_;
    tab_ = index;
    showCurrent();
    emit Click(previous);
}

void TabStrip::showCurrent()
{
    if (tab_ < 0) return;
    syncing_ = true;
    stack_->setCurrentWidget(pages_[size_t(tab_)]);
    // The bar would move away from a hidden current tab on its own; keep it on ours.
    bar_->setCurrentIndex(tab_);
    syncing_ = false;
}

bool TabStrip::TabVisible(int tab) const { return tab >= 0 && tab < Tabs() && bar_->isTabVisible(tab); }

void TabStrip::setTabVisible(int tab, bool visible)
{
    if (tab < 0 || tab >= Tabs()) return;
    syncing_ = true;
    bar_->setTabVisible(tab, visible);
    syncing_ = false;
    showCurrent();
}

bool TabStrip::TabEnabled(int tab) const { return tab >= 0 && tab < Tabs() && bar_->isTabEnabled(tab); }

void TabStrip::setTabEnabled(int tab, bool enabled)
{
    if (tab < 0 || tab >= Tabs()) return;
    syncing_ = true;
    bar_->setTabEnabled(tab, enabled);
    pages_[size_t(tab)]->setEnabled(enabled);
    syncing_ = false;
    showCurrent();
}

QString TabStrip::TabCaption(int tab) const { return bar_->tabText(tab); }

void TabStrip::setTabCaption(int tab, const QString& caption) { bar_->setTabText(tab, caption); }

}  // namespace tvl::ui
