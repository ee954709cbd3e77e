#pragma once
// Drives the library's designer window from outside, as a host's user would: its controls are
// found by their names and used through Qt's own widget classes, since this program links nothing
// of the library. Lists are picked by text, buttons clicked, tabs chosen on their tab bar.
#include "platform/ui/ControlArray.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QAbstractItemModel>
#include <QListView>
#include <QStringList>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace tvltest {

template <class T = QWidget>
T* control(QWidget* root, const char* name, int index = -1)
{
    return tvl::ui::findControl<T>(root, QString::fromLatin1(name), index);
}

inline QStringList listEntries(QWidget* root, const char* name, int index = -1)
{
    QStringList out;
    if (auto* list = control<QListView>(root, name, index))
        for (int i = 0, n = list->model()->rowCount(); i < n; ++i) out << list->model()->index(i, 0).data().toString();
    return out;
}

inline ::testing::AssertionResult pickIn(QWidget* root, const char* name, const QString& text, int index = -1)
{
    if (auto* list = control<QListView>(root, name, index)) {
        QAbstractItemModel* model = list->model();
        const auto found = model->match(model->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly);
        if (found.isEmpty()) return ::testing::AssertionFailure() << text.toStdString() << " not in " << name;
        list->selectionModel()->setCurrentIndex(found.front(), QItemSelectionModel::ClearAndSelect);
        return ::testing::AssertionSuccess();
    }
    if (auto* combo = control<QComboBox>(root, name, index)) {
        const int i = combo->findText(text, Qt::MatchExactly);
        if (i < 0) return ::testing::AssertionFailure() << text.toStdString() << " not in " << name;
        combo->setCurrentIndex(i);
        emit combo->activated(i);
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "no list " << name;
}

inline ::testing::AssertionResult clickIn(QWidget* root, const char* name, int index = -1)
{
    auto* button = control<QAbstractButton>(root, name, index);
    if (!button) return ::testing::AssertionFailure() << "no button " << name;
    if (!button->isEnabled()) return ::testing::AssertionFailure() << name << " is disabled";
    QTest::mouseClick(button, Qt::LeftButton);
    return ::testing::AssertionSuccess();
}

// Chooses a tab of a tab strip by the user's way: its tab bar.
inline ::testing::AssertionResult tabIn(QWidget* root, const char* strip, int tab)
{
    QWidget* s = control(root, strip);
    auto* bar = s ? s->findChild<QTabBar*>() : nullptr;
    if (!bar) return ::testing::AssertionFailure() << "no tab strip " << strip;
    bar->setCurrentIndex(tab);
    return bar->currentIndex() == tab ? ::testing::AssertionSuccess()
                                      : ::testing::AssertionFailure() << strip << " stays on " << bar->currentIndex();
}

// The text of the designer's SELECT statement box.
inline QString selectText(QWidget* designer)
{
    auto* box = control<QTextEdit>(designer, "txtSQL");
    return box ? box->toPlainText() : QString();
}

// One table chosen with every field of it, on the Build Query tab.
inline void chooseWholeTable(QWidget* designer, const QString& table)
{
    ASSERT_TRUE(pickIn(designer, "lstPMWTableSelection", table));
    ASSERT_TRUE(clickIn(designer, "cmdPMWTableRight"));
    ASSERT_TRUE(tabIn(designer, "TabDesigner", 2));
    ASSERT_TRUE(clickIn(designer, "cmdPMWFieldRightAll"));
    ASSERT_TRUE(tabIn(designer, "TabDesigner", 3));
}

// Customers and Orders chosen, joined on CustomerID and every field of both selected: a two-table
// join ready to run on the Build Query tab.
inline void buildCustomersOrdersJoin(QWidget* designer)
{
    for (const char* table : {"Customers", "Orders"}) {
        ASSERT_TRUE(pickIn(designer, "lstPMWTableSelection", QString::fromLatin1(table)));
        ASSERT_TRUE(clickIn(designer, "cmdPMWTableRight"));
    }
    ASSERT_TRUE(tabIn(designer, "TabDesigner", 1));
    ASSERT_TRUE(pickIn(designer, "cmbJoinTables", QStringLiteral("Customers"), 0));
    ASSERT_TRUE(pickIn(designer, "cmbJoinTables", QStringLiteral("Orders"), 1));
    ASSERT_TRUE(clickIn(designer, "cmdlockTables"));
    ASSERT_TRUE(pickIn(designer, "cmbJoinType", QStringLiteral("=")));
    ASSERT_TRUE(clickIn(designer, "cmdAddJoin"));  // the shared CustomerID is preselected
    ASSERT_TRUE(clickIn(designer, "cmdlockTables"));
    ASSERT_TRUE(tabIn(designer, "TabDesigner", 2));
    ASSERT_TRUE(clickIn(designer, "cmdPMWFieldRightAll"));
    ASSERT_TRUE(tabIn(designer, "TabDesigner", 3));
}

}  // namespace tvltest
