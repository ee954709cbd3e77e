// Every box and dialog the designer shows, with the host closing the designer or deleting the
// control while it waits for the user, the designer modal and modeless. Written the way a host
// author writes it: the control library loaded by name, plain QObject* reads, signals connected by
// their documented signatures, the designer used as its user would. The boxes are the real ones;
// the address sanitizer watches what becomes of them.
#include "platform/component/ComponentIds.h"
#include "platform/component/ControlLoader.h"
#include "tests/control/HostProgram.h"
#include "tests/demo/DesignerByName.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QListView>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace tvl::component;

namespace {

class Host : public QObject {
    Q_OBJECT
public:
    QStringList unloaded;
    int executed = 0;
    int modifiedAfterUnload = 0;  // QueryModified of a designer that has gone

public slots:
    void onUnloaded(QString* QueryLoadError) { unloaded << *QueryLoadError; }
    void onModified(QString*)
    {
        if (!unloaded.isEmpty()) ++modifiedAfterUnload;
    }
    void onQueryExecuted(qint32*, QString*, QString*, QSharedPointer<QObject>) { ++executed; }
};

enum class HostAction { CloseDesigner, DeleteControl };

class HostUnderBoxes;

// One box: what the host prepares before the show, and the user's steps that bring the box up
// once the designer shows (none: the show itself brings it).
struct BoxCase {
    const char* name;
    std::function<void(HostUnderBoxes&)> prepare;
    std::function<void(QWidget* designer)> raise;
};

struct BoxRun {
    BoxCase box;
    HostAction action;
    bool modal;
};

std::string nameOf(const ::testing::TestParamInfo<BoxRun>& info)
{
    std::string name = info.param.box.name;
    name += info.param.action == HostAction::CloseDesigner ? "_Closed" : "_Deleted";
    name += info.param.modal ? "_Modal" : "_Modeless";
    return name;
}

class HostUnderBoxes : public tvltest::HostFixture<::testing::TestWithParam<BoxRun>> {
public:
    void SetUp() override
    {
        control = newControl();
        ASSERT_TRUE(control);
        ASSERT_TRUE(QObject::connect(control.get(), SIGNAL(TVLUnloaded(QString*)), &host, SLOT(onUnloaded(QString*)),
                                     Qt::DirectConnection));
        ASSERT_TRUE(QObject::connect(control.get(), SIGNAL(QueryModified(QString*)), &host, SLOT(onModified(QString*)),
                                     Qt::DirectConnection));
        ASSERT_TRUE(QObject::connect(
            control.get(), SIGNAL(QueryExecuted(qint32*, QString*, QString*, QSharedPointer<QObject>)), &host,
            SLOT(onQueryExecuted(qint32*, QString*, QString*, QSharedPointer<QObject>)), Qt::DirectConnection));
        maker = control->property("TVLMakeConnection").value<QObject*>();
        ASSERT_TRUE(maker);
        copy = std::make_unique<tvltest::SampleCopy>(tvltest::copySampleDatabase());
    }
    void TearDown() override
    {
        if (control) {
            if (control->property("TVLIsLoaded").toBool())
                QMetaObject::invokeMethod(control.get(), "TVLCloseTarvell", Q_ARG(bool, false));
            control.reset();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void bind()
    {
        QMetaObject::invokeMethod(
            maker, "NewQuery",
            Q_ARG(QVariantMap, (QVariantMap{{"ConnectionString", "Provider=SQLite;Data Source=" + copy->path},
                                            {"AutoPopulateTableCollection", true}})));
        ASSERT_EQ(maker->property("LastErrorNumber").toLongLong(), 0)
            << maker->property("LastErrorDescription").toString().toStdString();
    }
    // A saved query of Shippers whose database has gone since, to be opened by the next show.
    void savedQueryWithoutItsDatabase()
    {
        ASSERT_NO_FATAL_FAILURE(bind());
        QMetaObject::invokeMethod(control.get(), "TVLShowTarvell");
        QWidget* designer = tvltest::visibleDesigner();
        ASSERT_TRUE(designer);
        ASSERT_NO_FATAL_FAILURE(tvltest::chooseWholeTable(designer, QStringLiteral("Shippers")));
        const QString query = dir.filePath(QStringLiteral("Shippers"));
        QMetaObject::invokeMethod(control.get(), "TVLSaveQuery", Q_ARG(bool, false), Q_ARG(QString, query));
        QMetaObject::invokeMethod(control.get(), "TVLCloseTarvell", Q_ARG(bool, false));
        host.unloaded.clear();
        copy.reset();
        QMetaObject::invokeMethod(maker, "OpenQuery", Q_ARG(QString, query), Q_ARG(QString, QString()));
        ASSERT_EQ(maker->property("LastErrorNumber").toLongLong(), 0);
    }

    std::unique_ptr<QWidget> control;
    QObject* maker = nullptr;
    Host host;
    QTemporaryDir dir;
    std::unique_ptr<tvltest::SampleCopy> copy;
};

void shippers(QWidget* designer) { tvltest::chooseWholeTable(designer, QStringLiteral("Shippers")); }

void click(QWidget* designer, const char* name, int index = -1)
{
    EXPECT_TRUE(tvltest::clickIn(designer, name, index));
}

void doubleClickEntry(QWidget* designer, const char* list, const QString& text)
{
    auto* view = tvltest::control<QListView>(designer, list);
    ASSERT_TRUE(view);
    const QModelIndexList found =
        view->model()->match(view->model()->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << qPrintable(text);
    const QPoint at = view->visualRect(found.front()).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

const std::vector<BoxCase>& boxCases()
{
    auto bound = [](HostUnderBoxes& t) { t.bind(); };
    static const std::vector<BoxCase> cases = {
        {"SavedQueryOpenedWithProblems", [](HostUnderBoxes& t) { t.savedQueryWithoutItsDatabase(); }, {}},
        {"OpenQueryDialog",
         [](HostUnderBoxes& t) {
             QMetaObject::invokeMethod(t.maker, "OpenQuery", Q_ARG(QString, QString()), Q_ARG(QString, QString()));
         },
         {}},
        {"SaveQuestion", bound,
         [](QWidget* d) {
             shippers(d);
             click(d, "cmdExit");
         }},
        {"SaveQueryDialog", bound,
         [](QWidget* d) {
             shippers(d);
             click(d, "cmdSaveQuery");
         }},
        {"DeleteQueryDialog", bound,
         [](QWidget* d) {
             shippers(d);
             click(d, "cmdDeleteQuery");
         }},
        {"ResetQuestion", bound,
         [](QWidget* d) {
             shippers(d);
             click(d, "cmdResetSQL");
         }},
        {"JoinResetQuestion", bound,
         [](QWidget* d) {
             tvltest::buildCustomersOrdersJoin(d);
             EXPECT_TRUE(tvltest::tabIn(d, "TabDesigner", 1));
             click(d, "cmdResetJoins");
         }},
        {"OneTableAtATime",
         [](HostUnderBoxes& t) {
             t.control->setProperty("TVLAllowJoinCreation", false);
             t.bind();
         },
         [](QWidget* d) {
             EXPECT_TRUE(tvltest::pickIn(d, "lstPMWTableSelection", QStringLiteral("Shippers")));
             click(d, "cmdPMWTableRight");
             // The move button is off now; a double-click on another table asks to move it too.
             doubleClickEntry(d, "lstPMWTableSelection", QStringLiteral("Customers"));
         }},
        {"HelpFileMissing",
         [](HostUnderBoxes& t) {
             t.control->setProperty("TVLHelpFileLocation", t.dir.filePath(QStringLiteral("none/help.html")));
             t.bind();
         },
         [](QWidget* d) { click(d, "cmdHelp"); }},
        {"ExecuteWithoutConnection",
         [](HostUnderBoxes& t) {
             t.bind();
             QMetaObject::invokeMethod(t.control.get(), "TVLDisconnectConnection");
         },
         [](QWidget* d) {
             shippers(d);
             click(d, "cmdRunQuery", 0);
         }},
        {"PadStatementDone", bound,
         [](QWidget* d) {
             shippers(d);
             tvltest::typeIntoPad(d, QStringLiteral("UPDATE Shippers SET Phone = Phone"));
             click(d, "cmdRunQuery", 0);
         }},
        {"PadCloseQuestion", bound,
         [](QWidget* d) {
             shippers(d);
             tvltest::typeIntoPad(d, QStringLiteral("SELECT 1"));
             click(d, "cmdEditSQL", 1);
         }},
        {"PadOpenDialog", bound,
         [](QWidget* d) {
             shippers(d);
             tvltest::typeIntoPad(d, QString());
             click(d, "cmdSQLScratchPadOptions", 0);
         }},
        {"ExportDialog", bound,
         [](QWidget* d) {
             shippers(d);
             click(d, "cmdRunQuery", 0);
             click(d, "cmdExcel");
         }},
        {"CalculatedFieldEditor", bound,
         [](QWidget* d) {
             shippers(d);
             click(d, "cmdCalcField");
         }},
    };
    return cases;
}

std::vector<BoxRun> allRuns()
{
    std::vector<BoxRun> runs;
    for (const BoxCase& box : boxCases())
        for (HostAction action : {HostAction::CloseDesigner, HostAction::DeleteControl})
            for (bool modal : {false, true}) runs.push_back({box, action, modal});
    return runs;
}

// The designer closes under the box, or goes with the control, and the box goes with it: nothing
// of either is left, and a designer the host closed says so once.
TEST_P(HostUnderBoxes, TheBoxGoesWithTheDesigner)
{
    const BoxRun& run = GetParam();
    ASSERT_NO_FATAL_FAILURE(run.box.prepare(*this));
    control->setProperty("TVLModalForm", run.modal);

    // The host acts once a box or dialog of the designer waits for the user.
    QString seen;
    QTimer hostTimer;
    QObject::connect(&hostTimer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || !seen.isEmpty()) return;
        seen = QString::fromLatin1(box->metaObject()->className()) + QLatin1Char(' ') + box->windowTitle();
        hostTimer.stop();
        if (run.action == HostAction::CloseDesigner)
            QMetaObject::invokeMethod(control.get(), "TVLCloseTarvell", Q_ARG(bool, false));
        else
            control.reset();
    });
    hostTimer.start(10);

    // The user's steps, from the designer's own loop when it is modal.
    QPointer<QWidget> designer;
    QTimer userTimer;
    QObject::connect(&userTimer, &QTimer::timeout, [&] {
        if (designer || !(designer = tvltest::visibleDesigner())) return;
        userTimer.stop();
        if (run.box.raise) run.box.raise(designer);
    });
    if (run.modal) userTimer.start(10);

    // A case whose box does not come up fails, and its designer is closed, so nothing waits.
    QTimer::singleShot(10000, &hostTimer, [&] {
        if (!seen.isEmpty() || !control) return;
        seen = QStringLiteral("nothing");
        hostTimer.stop();
        ADD_FAILURE() << "no box came up";
        QMetaObject::invokeMethod(control.get(), "TVLCloseTarvell", Q_ARG(bool, false));
    });
    QMetaObject::invokeMethod(control.get(), "TVLShowTarvell");
    if (!run.modal) {
        designer = tvltest::visibleDesigner();
        if (run.box.raise && designer) run.box.raise(designer);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return !seen.isEmpty(); }, 11000));
    // The designer window itself is gone once every box has returned, and no box stays.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return !tvltest::visibleDesigner() && !QApplication::activeModalWidget();
        },
        5000))
        << qPrintable(seen);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << w->metaObject()->className() << " " << qPrintable(w->windowTitle());
    if (run.action == HostAction::CloseDesigner) {
        ASSERT_TRUE(control);
        EXPECT_FALSE(control->property("TVLIsLoaded").toBool());
        EXPECT_EQ(host.unloaded.size(), 1) << qPrintable(seen);
        EXPECT_EQ(host.modifiedAfterUnload, 0) << qPrintable(seen);  // the designer changed nothing after
    } else {
        EXPECT_FALSE(control);
        EXPECT_TRUE(host.unloaded.isEmpty());  // a control's end closes its designer without a word
    }
}

INSTANTIATE_TEST_SUITE_P(EveryBox, HostUnderBoxes, ::testing::ValuesIn(allRuns()), nameOf);

}  // namespace

#include "HostBoxesWidgetTest.moc"
