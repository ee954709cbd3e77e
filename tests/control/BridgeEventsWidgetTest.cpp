// A host hears the designer through the control's events: the bridge raises, the control relays
// synchronously, and what the host writes into by-reference parameters reaches the designer.
#include "FakeDesigner.h"
#include "control/RecordsetObject.h"
#include "control/Tarvellv3.h"
#include "core/DesignerGlobalDeclarations.h"
#include "core/bridge/clsBridge.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Moment.h"

#include <QMetaMethod>
#include <QPointer>
#include <gtest/gtest.h>
#include <functional>
#include <limits>

using namespace tvl;
using tvl::control::Tarvellv3;

namespace {

// Records the name of every event the control raises, whatever its parameters.
class EventLog : public QObject {
    Q_OBJECT
public:
    // Connects every signal the control's own class declares (from methodOffset, so inherited
    // signals such as destroyed are skipped) to any(), except PropertyChanged. The direct
    // connection records each name while the raise is still running, so a test can check the list
    // right after its call.
    explicit EventLog(QObject* control)
    {
        const QMetaObject* mo = control->metaObject();
        // any() takes no arguments, so one slot accepts signals with any parameter list.
        const QMetaMethod any = metaObject()->method(metaObject()->indexOfSlot("any()"));
        for (int i = mo->methodOffset(); i < mo->methodCount(); ++i) {
            const QMetaMethod m = mo->method(i);
            if (m.methodType() == QMetaMethod::Signal && m.name() != "PropertyChanged")
                QObject::connect(control, m, this, any, Qt::DirectConnection);
        }
    }
    QStringList names;
public slots:
    // senderSignalIndex picks the signal that fired; only its name is recorded, so overloads with
    // different parameters log the same word.
    void any() { names << QString::fromLatin1(sender()->metaObject()->method(senderSignalIndex()).name()); }
};

// Builds an open recordset with one Name column and the rows "first" then "second"; each step's
// result is discarded.
RecordsetPtr twoRows()
{
    RecordsetPtr rs = Recordset::create();
    (void)rs->AppendField(QStringLiteral("Name"), adVarChar, 20);
    (void)rs->Open();
    for (const char* v : {"first", "second"}) {
        (void)rs->AddNew();
        (void)rs->SetValue(0, QString::fromLatin1(v));
        (void)rs->Update();
    }
    return rs;
}

struct BridgeEvents : ::testing::Test {
    // The order matters: globals are reset first, the fake hooks exist before TVLShowTarvell,
    // which must leave a bridge in G().gBridge, and the log is created last, so events raised
    // while showing are not recorded.
    void SetUp() override
    {
        resetDesignerGlobalDeclarations();
        hooks = std::make_unique<tvltest::FakeDesignerHooks>();
        control = std::make_unique<Tarvellv3>();
        control->TVLShowTarvell();
        bridge = G().gBridge;
        ASSERT_TRUE(bridge);
        log = std::make_unique<EventLog>(control.get());
    }
    // Releases in reverse: the log first, so no later event reaches it, then the fixture's bridge
    // reference and the control, and the hooks last; the globals are reset again for the next
    // test.
    void TearDown() override
    {
        log.reset();
        bridge.reset();
        control.reset();
        hooks.reset();
        resetDesignerGlobalDeclarations();
    }
    std::unique_ptr<tvltest::FakeDesignerHooks> hooks;
    std::unique_ptr<Tarvellv3> control;
    // A shared reference held beside G().gBridge; tests reset it when the control's release must
    // be what ends the bridge.
    std::shared_ptr<clsBridge> bridge;
    std::unique_ptr<EventLog> log;
};

}  // namespace

// Which control event each bridge notice raises, with no other event in between.
TEST_F(BridgeEvents, EachNoticeRaisesItsEvent)
{
    // Each case pairs a bridge call with the exact event names it must log, in order; an empty
    // list means the call raises no control event.
    const std::vector<std::pair<std::function<void(clsBridge&)>, QStringList>> cases = {
        {[](clsBridge& b) { b.RaiseExportToExcel(); }, {"ExportData"}},
        {[](clsBridge& b) { b.RaiseBeforeQueryExecution(); }, {"BeforeQueryExecution"}},
        {[](clsBridge& b) { b.RaiseBeforeQuerySave(); }, {"BeforeQuerySave"}},
        {[](clsBridge& b) { b.RaiseBeforeQueryDelete(); }, {"BeforeQueryDelete"}},
        {[](clsBridge& b) { b.RaiseAddTable(); }, {"AddTable"}},
        {[](clsBridge& b) { b.PassSavedQueryName("q", "SELECT 1"); }, {"QuerySaved"}},
        {[](clsBridge& b) { b.PassDeleteQueryName("q"); }, {"QueryDeleted"}},
        {[](clsBridge& b) { b.CloseTVL("e"); }, {"TVLUnloaded"}},
        {[](clsBridge& b) { b.RaiseTableCreated("t"); }, {"TableCreated"}},
        {[](clsBridge& b) { b.RaiseTableDropped("t"); }, {"TableDropped"}},
        {[](clsBridge& b) {
             // SQLModified takes the text by reference, so it needs a named variable.
             QString s;
             b.SQLModified(s);
         },
         {"QueryModified"}},
        {[](clsBridge& b) {
             // RaiseQueryUnload writes back through both parameters, so both are variables.
             qint16 c = 0;
             bool e = false;
             b.RaiseQueryUnload(c, e);
         },
         {"TVLQueryUnload"}},
        {[](clsBridge& b) { b.PassSQLandResultRecordset(0, "", "", nullptr); }, {"QueryExecuted"}},
        {[](clsBridge& b) {
             // The field is taken by reference as well; the collection goes as a shared pointer.
             QString f = "t.f";
             ValueCollectionPtr v = std::make_shared<clsValueCollection>();
             b.RaiseValueSearch("t", f, v);
         },
         {"SearchFieldValueCriteria"}},
        // Never relayed: view notices, messages, and an open-query notice nobody requested.
        {[](clsBridge& b) { b.PassViewName("v", "CREATE"); }, {}},
        {[](clsBridge& b) { b.MessageRaise("r"); }, {}},
        {[](clsBridge& b) { b.RaiseOpenQuery(); }, {}},
    };
    // The log is cleared before each raise so a case sees only its own events; comparing the whole
    // list also fails when an extra event appears.
    for (const auto& [raise, expected] : cases) {
        log->names.clear();
        raise(*bridge);
        EXPECT_EQ(log->names, expected);
    }
}

// The control hands each string to its handler through a pointer; for TableCreated the handler
// writes into that pointer, and the designer's own value must not change.
TEST_F(BridgeEvents, ParametersArriveAndSavedNamesAreTheStoredCopies)
{
    QString savedName, savedSQL, deleted, unloadError, created;
    QObject::connect(control.get(), &Tarvellv3::QuerySaved, [&](QString* n, QString* s) {
        savedName = *n;
        savedSQL = *s;
    });
    QObject::connect(control.get(), &Tarvellv3::QueryDeleted, [&](QString* n) { deleted = *n; });
    QObject::connect(control.get(), &Tarvellv3::TVLUnloaded, [&](QString* e) { unloadError = *e; });
    QObject::connect(control.get(), &Tarvellv3::TableCreated, [&](QString* t) {
        created = *t;
        *t = QStringLiteral("changed");  // a copy: the designer's name stays
    });
    bridge->PassSavedQueryName(QStringLiteral("Monthly"), QStringLiteral("SELECT a\r\nFROM t"));
    EXPECT_EQ(savedName, QStringLiteral("Monthly"));
    EXPECT_EQ(savedSQL, QStringLiteral("SELECT a\r\nFROM t"));
    bridge->PassDeleteQueryName(QStringLiteral("Old"));
    EXPECT_EQ(deleted, QStringLiteral("Old"));
    // After a delete the bridge keeps the deleted name as its query name.
    EXPECT_EQ(bridge->queryName(), QStringLiteral("Old"));
    bridge->CloseTVL(QStringLiteral("could not open"));
    EXPECT_EQ(unloadError, QStringLiteral("could not open"));
    const QString designerName = QStringLiteral("NewTable");
    bridge->RaiseTableCreated(designerName);
    EXPECT_EQ(created, QStringLiteral("NewTable"));
    // The handler's write to *t went to a copy: designerName still holds its text.
    EXPECT_EQ(designerName, QStringLiteral("NewTable"));
}

// The run is left on its last row; the handler must receive results of their own, standing before
// their first record, and the SQL with each CRLF turned into one space.
TEST_F(BridgeEvents, QueryResultsStandBeforeTheirFirstRecordAndTheSQLIsOneLine)
{
    RecordsetPtr run = twoRows();
    (void)run->MoveLast();
    qint32 number = -1;
    QString error, sql, firstValue;
    bool bofOnArrival = false;
    int state = -1;
    QObject::connect(control.get(), &Tarvellv3::QueryExecuted,
                     [&](qint32* n, QString* e, QString* s, QSharedPointer<QObject> held) {
                         const auto rs = held.objectCast<RecordsetObject>();
                         ASSERT_TRUE(rs);
                         number = *n;
                         error = *e;
                         sql = *s;
                         state = rs->State();
                         bofOnArrival = rs->BOF();
                         // Because BOF was true on arrival, one MoveNext reaches the first row,
                         // "first".
                         rs->MoveNext();
                         firstValue = rs->Value(QStringLiteral("Name")).toString();
                     });
    bridge->PassSQLandResultRecordset(0, QString(), QStringLiteral("SELECT Name\r\nFROM t\r\nWHERE x = 1"), run);
    EXPECT_EQ(number, 0);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(sql, QStringLiteral("SELECT Name FROM t WHERE x = 1"));
    EXPECT_EQ(state, adStateOpen);
    EXPECT_TRUE(bofOnArrival);
    EXPECT_EQ(firstValue, QStringLiteral("first"));
    EXPECT_EQ(run->Value(0).toString(), QStringLiteral("second"));  // the run's own cursor is untouched
}

// A host reads each kind of value through the results' members by name: Qt's own types wherever
// they hold the value exactly (a whole exact number, a date and time at its offset), the control's
// own types otherwise, and the grid's text spelled as the engine that gave it spells it.
TEST_F(BridgeEvents, AHostReadsEachKindAsTheHelpSays)
{
    // Each row gives the column type, the value stored, the QVariant type name Value must report,
    // the exact value where that type is a Qt one (an invalid QVariant skips that comparison), and
    // the text ShownValue must give.
    const struct {
        int type;
        QVariant stored;
        const char* given;  // the type Value gives
        QVariant value;     // what it gives, where it is a Qt type
        const char* shown;
    } kinds[] = {
        {adNumeric, DecimalValue(*Decimal::fromText("9223372036854775807")), "qlonglong",
         QVariant(qlonglong(9223372036854775807LL)), "9223372036854775807"},
        {adNumeric, DecimalValue(*Decimal::fromText("12.50")), "tvl::Decimal", QVariant(), "12.50"},
        {adDBTimeStamp, MomentValue(*ReadMoment(u"2024-10-27 02:30:00+01", false)), "QDateTime",
         QVariant(QDateTime(QDate(2024, 10, 27), QTime(1, 30), Qt::UTC)), "2024-10-27 02:30:00+01:00"},
        {adDBTimeStamp, MomentValue(*ReadMoment(u"2024-10-27 02:30:00.000001+01", false)), "tvl::Moment", QVariant(),
         "2024-10-27 02:30:00.000001+01:00"},
        {adDBTimeStamp, MomentValue(*ReadMoment(u"infinity", false)), "tvl::Moment", QVariant(), "infinity"},
        {adDBTime, MomentValue(Moment::endOfDayTime()), "tvl::Moment", QVariant(), "24:00:00"},
        {adDouble, -std::numeric_limits<double>::infinity(), "double", -std::numeric_limits<double>::infinity(),
         "-Inf"},
        {adDouble, -0.0, "double", -0.0, "0"},
        {adLongVarBinary, QByteArray("\x00\xff", 2), "QByteArray", QByteArray("\x00\xff", 2), "X'00FF'"},
        {adBoolean, true, "bool", true, "True"},
    };
    // The rows mark where Qt types stop: 9223372036854775807 is qint64's largest value and fits
    // qlonglong, while 12.50 has a fraction and stays a Decimal; 02:30+01 is 01:30 UTC and fits
    // QDateTime, but a microsecond is finer than QDateTime's milliseconds, and infinity and
    // 24:00:00 fit neither QDateTime nor QTime, so those stay Moments.
    RecordsetPtr rs = Recordset::create();
    // One column per row, named f0, f1 and so on, so column i holds kinds[i].
    for (size_t i = 0; i < std::size(kinds); ++i)
        ASSERT_TRUE(rs->AppendField(QStringLiteral("f%1").arg(i), kinds[i].type).isOk());
    ASSERT_TRUE(rs->Open().isOk());
    ASSERT_TRUE(rs->AddNew().isOk());
    for (size_t i = 0; i < std::size(kinds); ++i) ASSERT_TRUE(rs->SetValue(int(i), kinds[i].stored).isOk());
    ASSERT_TRUE(rs->Update().isOk());
    // The Sqlite spelling is what gives shown texts such as X'00FF' and -Inf.
    rs->SetSpelling(ValueSpelling::Sqlite);
    QSharedPointer<QObject> results;
    QObject::connect(control.get(), &Tarvellv3::QueryExecuted,
                     [&](qint32*, QString*, QString*, QSharedPointer<QObject> held) { results = held; });
    bridge->PassSQLandResultRecordset(0, QString(), QStringLiteral("SELECT 1"), rs);
    ASSERT_TRUE(results);
    // The handed results stand before their first record, so MoveFirst is needed before Value can
    // read the row.
    QMetaObject::invokeMethod(results.data(), "MoveFirst");
    for (size_t i = 0; i < std::size(kinds); ++i) {
        const QVariant column = QStringLiteral("f%1").arg(i);
        QVariant value, shown;
        // Called through the meta-object by member name, as a host that knows only those names
        // would call them.
        QMetaObject::invokeMethod(results.data(), "Value", Q_RETURN_ARG(QVariant, value), Q_ARG(QVariant, column));
        QMetaObject::invokeMethod(results.data(), "ShownValue", Q_RETURN_ARG(QVariant, shown), Q_ARG(QVariant, column));
        // Each failure message carries the row's shown text, which tells the kinds apart.
        EXPECT_STREQ(value.typeName(), kinds[i].given) << kinds[i].shown;
        if (kinds[i].value.isValid()) EXPECT_EQ(value, kinds[i].value) << kinds[i].shown;
        EXPECT_EQ(shown, QVariant(QLatin1String(kinds[i].shown)));
    }
}

// A null pointer and a recordset never opened both reach the host as a closed RecordsetObject with
// no fields, never as a null object, and the error number and text still arrive.
TEST_F(BridgeEvents, ARunWithoutOpenResultsHandsAnEmptyUnopenedRecordset)
{
    RecordsetPtr closed = Recordset::create();
    for (const RecordsetPtr& given : {RecordsetPtr(), closed}) {
        QSharedPointer<RecordsetObject> received;
        qint32 number = 0;
        QString error;
        auto c = QObject::connect(control.get(), &Tarvellv3::QueryExecuted,
                                  [&](qint32* n, QString* e, QString*, QSharedPointer<QObject> rs) {
                                      received = rs.objectCast<RecordsetObject>();
                                      number = *n;
                                      error = *e;
                                  });
        bridge->PassSQLandResultRecordset(3704, QStringLiteral("refused"), QStringLiteral("DELETE FROM t"), given);
        // Disconnected on each pass so the next case's handler is the only one connected.
        QObject::disconnect(c);
        ASSERT_NE(received, nullptr);
        EXPECT_EQ(received->State(), adStateClosed);
        EXPECT_EQ(received->FieldCount(), 0);
        EXPECT_EQ(number, 3704);
        EXPECT_EQ(error, QStringLiteral("refused"));
    }
}

// The handler keeps the recordsets behind the results. Unloading the designer leaves the bridge
// and the last results open; when closing with no designer releases the bridge, only the results
// it handed out last close, while earlier results and the caller's own run stay open.
TEST_F(BridgeEvents, TheLastResultsCloseWhenTheBridgeEndsEarlierOnesStayOpen)
{
    std::vector<RecordsetPtr> held;
    QObject::connect(control.get(), &Tarvellv3::QueryExecuted,
                     [&](qint32*, QString*, QString*, QSharedPointer<QObject> rs) {
                         held.push_back(rs.objectCast<RecordsetObject>()->recordset());
                     });
    RecordsetPtr run = twoRows();
    bridge->PassSQLandResultRecordset(0, QString(), QStringLiteral("SELECT 1"), run);
    bridge->PassSQLandResultRecordset(0, QString(), QStringLiteral("SELECT 2"), run);
    ASSERT_EQ(held.size(), 2u);

    hooks->unload();  // the user closes the designer: the bridge stays
    EXPECT_EQ(held[1]->State(), adStateOpen);
    // Dropping the fixture's reference lets the control's release be the one that ends the bridge.
    bridge.reset();
    control->TVLCloseTarvell(false);  // no designer: the bridge is released and ends
    EXPECT_FALSE(G().gBridge);
    EXPECT_EQ(held[1]->State(), adStateClosed);
    EXPECT_EQ(held[0]->State(), adStateOpen);
    EXPECT_EQ(run->State(), adStateOpen);
}

// QPointer watches the objects without owning them: they outlive the handler's shared pointer as
// long as the control lives, and the first results close when the next run is handed out.
TEST_F(BridgeEvents, ResultsKeptAsAPlainPointerStayValidAndTheirRowsGoWithTheNextRun)
{
    std::vector<QPointer<QObject>> seen;
    QObject::connect(control.get(), &Tarvellv3::QueryExecuted,
                     [&](qint32*, QString*, QString*, QSharedPointer<QObject> rs) { seen.emplace_back(rs.data()); });
    RecordsetPtr run = twoRows();
    bridge->PassSQLandResultRecordset(0, QString(), QStringLiteral("SELECT 1"), run);
    ASSERT_EQ(seen.size(), 1u);
    ASSERT_FALSE(seen[0].isNull());
    EXPECT_EQ(seen[0]->property("RecordCount").toLongLong(), 2);
    bridge->PassSQLandResultRecordset(0, QString(), QStringLiteral("SELECT 2"), run);
    ASSERT_EQ(seen.size(), 2u);
    ASSERT_FALSE(seen[0].isNull());
    EXPECT_EQ(seen[0]->property("State").toInt(), adStateClosed);  // nobody shares its rows
    EXPECT_EQ(seen[1]->property("State").toInt(), adStateOpen);
    // Destroying the control destroys both results objects, which nobody else holds.
    control.reset();
    EXPECT_TRUE(seen[0].isNull() && seen[1].isNull());
}

// Here the host keeps shared pointers, so both objects outlive the control; only the last results
// are closed, by the bridge ending.
TEST_F(BridgeEvents, ResultsAHostKeepsOutliveTheNextRunAndTheControl)
{
    std::vector<QSharedPointer<QObject>> held;
    QObject::connect(control.get(), &Tarvellv3::QueryExecuted,
                     [&](qint32*, QString*, QString*, QSharedPointer<QObject> rs) { held.push_back(rs); });
    RecordsetPtr run = twoRows();
    bridge->PassSQLandResultRecordset(0, QString(), QStringLiteral("SELECT 1"), run);
    bridge->PassSQLandResultRecordset(0, QString(), QStringLiteral("SELECT 2"), run);
    ASSERT_EQ(held.size(), 2u);
    const QPointer<QObject> earlier = held[0].data();
    const QPointer<QObject> last = held[1].data();

    // The log and the fixture's bridge reference go first, so destroying the control is what ends
    // the bridge.
    log.reset();
    bridge.reset();
    control.reset();  // the control ends and with it the bridge

    ASSERT_FALSE(earlier.isNull());
    ASSERT_FALSE(last.isNull());
    // The bridge closed the rows it handed out last; the object still answers, with an error.
    EXPECT_EQ(last->property("State").toInt(), adStateClosed);
    bool moved = true;
    // MoveFirst on the closed results fails and leaves an error number the host can read.
    ASSERT_TRUE(QMetaObject::invokeMethod(last.data(), "MoveFirst", Q_RETURN_ARG(bool, moved)));
    EXPECT_FALSE(moved);
    EXPECT_EQ(last->property("LastErrorNumber").toLongLong(), 3704);
    // Earlier results stay readable while the host keeps them.
    EXPECT_EQ(earlier->property("State").toInt(), adStateOpen);
    ASSERT_TRUE(QMetaObject::invokeMethod(earlier.data(), "MoveFirst", Q_RETURN_ARG(bool, moved)));
    EXPECT_TRUE(moved);
    QVariant first;
    ASSERT_TRUE(QMetaObject::invokeMethod(earlier.data(), "Value", Q_RETURN_ARG(QVariant, first),
                                          Q_ARG(QVariant, QStringLiteral("Name"))));
    EXPECT_EQ(first.toString(), QStringLiteral("first"));

    // Dropping the host's shared pointers destroys the objects.
    held.clear();
    EXPECT_TRUE(earlier.isNull());  // nobody else keeps them
}

// The host's writes through both pointers reach the designer's globals: with Cancel 1 the designer
// stays loaded and the bridge remains; with Cancel 0 the designer unloads, TVLUnloaded is raised
// and the same bridge survives.
TEST_F(BridgeEvents, CancelInQueryUnloadKeepsTheDesignerOpenAndQueryExecutedWritesBack)
{
    G().gQueryExecuted = false;
    qint16 cancelWith = 1;
    QObject::connect(control.get(), &Tarvellv3::TVLQueryUnload, [&](qint16* cancel, bool* executed) {
        *cancel = cancelWith;
        *executed = true;
    });
    control->TVLCloseTarvell(true);
    EXPECT_TRUE(control->TVLIsLoaded());
    EXPECT_TRUE(G().gQueryExecuted);
    EXPECT_TRUE(G().gForcedClose);
    EXPECT_TRUE(G().gShowSaveMsg);
    EXPECT_TRUE(G().gBridge);

    // Without a cancel the close goes through, and gShowSaveMsg is cleared.
    cancelWith = 0;
    control->TVLCloseTarvell(false);
    EXPECT_FALSE(control->TVLIsLoaded());
    EXPECT_FALSE(G().gShowSaveMsg);
    EXPECT_EQ(G().gBridge, bridge);  // the bridge outlives the designer
    EXPECT_TRUE(log->names.contains(QStringLiteral("TVLUnloaded")));
}

// The handler's append lands in the caller's own QString.
TEST_F(BridgeEvents, QueryModifiedWritesBackIntoTheCallersText)
{
    QObject::connect(control.get(), &Tarvellv3::QueryModified,
                     [](QString* sql) { sql->append(QStringLiteral(" -- seen")); });
    QString text = QStringLiteral("SELECT 1");
    bridge->SQLModified(text);
    EXPECT_EQ(text, QStringLiteral("SELECT 1 -- seen"));
}

// Each case is a different host answer: nothing, added values (duplicates kept, in order), a
// malformed text, the host's own collection put in place, or no collection. expected is what the
// designer then holds, and collectionKept says whether it still has the collection it offered.
TEST_F(BridgeEvents, ValueSearchAnswers)
{
    clsValueCollection other;
    other.AddValue(QStringLiteral("x"));
    other.AddValue(7);
    struct Case {
        const char* name;
        std::function<void(QString*, clsValueCollection**)> host;
        QVariantList expected;  // values the designer sees; null collection: none
        bool collectionKept;
    };
    const std::vector<Case> cases = {
        {"NoAnswer", [](QString*, clsValueCollection**) {}, {}, true},
        {"AddsValues",
         [](QString*, clsValueCollection** v) {
             (*v)->AddValue(QStringLiteral("b"));
             (*v)->AddValue(QStringLiteral("a"));
             (*v)->AddValue(QStringLiteral("a"));
         },
         {"b", "a", "a"},
         true},
        // A text that is not well-formed (a lone surrogate) is not taken.
        {"AddsALoneSurrogate",
         [](QString*, clsValueCollection** v) {
             (*v)->AddValue(QStringLiteral("c"));
             (*v)->AddValue(QStringLiteral("a") + QChar(0xDC00) + QStringLiteral("'"));
         },
         {"c"},
         true},
        {"ReplacesTheCollection", [&](QString*, clsValueCollection** v) { *v = &other; }, {"x", 7}, false},
        {"ClearsTheCollection", [](QString*, clsValueCollection** v) { *v = nullptr; }, {}, false},
    };
    for (const Case& c : cases) {
        // Names the failing case in the test output.
        SCOPED_TRACE(c.name);
        QString table;
        auto conn = QObject::connect(control.get(), &Tarvellv3::SearchFieldValueCriteria,
                                     [&](const QString& t, QString* f, clsValueCollection** v) {
                                         table = t;
                                         c.host(f, v);
                                     });
        QString field = QStringLiteral("Orders.ShipCity");
        ValueCollectionPtr values = std::make_shared<clsValueCollection>();
        // The raw pointer is kept to tell afterwards whether the host swapped the collection.
        clsValueCollection* offered = values.get();
        bridge->RaiseValueSearch(QStringLiteral("Orders"), field, values);
        QObject::disconnect(conn);
        EXPECT_EQ(table, QStringLiteral("Orders"));
        QVariantList seen;
        // After ClearsTheCollection values is null, so nothing is read and the expected list is
        // empty.
        if (values)
            for (const QVariant& v : values->ValueList()) seen << v;
        EXPECT_EQ(seen, c.expected);
        EXPECT_EQ(values.get() == offered, c.collectionKept);
    }
    EXPECT_EQ(other.ValueList().Count(), 2);  // the host's own collection is left as it was
}

TEST_F(BridgeEvents, AHostThatChangesTheSelectedFieldChangesTheDesignersVariable)
{
    QObject::connect(
        control.get(), &Tarvellv3::SearchFieldValueCriteria,
        [](const QString&, QString* field, clsValueCollection**) { *field = QStringLiteral("Orders.ShipName"); });
    // Passed by reference, so the host's new field name lands in this variable.
    QString mCurrentField = QStringLiteral("Orders.ShipCity");
    ValueCollectionPtr values = std::make_shared<clsValueCollection>();
    bridge->RaiseValueSearch(QStringLiteral("Orders"), mCurrentField, values);
    EXPECT_EQ(mCurrentField, QStringLiteral("Orders.ShipName"));
}

// The request flag lets one OpenSavedQuery through and is cleared by it, so the second
// RaiseOpenQuery raises nothing.
TEST_F(BridgeEvents, OpenSavedQueryOnlyOncePerRequest)
{
    G().gOpenQueryRequested = true;
    bridge->RaiseOpenQuery();
    bridge->RaiseOpenQuery();
    EXPECT_EQ(log->names.count(QStringLiteral("OpenSavedQuery")), 1);
    EXPECT_FALSE(G().gOpenQueryRequested);
}

// Showing the designer again after an unload makes a new bridge; the old one, still held by the
// fixture, raises into nothing, and only the new one reaches the control.
TEST_F(BridgeEvents, AReplacedBridgeNoLongerReachesTheControl)
{
    hooks->unload();
    control->TVLShowTarvell();  // a new designer, a new bridge
    ASSERT_NE(G().gBridge, bridge);
    log->names.clear();
    bridge->RaiseAddTable();
    EXPECT_TRUE(log->names.isEmpty());
    G().gBridge->RaiseAddTable();
    EXPECT_EQ(log->names, QStringList{"AddTable"});
}

// With the designer unloaded, a second control shows it and takes the current bridge; its events
// reach that control alone.
TEST_F(BridgeEvents, OnlyTheInstanceHoldingTheCurrentBridgeHearsIt)
{
    hooks->unload();
    Tarvellv3 second;
    EventLog secondLog(&second);
    second.TVLShowTarvell();
    log->names.clear();
    G().gBridge->RaiseExportToExcel();
    EXPECT_TRUE(log->names.isEmpty());
    EXPECT_EQ(secondLog.names, QStringList{"ExportData"});
}

// A host that knows the control only by name connects by signature and still writes back.
class NamedHost : public QObject {
    Q_OBJECT
public slots:
    // Writes through both pointers as a lambda handler would, so the values reach the bridge's
    // caller.
    void onUnload(qint16* Cancel, bool* QueryExecuted)
    {
        *Cancel = 1;
        *QueryExecuted = true;
    }
    void onModified(QString* SQL) { *SQL = QStringLiteral("rewritten"); }
};

// Connections made with SIGNAL and SLOT match the signature strings, so the pointer parameters are
// spelled as declared; writes through them still reach the bridge's caller.
TEST_F(BridgeEvents, HostsConnectedByNameWriteBackToo)
{
    NamedHost host;
    ASSERT_TRUE(
        QObject::connect(control.get(), SIGNAL(TVLQueryUnload(qint16*, bool*)), &host, SLOT(onUnload(qint16*, bool*))));
    ASSERT_TRUE(QObject::connect(control.get(), SIGNAL(QueryModified(QString*)), &host, SLOT(onModified(QString*))));
    qint16 cancel = 0;
    bool executed = false;
    bridge->RaiseQueryUnload(cancel, executed);
    EXPECT_EQ(cancel, 1);
    EXPECT_TRUE(executed);
    QString sql = QStringLiteral("SELECT 1");
    bridge->SQLModified(sql);
    EXPECT_EQ(sql, QStringLiteral("rewritten"));
}

#include "BridgeEventsWidgetTest.moc"
#include "tests/support/StringPrinting.h"
