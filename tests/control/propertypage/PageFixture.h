#pragma once
// A property page opened for a real control, with scripted message boxes and builder, and
// helpers that drive the page's controls as a user does.
#include "control/Tarvellv3.h"
#include "control/connectionbuilder/ConnectionBuilder.h"
#include "control/propertypage/TVLConnection.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Services.h"
#include "platform/ui/TextBox.h"

#include <gtest/gtest.h>
#include <QStringList>
#include <memory>

namespace tvltest {

class PageFixture : public ::testing::Test {
protected:
    PageFixture() { control->InitProperties(); }

    // Opens a page for the control, as a host does.
    void open(QList<QObject*> controls = {})
    {
        page = std::make_unique<tvl::propertypage::TVLConnection>();
        page->setSelectedControls(controls.isEmpty() ? QList<QObject*>{control.get()} : controls);
    }

    template <class T>
    T* c(const char* name, int index = -1)
    {
        T* w = tvl::ui::findControl<T>(page.get(), QString::fromLatin1(name), index);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    tvl::ui::TextBox* text(const char* name) { return c<tvl::ui::TextBox>(name); }
    tvl::ui::ComboBox* combo(const char* name) { return c<tvl::ui::ComboBox>(name); }
    tvl::ui::ListBox* list(const char* name) { return c<tvl::ui::ListBox>(name); }
    tvl::ui::CheckBox* check(const char* name) { return c<tvl::ui::CheckBox>(name); }

    // A pick from a combo box's list, as the user makes it.
    void pick(const char* name, const QString& item)
    {
        tvl::ui::ComboBox* box = combo(name);
        const int i = box->findText(item);
        ASSERT_GE(i, 0) << name;
        box->setCurrentIndex(i);
        box->setEditText(item);
        emit box->activated(i);
    }
    static QStringList items(tvl::ui::ListBox* l)
    {
        QStringList out;
        for (int i = 0; i < l->ListCount(); ++i) out << l->List(i);
        return out;
    }
    // Chooses an entry of a list by its text and moves it with the button of that list.
    void move(const char* from, const QString& entry)
    {
        tvl::ui::ListBox* l = list(from);
        const QStringList all = items(l);
        ASSERT_TRUE(all.contains(entry)) << entry.toStdString();
        ASSERT_TRUE(l->setListIndex(int(all.indexOf(entry))).isOk());
        const bool available = QLatin1String(from) == QLatin1String("lstDesignerSelTables");
        c<tvl::ui::CommandButton>("cmdTables", available ? 0 : 1)->click();
    }

    tvl::ui::ScriptedMessageBox boxes;
    tvl::ui::ServiceOverride<tvl::ui::MessageBoxService> boxesOverride{boxes};
    tvl::dialogs::ScriptedConnectionBuilder builder;
    tvl::dialogs::ConnectionBuilderOverride builderOverride{builder};
    std::unique_ptr<tvl::control::Tarvellv3> control = std::make_unique<tvl::control::Tarvellv3>();
    std::unique_ptr<tvl::propertypage::TVLConnection> page;
};

}  // namespace tvltest
