// The design-time property page with the host deleting it while one of its dialogs or boxes
// waits for the user (a timer, a shutdown path). Written the way a host author writes it: the page
// and the control made by class name through the library's factory, the page's properties set by
// name, the page run with exec(), its buttons clicked as the user clicks them. The dialogs are the
// real ones; the address sanitizer watches what becomes of them.
#include "tests/control/HostProgram.h"
#include "tests/demo/DesignerByName.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct PageCase {
    const char* name;
    std::function<void(QWidget* page)> prepare;  // the user's typing before the click
    const char* button;                          // the click that brings the dialog or box up
    const char* dialogClass;                     // the class of what comes up
};

std::string nameOf(const ::testing::TestParamInfo<PageCase>& info) { return info.param.name; }

void typeInto(QWidget* page, const char* box, const QString& text)
{
    auto* edit = tvltest::control<QLineEdit>(page, box);
    ASSERT_TRUE(edit) << box;
    edit->clear();
    QTest::keyClicks(edit, text);
}

class HostDeletesThePage : public tvltest::HostFixture<::testing::TestWithParam<PageCase>> {};

// The host deletes the page while its dialog or box is open: the dialog goes with the page, the
// page's handler touches nothing of it afterwards, and the host's exec() of the page returns.
TEST_P(HostDeletesThePage, ItsDialogGoesWithIt)
{
    const PageCase& c = GetParam();
    std::unique_ptr<QWidget> control = newControl();
    ASSERT_TRUE(control);
    // The page comes from the factory of the library that serves the control.
    tvl::component::ControlFactoryInterface* factory = loader.factoryFor(QString(tvl::component::kControlClassName));
    ASSERT_TRUE(factory) << loader.errorString().toStdString();
    QPointer<QDialog> page = qobject_cast<QDialog*>(factory->createControl(QStringLiteral("TVLConnection"), nullptr));
    ASSERT_TRUE(page);
    ASSERT_TRUE(
        page->setProperty("SelectedControls", QVariantList{QVariant::fromValue(static_cast<QObject*>(control.get()))}));
    if (c.prepare) ASSERT_NO_FATAL_FAILURE(c.prepare(page.data()));

    QString seen;
    QTimer hostTimer;
    QObject::connect(&hostTimer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == page.data() || !modal->isVisible() || !seen.isEmpty()) return;
        seen = QString::fromLatin1(modal->metaObject()->className());
        hostTimer.stop();
        delete page.data();
    });
    hostTimer.start(10);
    QTimer::singleShot(0, page.data(), [&] { EXPECT_TRUE(tvltest::clickIn(page.data(), c.button)); });
    // Nothing may wait for ever: a case whose dialog does not come up fails and ends the page.
    QTimer::singleShot(10000, &hostTimer, [&] {
        if (!seen.isEmpty()) return;
        seen = QStringLiteral("nothing");
        for (QWidget* w = QApplication::activeModalWidget(); w && w != page.data();
             w = QApplication::activeModalWidget())
            w->close();
        if (page) page->reject();
    });
    if (page) (void)page->exec();

    EXPECT_EQ(seen, QString::fromLatin1(c.dialogClass));
    EXPECT_TRUE(page.isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << w->metaObject()->className() << " " << qPrintable(w->windowTitle());
    // The control the page was shown for is untouched and still answers its host.
    EXPECT_TRUE(control->property("TVLConnectionString").toString().isEmpty());
}

const std::vector<PageCase> kCases = {
    {"ConnectionBuilder", nullptr, "cmdBuildConnection", "tvl::dialogs::frmConnectionBuilder"},
    // Apply of a string with a password first tells that the password is not stored.
    {"PasswordNotice",
     [](QWidget* page) {
         typeInto(page, "txtDesignerDataConnection",
                  QStringLiteral("Provider=SQLite;Data Source=x.db;Password=secret"));
     },
     "cmdApply", "QMessageBox"},
    {"ResetQuestion",
     [](QWidget* page) {
         typeInto(page, "txtDesignerDataConnection", QStringLiteral("Provider=SQLite;Data Source=x.db"));
     },
     "cmdReset", "QMessageBox"},
};

INSTANTIATE_TEST_SUITE_P(EveryDialog, HostDeletesThePage, ::testing::ValuesIn(kCases), nameOf);

class HostPage : public tvltest::HostFixture<> {};

// The page as a host opens it on a control with stored values (a connection string, timeouts, a
// qualifier): right after it loads them it reads unchanged and Apply is off; the user's first
// change makes it changed.
TEST_F(HostPage, ReadsUnchangedRightAfterItLoads)
{
    std::unique_ptr<QWidget> control = newControl();
    ASSERT_TRUE(control);
    control->setProperty("TVLConnectionString", QStringLiteral("Provider=SQLite;Data Source=x.db"));
    control->setProperty("TVLCommandTimeout", 45);
    control->setProperty("ConnectionTimeout", 20);
    control->setProperty("TVLTableQualifier", 2);
    tvl::component::ControlFactoryInterface* factory = loader.factoryFor(QString(tvl::component::kControlClassName));
    ASSERT_TRUE(factory) << loader.errorString().toStdString();
    std::unique_ptr<QWidget> page(factory->createControl(QStringLiteral("TVLConnection"), nullptr));
    ASSERT_TRUE(page);
    ASSERT_TRUE(
        page->setProperty("SelectedControls", QVariantList{QVariant::fromValue(static_cast<QObject*>(control.get()))}));
    EXPECT_FALSE(page->property("Changed").toBool());
    QWidget* apply = tvltest::control<QWidget>(page.get(), "cmdApply");
    ASSERT_TRUE(apply);
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_EQ(tvltest::control<QLineEdit>(page.get(), "txtCommandTimeout")->text(), QStringLiteral("45"));

    auto* timeout = tvltest::control<QLineEdit>(page.get(), "txtCommandTimeout");
    timeout->selectAll();
    QTest::keyClicks(timeout, QStringLiteral("30"));  // over the selection: never an empty box
    EXPECT_EQ(timeout->text(), QStringLiteral("30"));
    EXPECT_TRUE(page->property("Changed").toBool());
    EXPECT_TRUE(apply->isEnabled());
    control->setProperty("TVLConnectionString", QString());
}

}  // namespace
