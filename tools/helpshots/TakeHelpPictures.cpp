// Takes the pictures of the help from the real windows, offscreen: the designer bound to the
// sample database through the control, a user's steps through its tabs (three tables, two joins,
// four fields, a criterion, a run), the UPDATE statement, the calculated-field dialog, the save
// dialog, the export dialog and the language file editor.
//
//   tvl_take_help_pictures <sample database> <language file> <output folder>
//
// The program runs as a user "user" whose home is a temporary folder; saved queries go to its
// documents folder, and the pictures show neutral paths (/home/user/..., the installed language
// file), never the build machine's folders or user name. Nothing of the real user's configuration
// is read or written. A step that cannot be taken stops the program with a message.
#include "control/Tarvellv3.h"
#include "control/clsMakeConnection.h"
#include "core/DesignerGlobalDeclarations.h"
#include "designer/run/QueryRun.h"
#include "designer/window/DesignerWindowHooks.h"
#include "designer/window/frmDesigner.h"
#include "langedit/frmUIlang.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/Services.h"
#include "platform/ui/TabStrip.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTableView>
#include <QTimer>
#include <QTreeView>
#include <cstdlib>
#include <functional>

using namespace tvl;

namespace {

QString outFolder;
QString homeFolder;  // the temporary folder that stands for /home/user

// A path as the pictures show it: under /home/user instead of the temporary home.
QString neutral(QString path)
{
    if (path.startsWith(homeFolder)) path.replace(0, homeFolder.size(), QStringLiteral("/home/user"));
    return path;
}

[[noreturn]] void stop(const QString& why)
{
    QTextStream(stderr) << "tvl_take_help_pictures: " << why << "\n";
    std::exit(1);
}

void save(QWidget* w, const char* name)
{
    QCoreApplication::processEvents();
    const QString path = QDir(outFolder).filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
    if (!w->grab().save(path)) stop(QStringLiteral("cannot write ") + path);
}

// A user's pick in a list or a combo: the entry becomes current and its Click runs.
void pick(ui::ListBox* list, const QString& text)
{
    for (int i = 0; i < list->ListCount(); ++i) {
        if (list->List(i) == text) {
            if (!list->setListIndex(i).isOk()) stop(QStringLiteral("cannot pick ") + text);
            return;
        }
    }
    stop(QStringLiteral("%1 is not in %2").arg(text, list->objectName()));
}

void pick(ui::ComboBox* combo, const QString& text)
{
    const int i = combo->findText(text, Qt::MatchExactly);
    if (i < 0) stop(QStringLiteral("%1 is not in %2").arg(text, combo->objectName()));
    combo->setCurrentIndex(i);
    emit combo->activated(i);
}

void press(QAbstractButton* button)
{
    if (!button->isEnabled()) stop(button->objectName() + QStringLiteral(" is disabled"));
    QTest::mouseClick(button, Qt::LeftButton);
}

void type(ui::ComboBox* box, const QString& text)
{
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), text);
}

// Presses a button that opens a modal window, takes a picture of that window once it has had a
// moment to fill itself, then closes it. `arrange`, when given, runs on the window first (the
// picture is taken at the next tick, once the window has been laid out again).
void pictureOfModal(QAbstractButton* button, const char* name, const std::function<void(QWidget*)>& arrange = {})
{
    bool arranged = !arrange;
    bool taken = false;
    auto* poll = new QTimer;
    int ticks = 0;
    QObject::connect(poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || ++ticks < 8)  // a file dialog lists its folder in the background
            return;
        if (!arranged) {
            arrange(modal);
            arranged = true;
            return;
        }
        save(modal, name);
        taken = true;
        poll->stop();
        modal->close();
    });
    poll->start(100);
    press(button);
    delete poll;
    if (!taken) stop(QStringLiteral("no window opened for ") + QString::fromLatin1(name));
}

// The file dialog of a save: the real dialog while a picture is wanted, then scripted answers.
class SaveDialogs : public ui::FileDialogService {
public:
    std::optional<QString> choose(const ui::FileDialogRequest& r) override
    {
        if (!answers.isEmpty()) return answers.takeFirst();
        return real.choose(r);
    }
    QStringList answers;
    ui::RealFileDialog real;
};

void takeDesignerPictures(const QString& database, const QString& queries)
{
    window::InstallDesignerWindowHooks();
    control::Tarvellv3 control;
    control.setTVLJoinTypesSupported(control::Tarvellv3::jtInnerOuterAndFullOuterJoin);
    control.setTVLRunTimeControlCaption(QStringLiteral(" TVLv3 Query Designer"));
    clsMakeConnection::NewQueryArgs args;
    args.ConnectionString = QStringLiteral("Provider=SQLite;Data Source=") + database;
    args.AutoPopulateTableCollection = true;
    args.TableQualifier = clsMakeConnection::tqNone;
    if (const Status s = G().gMakeConnection->tryNewQuery(args); !s.isOk()) stop(s.description());
    // The functions a host offers its users in the calculated-field dialog.
    for (const char* function : {"LEFT()", "RIGHT()", "UPPER()", "YEAR()", "MONTH()"})
        (void)G().gFunctions()->tryAdd(QString::fromLatin1(function));
    control.TVLShowTarvell();
    window::frmDesigner* f = window::LoadedDesigner();
    if (!f) stop(QStringLiteral("the designer did not open"));
    window::DesignerUi& ui = f->ui();

    for (const char* table : {"Customers", "Orders", "Employees"}) {
        pick(ui.lstPMWTableSelection, QString::fromLatin1(table));
        press(ui.cmdPMWTableRight);
    }
    pick(ui.lstPMWTableSelection, QStringLiteral("Products"));
    save(f, "designer-tables");

    ui.TabDesigner->setTab(1);
    auto join = [&ui](const char* from, const char* to) {
        pick(ui.cmbJoinTables[0], QString::fromLatin1(from));
        pick(ui.cmbJoinTables[1], QString::fromLatin1(to));
        press(ui.cmdlockTables);
        pick(ui.cmbJoinType, QStringLiteral("="));
        press(ui.cmdAddJoin);
        press(ui.cmdlockTables);
    };
    join("Customers", "Orders");
    join("Orders", "Employees");
    save(f, "designer-joins");

    ui.TabDesigner->setTab(2);
    for (const char* field :
         {"Customers.CompanyName", "Customers.Country", "Orders.OrderDate", "Orders.Freight", "Employees.LastName"}) {
        pick(ui.lstPMWFieldFrom, QString::fromLatin1(field));
        press(ui.cmdPMWFieldRight);
    }
    save(f, "designer-fields");

    ui.TabDesigner->setTab(3);
    pick(ui.lstSelectedFields, QStringLiteral("Freight"));
    pick(ui.lstOperands, QStringLiteral(">"));
    type(ui.cmbAvailableValues1, QStringLiteral("100"));
    press(ui.cmdCommit);
    pick(ui.lstSelectedFields, QStringLiteral("Country (Customers)"));  // Employees have a Country too
    pick(ui.lstOperands, QStringLiteral("="));
    type(ui.cmbAvailableValues1, QStringLiteral("Germany"));
    save(f, "designer-query");
    press(ui.cmdCommit);
    ui.TabSQL->setTab(5);
    press(ui.cmdHideFields[0]);
    save(f, "designer-criteria");
    ui.TabSQL->setTab(0);

    pictureOfModal(ui.cmdCalcField, "dialog-calculated-field");

    // The statement kind is chosen as a host chooses it: the option's value set, its Click run.
    ui.optSQLCom[1]->setValue(true);
    save(f, "designer-update");
    ui.optSQLCom[0]->setValue(true);

    f->queryRun().cmdRunQuery_Click(0);
    if (ui.TabDesigner->Tab() != 4) stop(QStringLiteral("the run did not show its results"));
    // The user has widened the columns to their texts (a double click on each header divider).
    for (QTableView* pane : ui.dgrQueryResults->findChildren<QTableView*>()) pane->resizeColumnsToContents();
    save(f, "designer-results");
    pictureOfModal(ui.cmdExcel, "dialog-export");

    // Two saved queries in the folder the save dialog opens, then the dialog itself.
    ui.TabDesigner->setTab(3);
    SaveDialogs dialogs;
    ui::ServiceOverride<ui::FileDialogService> guard(dialogs);
    dialogs.answers = {queries + QStringLiteral("/Customers in Germany.tvl"),
                       queries + QStringLiteral("/Freight over 100.tvl")};
    press(ui.cmdSaveQuery);
    press(ui.cmdSaveQuery);
    // The dialog starts in the folder of the last save. Wide enough for the file list's columns
    // to show their texts whole; its folder shown under /home/user.
    pictureOfModal(ui.cmdSaveQuery, "dialog-save", [](QWidget* dialog) {
        dialog->resize(760, 420);
        for (QTreeView* files : dialog->findChildren<QTreeView*>())
            for (int c = 0; c < files->model()->columnCount(files->rootIndex()); ++c) files->resizeColumnToContents(c);
        auto* lookIn = dialog->findChild<QComboBox*>(QStringLiteral("lookInCombo"));
        if (!lookIn || lookIn->currentIndex() < 0) stop(QStringLiteral("the save dialog has no folder box"));
        lookIn->setItemText(lookIn->currentIndex(), neutral(lookIn->currentText()));
    });

    G().gSilentUnload = true;
    f->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void takeLanguageEditorPicture(const QString& languageFile)
{
    ui::ScriptedFileDialog files;
    files.answer(languageFile);
    ui::ServiceOverride<ui::FileDialogService> guard(files);
    langedit::frmUIlang window(QFileInfo(languageFile).absolutePath());
    window.Form_Load();
    window.show();
    // The file where an installed control keeps it, not the build folder's.
    auto* file = window.findChild<QLabel*>(QStringLiteral("lblDatFile"));
    if (!file || !file->text().contains(languageFile))
        stop(QStringLiteral("the language editor does not show ") + languageFile);
    file->setText(file->text().replace(languageFile, QStringLiteral("/usr/local/lib/TVLv3/TVLv3_UI.dat")));
    save(&window, "language-editor");
}

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    if (!home.isValid()) stop(QStringLiteral("no temporary folder"));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    homeFolder = home.filePath(QStringLiteral("user"));
    qputenv("HOME", QFile::encodeName(homeFolder));
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("TVL_PROTECT_KEY_FILE", home.filePath(QStringLiteral("protect.key")).toUtf8());
    qputenv("TVL_REGISTRY_FILE", home.filePath(QStringLiteral("registry.ini")).toUtf8());
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        stop(QStringLiteral("usage: tvl_take_help_pictures <sample database> <language file> <output folder>"));
    outFolder = args[3];
    if (!QDir().mkpath(outFolder)) stop(QStringLiteral("cannot make ") + outFolder);
    const QString queries = QDir(homeFolder).filePath(QStringLiteral("Documents/Queries"));
    if (!QDir().mkpath(queries)) stop(QStringLiteral("cannot make ") + queries);

    // Message boxes would wait for a user: each is answered with its default button.
    ui::ScriptedMessageBox messages;
    ui::ServiceOverride<ui::MessageBoxService> messageGuard(messages);
    takeDesignerPictures(args[1], queries);
    takeLanguageEditorPicture(args[2]);
    for (const ui::MessageBoxRequest& r : messages.asked())
        QTextStream(stderr) << "tvl_take_help_pictures: a message came up: " << r.prompt << "\n";
    return 0;
}
