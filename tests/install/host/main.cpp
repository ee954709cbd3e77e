// A small host of the control: it registers the installed control library when the user has not
// registered it yet, creates the control by class name, connects it to a SQLite database and
// opens the designer. It links nothing of the library and talks to it by name only.
//
//   tvl_host <database> designer <picture.png>   opens the designer and saves a picture of it
//   tvl_host <database> help                     opens the designer and presses its Help button
//   tvl_host <database> outcomes <folder>        runs, saves and reopens queries in <folder> as
//                                                its user would, and meets each failure the
//                                                help names, hearing each as the help says; then
//                                                loads the control from a bag of its own that
//                                                holds values out of their ranges
//   tvl_host <database> values <kinds database>  runs the table Kinds of <kinds database> (made by
//                                                install-test.sh) and reads each kind of value
//                                                as the help's page of values says
//
// Exit status 0 when every step worked; otherwise a message on stderr says which step failed.
#include "BoxWatch.h"
#include "HostBag.h"
#include "HostHandlers.h"
#include "platform/component/ComponentIds.h"
#include "platform/component/ControlLoader.h"
#include "platform/runtime/Moment.h"

#include <cmath>
#include <functional>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QPixmap>
#include <QSharedPointer>
#include <QTabBar>
#include <QTextEdit>
#include <QTextStream>
#include <QTimer>
#include <QVariantMap>

using namespace tvl::component;

namespace {

int fail(const QString& step)
{
    QTextStream(stderr) << "tvl_host: " << step << "\n";
    return 1;
}

QWidget* designerWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmDesigner") && w->isVisible()) return w;
    return nullptr;
}

bool listHolds(QWidget* window, const char* listName, const QString& entry)
{
    auto* list = window->findChild<QAbstractItemView*>(QLatin1String(listName));
    if (!list || !list->model()) return false;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        if (list->model()->index(row, 0).data().toString() == entry) return true;
    return false;
}

// ---- the designer used as its user would: controls by their names ----

int listCount(QWidget* window, const char* listName)
{
    auto* list = window->findChild<QAbstractItemView*>(QLatin1String(listName));
    return list && list->model() ? list->model()->rowCount() : -1;
}

bool pick(QWidget* window, const char* listName, const QString& entry)
{
    auto* list = window->findChild<QAbstractItemView*>(QLatin1String(listName));
    if (!list || !list->model()) return false;
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const QModelIndex at = list->model()->index(row, 0);
        if (at.data().toString() != entry) continue;
        list->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
        return true;
    }
    return false;
}

// A button by name; members of a control array carry their number in the property "Index".
bool click(QWidget* window, const char* name, int index = -1)
{
    for (auto* b : window->findChildren<QAbstractButton*>(QLatin1String(name))) {
        const QVariant at = b->property("Index");
        if ((index < 0 && at.isValid()) || (index >= 0 && at.toInt() != index)) continue;
        if (!b->isEnabled()) return false;
        b->click();
        return true;
    }
    return false;
}

bool tab(QWidget* window, const char* strip, int index)
{
    QWidget* s = window->findChild<QWidget*>(QLatin1String(strip));
    auto* bar = s ? s->findChild<QTabBar*>() : nullptr;
    if (!bar) return false;
    bar->setCurrentIndex(index);
    return bar->currentIndex() == index;
}

QString selectText(QWidget* window)
{
    auto* box = window->findChild<QTextEdit*>(QStringLiteral("txtSQL"));
    return box ? box->toPlainText() : QString();
}

// One table and every field of it chosen, on the Build Query tab.
bool chooseWholeTable(QWidget* window, const QString& table)
{
    return pick(window, "lstPMWTableSelection", table) && click(window, "cmdPMWTableRight") &&
           tab(window, "TabDesigner", 2) && click(window, "cmdPMWFieldRightAll") && tab(window, "TabDesigner", 3);
}

// ---- the host's side ----

class Session {
public:
    Session(QWidget* control, QObject* maker) : control_(control), maker_(maker) {}

    qint64 error(QObject* o) const { return o->property("LastErrorNumber").toLongLong(); }
    QString errorText(QObject* o) const { return o->property("LastErrorDescription").toString(); }
    void newQuery(const QVariantMap& args) { QMetaObject::invokeMethod(maker_, "NewQuery", Q_ARG(QVariantMap, args)); }
    bool bind(const QString& database)
    {
        newQuery({{QStringLiteral("ConnectionString"), QStringLiteral("Provider=SQLite;Data Source=%1").arg(database)},
                  {QStringLiteral("AutoPopulateTableCollection"), true}});
        return error(maker_) == 0;
    }
    void openQuery(const QString& name)
    {
        QMetaObject::invokeMethod(maker_, "OpenQuery", Q_ARG(QString, name), Q_ARG(QString, QString()));
    }
    QWidget* show()
    {
        QMetaObject::invokeMethod(control_, "TVLShowTarvell");
        return designerWindow();
    }
    void close() { QMetaObject::invokeMethod(control_, "TVLCloseTarvell", Q_ARG(bool, false)); }
    void save(const QString& name)
    {
        QMetaObject::invokeMethod(control_, "TVLSaveQuery", Q_ARG(bool, false), Q_ARG(QString, name));
    }
    QObject* catalog(const char* list)
    {
        QObject* root = control_->property("TVLTablesAndFields").value<QObject*>();
        return root ? root->property(list).value<QObject*>() : nullptr;
    }

private:
    QWidget* control_;
    QObject* maker_;
};

// The control loaded from a bag the host keeps: a value out of its range is read as the key's
// default and told in the error properties; the control then saves what it holds.
QString bagOutcomes(QWidget* control)
{
    HostBag bag;
    bag.values = {{QStringLiteral("TVLTableQualifier"), 99},
                  {QStringLiteral("TVLCommandTimeout"), -5},
                  {QStringLiteral("TVLChkSchema"), 1}};
    bool read = false;
    QMetaObject::invokeMethod(control, "ReadProperties", Q_RETURN_ARG(bool, read),
                              Q_ARG(QObject*, static_cast<QObject*>(&bag)));
    if (!read) return QStringLiteral("the control did not read the host's bag");
    if (control->property("LastErrorNumber").toLongLong() != 380)
        return QStringLiteral("a bag out of range was read with error %1")
            .arg(control->property("LastErrorNumber").toLongLong());
    if (control->property("TVLTableQualifier").toInt() != 0 || control->property("TVLCommandTimeout").toInt() != 60 ||
        control->property("TVLChkSchema").toInt() != 1)
        return QStringLiteral("the bag's values were read as %1, %2, %3")
            .arg(control->property("TVLTableQualifier").toInt())
            .arg(control->property("TVLCommandTimeout").toInt())
            .arg(control->property("TVLChkSchema").toInt());
    HostBag saved;
    QMetaObject::invokeMethod(control, "WriteProperties", Q_RETURN_ARG(bool, read),
                              Q_ARG(QObject*, static_cast<QObject*>(&saved)));
    if (!read || saved.values.value(QStringLiteral("TVLCommandTimeout")).toInt() != 60)
        return QStringLiteral("the control did not save its settings into the host's bag");
    return QString();
}

// Each step as the help describes it; the first that goes otherwise is returned.
QString outcomes(QWidget* control, QObject* maker, const QString& database, const QString& folder)
{
    HostHandlers heard;
    if (!heard.connectTo(control)) return QStringLiteral("an event does not connect by its documented signature");
    Session host(control, maker);

    // A connection string that does not work fails alike given directly and set as the control's.
    const QString unusable = QStringLiteral("nonsense;;==");
    host.newQuery({{QStringLiteral("ConnectionString"), unusable}});
    const qint64 direct = host.error(maker);
    if (direct == 0) return QStringLiteral("NewQuery with an unusable connection string reported success");
    control->setProperty("TVLConnectionString", unusable);
    host.newQuery({});
    if (host.error(maker) != direct)
        return QStringLiteral("NewQuery falling back on TVLConnectionString reported %1, not %2")
            .arg(host.error(maker))
            .arg(direct);
    control->setProperty("TVLConnectionString", QString());

    // Bound: a run, a save, a reopen.
    if (!host.bind(database)) return QStringLiteral("NewQuery failed: ") + host.errorText(maker);
    QWidget* designer = host.show();
    if (!designer) return QStringLiteral("no designer window is shown");
    if (!chooseWholeTable(designer, QStringLiteral("Shippers"))) return QStringLiteral("cannot choose Shippers");
    if (!click(designer, "cmdRunQuery", 0)) return QStringLiteral("cannot press Execute");
    if (heard.runs.size() != 1 || heard.runs[0].number != 0 || heard.runs[0].records != 3)
        return QStringLiteral("the run did not come back with the three shippers");
    const QString statement = selectText(designer);
    const QString shippers = QDir(folder).filePath(QStringLiteral("Shippers"));
    host.save(shippers);
    if (heard.saved != QStringList{shippers} || !QFile::exists(shippers + QStringLiteral(".tvl")))
        return QStringLiteral("TVLSaveQuery did not save ") + shippers;
    // A name it cannot write: 75 in the control's error properties, no event, and no box (the
    // box watch notes one).
    host.save(QDir(folder).filePath(QStringLiteral("no folder/Shippers")));
    if (host.error(control) != 75 || host.errorText(control).isEmpty() || heard.saved.size() != 1)
        return QStringLiteral("TVLSaveQuery into a missing folder reported %1").arg(host.error(control));
    host.close();
    host.openQuery(shippers);
    if (host.error(maker) != 0) return QStringLiteral("OpenQuery failed: ") + host.errorText(maker);
    designer = host.show();
    if (!designer || selectText(designer) != statement) return QStringLiteral("the saved query reopened otherwise");
    host.close();

    // A query saved before any table was chosen reopens empty.
    if (!host.bind(database)) return QStringLiteral("NewQuery failed: ") + host.errorText(maker);
    designer = host.show();
    if (!designer) return QStringLiteral("no designer window is shown");
    const QString empty = QDir(folder).filePath(QStringLiteral("Empty"));
    host.save(empty);
    host.close();
    host.openQuery(empty);
    designer = host.show();
    if (!designer || listCount(designer, "lstPMWTableTo") != 0 ||
        selectText(designer).contains(QStringLiteral("Customers")))
        return QStringLiteral("the query saved empty reopened with tables");
    host.close();

    // Open failures: a query that is not there, a file that is no saved query.
    host.openQuery(QDir(folder).filePath(QStringLiteral("Missing")));
    if (host.error(maker) != 53)
        return QStringLiteral("OpenQuery of a missing query reported %1").arg(host.error(maker));
    const QString damaged = QDir(folder).filePath(QStringLiteral("Damaged.tvl"));
    QFile file(damaged);
    if (!file.open(QIODevice::WriteOnly) || file.write("not a query") < 0)
        return QStringLiteral("cannot write ") + damaged;
    file.close();
    host.openQuery(damaged);
    const qsizetype unloadsBefore = heard.unloaded.size();
    if (host.show()) return QStringLiteral("a damaged query opened");
    if (heard.unloaded.size() != unloadsBefore + 1 || !heard.unloaded.last().startsWith(damaged))
        return QStringLiteral("TVLUnloaded did not tell why the damaged query did not open");

    // Unbound: fields under the table the host means, a run that says nothing ran.
    QObject* tables = host.catalog("Table");
    QObject* fields = host.catalog("Field");
    if (!tables || !fields) return QStringLiteral("TVLTablesAndFields hands out no lists");
    QMetaObject::invokeMethod(tables, "Add", Q_ARG(QString, QStringLiteral("Shippers")),
                              Q_ARG(QString, QStringLiteral("main")), Q_ARG(QString, QString()));
    QMetaObject::invokeMethod(fields, "Add", Q_ARG(QString, QStringLiteral("CompanyName")),
                              Q_ARG(QString, QStringLiteral("Shippers")), Q_ARG(int, 200));
    const qint64 added = host.error(fields);
    // The field goes under the table as the list holds it, however the qualifier stored it.
    QString listed;
    QMetaObject::invokeMethod(tables, "Item", Q_RETURN_ARG(QString, listed), Q_ARG(int, 0));
    QString item;
    QMetaObject::invokeMethod(fields, "Item", Q_RETURN_ARG(QString, item), Q_ARG(int, 0));
    if (added != 0 || item != listed + QStringLiteral(".CompanyName"))
        return QStringLiteral("an unbound field went under %1, the table is listed as %2").arg(item, listed);
    designer = host.show();
    if (!designer || !chooseWholeTable(designer, listed))
        return QStringLiteral("the unbound designer does not offer its table");
    heard.runs.clear();
    if (!click(designer, "cmdRunQuery", 0)) return QStringLiteral("cannot press Execute");
    if (heard.runs.size() != 1 || heard.runs[0].number != 3709)
        return QStringLiteral("an unbound run was not reported as one that ran nothing");
    host.close();
    return bagOutcomes(control);
}

// One value of the results' current row against what the help's page of values says of it: its
// type, a check of its content, and the text the grid shows of it.
QString valueAsDocumented(QObject* results, const char* column, const char* type,
                          const std::function<bool(const QVariant&)>& holds, const char* shown)
{
    QVariant value, text;
    QMetaObject::invokeMethod(results, "Value", Q_RETURN_ARG(QVariant, value), Q_ARG(QVariant, QString(column)));
    QMetaObject::invokeMethod(results, "ShownValue", Q_RETURN_ARG(QVariant, text), Q_ARG(QVariant, QString(column)));
    if (QLatin1String(value.typeName()) != QLatin1String(type))
        return QStringLiteral("%1 came as %2, not %3").arg(column, value.typeName(), type);
    if (!holds(value)) return QStringLiteral("%1 holds %2").arg(column, value.toString());
    if (shown ? text.toString() != QLatin1String(shown) : text.isValid())
        return QStringLiteral("%1 is shown as '%2'").arg(column, text.toString());
    return QString();
}

// The table Kinds: one row of every kind of value SQLite stores, as the host reads it.
QString values(QWidget* control, QObject* maker, const QString& database)
{
    HostHandlers heard;
    if (!heard.connectTo(control)) return QStringLiteral("an event does not connect by its documented signature");
    Session host(control, maker);
    if (!host.bind(database)) return QStringLiteral("NewQuery failed: ") + host.errorText(maker);
    QWidget* designer = host.show();
    if (!designer || !chooseWholeTable(designer, QStringLiteral("Kinds"))) return QStringLiteral("cannot choose Kinds");
    if (!click(designer, "cmdRunQuery", 0) || heard.runs.size() != 1 || heard.runs[0].records != 1 || !heard.results)
        return QStringLiteral("the run of Kinds did not come back with its row");
    QObject* rows = heard.results.data();
    QMetaObject::invokeMethod(rows, "MoveFirst");
    const QDateTime wall(QDate(2022, 1, 2), QTime(10, 0, 0, 123));
    const struct {
        const char* column;
        const char* type;
        std::function<bool(const QVariant&)> holds;
        const char* shown;
    } kinds[] = {
        {"Whole", "qlonglong", [](const QVariant& v) { return v.toLongLong() == 9007199254740993LL; },
         "9007199254740993"},
        {"Real", "double", [](const QVariant& v) { return v.toDouble() == 0.5; }, "0.5"},
        {"Words", "QString", [](const QVariant& v) { return v.toString() == QLatin1String("abc"); }, "abc"},
        {"Bytes", "QByteArray", [](const QVariant& v) { return v.toByteArray() == QByteArray("\x00\xff", 2); },
         "X'00FF'"},
        {"Flag", "bool", [](const QVariant& v) { return v.toBool(); }, "True"},
        {"Micro", "tvl::Moment",
         [&wall](const QVariant& v) {
             return v.value<tvl::Moment>().microseconds == 456 && v.toDateTime() == wall &&
                    v.toString() == QLatin1String("2022-01-02T10:00:00.123456");
         },
         "2022-01-02 10:00:00.123456"},
        {"Offset", "QDateTime",
         [](const QVariant& v) {
             return v.toDateTime().offsetFromUtc() == 7200 &&
                    v.toDateTime().toUTC() == QDateTime(QDate(2024, 1, 1), QTime(8, 0), Qt::UTC);
         },
         "2024-01-01 10:00:00+02:00"},
        {"TimeMicro", "tvl::Moment",
         [](const QVariant& v) { return v.toTime() == QTime(12, 34, 56, 789) && v.value<tvl::Moment>().timeAlone; },
         "12:34:56.789012"},
        {"NumberInDate", "qlonglong", [](const QVariant& v) { return v.toLongLong() == 2024; }, "2024"},
        {"Infinite", "double", [](const QVariant& v) { return std::isinf(v.toDouble()); }, "Inf"},
        {"Missing", nullptr, [](const QVariant& v) { return !v.isValid(); }, nullptr},
    };
    for (const auto& k : kinds)
        if (const QString failed = valueAsDocumented(rows, k.column, k.type ? k.type : "", k.holds, k.shown);
            !failed.isEmpty())
            return failed;
    host.close();
    return QString();
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return fail(QStringLiteral(
            "usage: tvl_host <database> designer <picture.png> | help | outcomes <folder> | values <database>"));
    const QString database = args[1];
    const QString mode = args[2];

    // First start: register the installed library for this user.
    if (registry::find(QString(kControlClassName)).className.isEmpty() &&
        !ControlLoader::registerLibrary(QStringLiteral(TVL_CONTROL_LIBRARY)))
        return fail(QStringLiteral("cannot register %1").arg(QStringLiteral(TVL_CONTROL_LIBRARY)));

    QWidget form;
    ControlLoader loader;
    QWidget* control = loader.createControl(QString(kControlClassName), &form);
    if (!control) return fail(loader.errorString());

    QSharedPointer<QObject> maker = qSharedPointerFromVariant<QObject>(control->property("TVLMakeConnection"));
    if (!maker) return fail(QStringLiteral("the control hands out no connection maker"));
    const QVariantMap newQuery{
        {QStringLiteral("ConnectionString"), QStringLiteral("Provider=SQLite;Data Source=%1").arg(database)},
        {QStringLiteral("AutoPopulateTableCollection"), true},
    };
    if (!QMetaObject::invokeMethod(maker.data(), "NewQuery", Q_ARG(QVariantMap, newQuery)))
        return fail(QStringLiteral("NewQuery cannot be called"));
    if (maker->property("LastErrorNumber").toLongLong() != 0)
        return fail(QStringLiteral("NewQuery failed: ") + maker->property("LastErrorDescription").toString());
    if (!QMetaObject::invokeMethod(control, "TVLShowTarvell"))
        return fail(QStringLiteral("TVLShowTarvell cannot be called"));

    QWidget* designer = designerWindow();
    if (!designer) return fail(QStringLiteral("no designer window is shown"));
    if (!listHolds(designer, "lstPMWTableSelection", QStringLiteral("Customers")))
        return fail(QStringLiteral("the designer does not list the sample database's tables"));

    if (mode == QLatin1String("designer")) {
        if (args.size() < 4 || !designer->grab().save(args[3]))
            return fail(QStringLiteral("cannot save the designer's picture"));
    } else if (mode == QLatin1String("help")) {
        auto* help = designer->findChild<QAbstractButton*>(QStringLiteral("cmdHelp"));
        if (!help || !help->isVisible()) return fail(QStringLiteral("the designer shows no Help button"));
        // A message box in place of the help would wait for a user: report its text and close it.
        QString refused;
        QTimer::singleShot(0, [&refused] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                refused = box->property("text").toString();
                box->close();
            }
        });
        help->click();
        if (!refused.isEmpty()) return fail(QStringLiteral("Help showed: ") + refused);
    } else if (mode == QLatin1String("values")) {
        QMetaObject::invokeMethod(control, "TVLCloseTarvell", Q_ARG(bool, false));
        if (args.size() < 4) return fail(QStringLiteral("values needs the database of the table Kinds"));
        const QString failed = values(control, maker.data(), args[3]);
        return failed.isEmpty() ? 0 : fail(failed);
    } else if (mode == QLatin1String("outcomes")) {
        QMetaObject::invokeMethod(control, "TVLCloseTarvell", Q_ARG(bool, false));
        // A message box would wait for a user: none may appear.
        BoxWatch watch(50);
        if (args.size() < 4) return fail(QStringLiteral("outcomes needs a folder"));
        const QString failed = outcomes(control, maker.data(), database, args[3]);
        if (!failed.isEmpty()) return fail(failed);
        if (!watch.boxes.isEmpty())
            return fail(QStringLiteral("a message box waited for a user: ") + watch.boxes.join(u'|'));
        return 0;
    } else {
        return fail(QStringLiteral("unknown mode ") + mode);
    }
    QMetaObject::invokeMethod(control, "TVLCloseTarvell", Q_ARG(bool, false));
    return 0;
}
