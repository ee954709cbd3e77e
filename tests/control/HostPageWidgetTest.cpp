// The design-time property page with the host deleting it while one of its dialogs or boxes
// waits for the user (a timer, a shutdown path). Written the way a host author writes it: the page
// and the control made by class name through the library's factory, the page's properties set by
// name, the page run with exec(), its buttons clicked as the user clicks them. The dialogs are the
// real ones; the address sanitizer watches what becomes of them.
#include "tests/control/HostProgram.h"
#include "tests/install/host/BoxWatch.h"
#include "tests/install/host/HostBag.h"
#include "tests/demo/DesignerByName.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QSharedPointer>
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

class HostPage : public tvltest::HostFixture<> {
protected:
    // The property page as a host opens it: by class name from the library's factory, on control.
    std::unique_ptr<QWidget> openPage(QWidget* control)
    {
        tvl::component::ControlFactoryInterface* factory =
            loader.factoryFor(QString(tvl::component::kControlClassName));
        EXPECT_TRUE(factory) << loader.errorString().toStdString();
        std::unique_ptr<QWidget> page(factory ? factory->createControl(QStringLiteral("TVLConnection"), nullptr)
                                              : nullptr);
        EXPECT_TRUE(page && page->setProperty("SelectedControls",
                                              QVariantList{QVariant::fromValue(static_cast<QObject*>(control))}));
        return page;
    }
};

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
    const std::unique_ptr<QWidget> page = openPage(control.get());
    ASSERT_TRUE(page);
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

// A control loaded from a bag that holds numbers out of their settings' ranges (another program
// wrote it, or an older one) reads each as its key's default, as a host's set of the property
// refuses it, and says so in LastError...: its connection never gets a negative timeout, and the
// property page opened on it shows its values without a box.
TEST_F(HostPage, ABagsValuesOutOfRangeAreReadAsTheDefaultsAndThePageShowsNoBox)
{
    std::unique_ptr<QWidget> control = newControl();
    ASSERT_TRUE(control);
    const tvltest::SampleCopy copy = tvltest::copySampleDatabase();
    const struct {
        const char* key;
        qint32 outOfRange;
        qint32 inRange;
        qint32 byDefault;
    } keys[] = {
        {"TVLTableQualifier", 99, 2, 0}, {"TVLCommandTimeout", -5, 0, 60}, {"ConnectionTimeout", -1, 0, 60},
        {"TVLChkSchema", 2, 1, 0},       {"TVLChkCatalog", -1, 1, 0},      {"TVLCriteriaValueMaxRecords", -3, 7, 0},
    };
    const auto readBag = [&](bool outOfRange) {
        HostBag bag;
        bag.values.insert(QStringLiteral("TVLConnectionString"),
                          QStringLiteral("Provider=SQLite;Data Source=") + copy.path);
        for (const auto& k : keys) bag.values.insert(QLatin1String(k.key), outOfRange ? k.outOfRange : k.inRange);
        bool read = false;
        EXPECT_TRUE(QMetaObject::invokeMethod(control.get(), "ReadProperties", Q_RETURN_ARG(bool, read),
                                              Q_ARG(QObject*, static_cast<QObject*>(&bag))));
        EXPECT_TRUE(read);
    };
    readBag(false);
    EXPECT_EQ(control->property("LastErrorNumber").toLongLong(), 0);
    for (const auto& k : keys) EXPECT_EQ(control->property(k.key).toInt(), k.inRange) << k.key;

    readBag(true);
    EXPECT_EQ(control->property("LastErrorNumber").toLongLong(), 380);
    const QString told = control->property("LastErrorDescription").toString();
    EXPECT_TRUE(told.contains(QStringLiteral("is read as its default"))) << told.toStdString();
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        EXPECT_EQ(control->property(k.key).toInt(), k.byDefault);
        // The host's set refuses the same value, and takes one in range.
        control->setProperty(k.key, k.outOfRange);
        EXPECT_EQ(control->property("LastErrorNumber").toLongLong(), 380);
        EXPECT_EQ(control->property(k.key).toInt(), k.byDefault);
        control->setProperty(k.key, k.inRange);
        EXPECT_EQ(control->property("LastErrorNumber").toLongLong(), 0);
        control->setProperty(k.key, k.byDefault);
    }

    // The page loads the control's values and shows no box for them.
    BoxWatch watch(20);
    readBag(true);
    std::unique_ptr<QWidget> page = openPage(control.get());
    ASSERT_TRUE(page);
    page->show();
    QTest::qWait(100);  // time for a box to come up, if one did
    EXPECT_EQ(watch.boxes, QStringList());
    EXPECT_EQ(tvltest::control<QLineEdit>(page.get(), "txtCommandTimeout")->text(), QStringLiteral("60"));
    EXPECT_EQ(tvltest::control<QLineEdit>(page.get(), "txtConnectionTimeout")->text(), QStringLiteral("60"));
    if (const QString shots = tvltest::screenshotFolder(); !shots.isEmpty())
        tvltest::saveScreenshot(page.get(), shots, QStringLiteral("propertypage-bag-out-of-range"));
    page.reset();

    // The designer's connection, made from what the bag holds, has the default timeouts.
    const QSharedPointer<QObject> maker = qSharedPointerFromVariant<QObject>(control->property("TVLMakeConnection"));
    ASSERT_TRUE(maker);
    QMetaObject::invokeMethod(maker.data(), "NewQuery", Q_ARG(QVariantMap, QVariantMap()));
    EXPECT_EQ(maker->property("LastErrorNumber").toLongLong(), 0)
        << maker->property("LastErrorDescription").toString().toStdString();
    const QSharedPointer<QObject> connection =
        qSharedPointerFromVariant<QObject>(control->property("TVLConnectionObject"));
    ASSERT_TRUE(connection);
    EXPECT_EQ(connection->property("CommandTimeout").toInt(), 60);
    EXPECT_EQ(connection->property("ConnectionTimeout").toInt(), 60);
    QMetaObject::invokeMethod(control.get(), "TVLDisconnectConnection");
    control->setProperty("TVLConnectionString", QString());
}

}  // namespace
