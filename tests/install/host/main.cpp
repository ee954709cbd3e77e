// A small host of the control: it registers the installed control library when the user has not
// registered it yet, creates the control by class name, connects it to a SQLite database and
// opens the designer. It links nothing of the library and talks to it by name only.
//
//   tvl_host <database> designer <picture.png>   opens the designer and saves a picture of it
//   tvl_host <database> help                     opens the designer and presses its Help button
//
// Exit status 0 when every step worked; otherwise a message on stderr says which step failed.
#include "platform/component/ComponentIds.h"
#include "platform/component/ControlLoader.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QPixmap>
#include <QSharedPointer>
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

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) return fail(QStringLiteral("usage: tvl_host <database> designer <picture.png> | help"));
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
    } else {
        return fail(QStringLiteral("unknown mode ") + mode);
    }
    QMetaObject::invokeMethod(control, "TVLCloseTarvell", Q_ARG(bool, false));
    return 0;
}
