#pragma once
// Tab strip: a row of tabs over a stack of pages (the designer's `TabDesigner`, `TabSQL`, ...).
//
// Event rules (signals are emitted synchronously, inside the call that causes them):
// - Click(PreviousTab) runs whenever the current tab changes, whether code sets Tab or the user
//   picks a tab, and passes the tab that was left. setTab() emits it before it returns.
// - Setting Tab to the tab that is already current runs nothing.
// - Code may select any tab, hidden or disabled; the user can pick only visible, enabled tabs.
// - Hiding the current tab leaves it current: Tab() is unchanged, no Click runs and its page stays
//   shown until another tab is chosen. The caller decides which tab comes next (the statement-kind
//   switch shows one tab, hides the others, then selects the shown one and expects exactly one
//   Click for that selection).
// - Disabling a tab disables its page too.
#include <QString>
#include <QWidget>
#include <vector>

class QTabBar;
class QStackedWidget;

namespace tvl::ui {

class TabStrip : public QWidget {
    Q_OBJECT
public:
    explicit TabStrip(QWidget* parent = nullptr);

    // Appends a tab; the strip takes the page. The first tab added becomes current (no Click).
    int addTab(QWidget* page, const QString& caption);
    int Tabs() const { return int(pages_.size()); }
    QWidget* page(int tab) const;

    int Tab() const { return tab_; }
    // Selects a tab (out of range does nothing and returns false).
    bool setTab(int tab);

    bool TabVisible(int tab) const;
    void setTabVisible(int tab, bool visible);
    bool TabEnabled(int tab) const;
    void setTabEnabled(int tab, bool enabled);
    QString TabCaption(int tab) const;
    void setTabCaption(int tab, const QString& caption);

    QTabBar* tabBar() const { return bar_; }

signals:
    void Click(int PreviousTab);

private:
    void onBarChanged(int index);
    void showCurrent();

    QTabBar* bar_;
    QStackedWidget* stack_;
    std::vector<QWidget*> pages_;
    int tab_ = -1;
    bool syncing_ = false;
};

}  // namespace tvl::ui
