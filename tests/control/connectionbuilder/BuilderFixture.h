#pragma once
// A connection-string builder dialog and the helpers that drive its controls.
#include "control/connectionbuilder/frmConnectionBuilder.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/TextBox.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <memory>

namespace tvltest {

class BuilderFixture : public ::testing::Test {
protected:
    template <class T>
    T* c(const char* name, int index = -1)
    {
        T* w = tvl::ui::findControl<T>(dlg.get(), QString::fromLatin1(name), index);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // What the dialog says below its buttons, and the string it shows.
    std::string outcome() { return c<QLabel>("lblOutcome")->text().toStdString(); }
    QString shown() { return c<tvl::ui::TextBox>("txtConnectionString")->Text(); }
    void press(const char* button) { c<tvl::ui::CommandButton>(button)->click(); }

    // Made by each test (after its ODBC configuration: the dialog lists what is registered).
    std::unique_ptr<tvl::dialogs::frmConnectionBuilder> dlg;
};

}  // namespace tvltest
