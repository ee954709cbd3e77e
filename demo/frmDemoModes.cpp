// frmDemo: the three ways the window opens the designer (bound, unbound, saved query).
#include "demo/ControlAutomation.h"
#include "demo/ControlLibrary.h"
#include "demo/ResultsGrid.h"
#include "demo/frmDemo.h"
#include "demo/frmNewQuery.h"
#include "demo/rules/DemoTexts.h"
#include "platform/ui/MessageBox.h"

#include <QPlainTextEdit>

namespace tvl::demo {

namespace {

QString text(const char* latin1) { return QString::fromLatin1(latin1); }

}  // namespace

void frmDemo::NewBoundQuery()
{
    dgrDemo->unbind();
    txtSQL->setPlainText(QString());
    bool accepted = false;
    {
        // Closed by OK or by its close box: either way the query goes on with the settings as they
        // then stand. Escape cancels: nothing starts.
        frmNewQuery dialog(context_.connection, control_, context_.settings.InstallFolder,
                           context_.library ? context_.library->factory() : nullptr, this);
        accepted = dialog.exec() == QDialog::Accepted;
        if (dialog.cancelled()) return;
    }
    // Closed without OK and with nothing to connect with (no connection string, and the control
    // has no design-time one to fall back on): the user cancelled, and is not told that the query
    // needs a connection.
    if (!accepted && context_.connection.gConnectionString.isEmpty() &&
        control_->property("TVLConnectionString").toString().isEmpty())
        return;
    const Status s = StartBoundQuery();
    if (!s.isOk()) ui::MsgBox(s.description(), ui::vbCritical, text(kNewQueryErrorTitle), messageOwner());
}

Status frmDemo::StartBoundQuery()
{
    if (Status s = AddCalcFunctions(); !s.isOk()) return s;
    if (Status s = setByName(control_, "TVLRunTimeControlCaption", text(kBoundCaption)); !s.isOk()) return s;
    const Result<QSharedPointer<QObject>> maker = objectByName(control_, "TVLMakeConnection");
    if (!maker.isOk()) return maker.status();
    const GlobalVar& g = context_.connection;
    // The named form of NewQuery takes all twelve arguments; the table collection is filled
    // from the database (AutoPopulateTableCollection True).
    const QVariantMap arguments{
        {QStringLiteral("ConnectionString"), g.gConnectionString},
        {QStringLiteral("UserName"), g.gUserName},
        {QStringLiteral("Password"), g.gPassword},
        {QStringLiteral("ConnectTimeout"), g.gConnectTimeout},
        {QStringLiteral("CommandTimeout"), g.gCommandTimeout},
        {QStringLiteral("TableTypes"), g.gTableTypes},
        {QStringLiteral("AutoPopulateTableCollection"), true},
        {QStringLiteral("RemoveSystemTables"), g.gRemoveSystemTables},
        {QStringLiteral("MaxRecords"), g.gMaxRecords},
        {QStringLiteral("TableCatalog"), g.gTableCatalog},
        {QStringLiteral("TableSchema"), g.gTableSchema},
        {QStringLiteral("TableQualifier"), g.gTableQualifier},
    };
    if (Status s = callByName(maker.value().data(), "NewQuery", Q_ARG(QVariantMap, arguments)); !s.isOk()) return s;
    return callByName(control_, "TVLShowTarvell");
}

void frmDemo::mnuUnbound_Click()
{
    const Status s = showUnboundSample();
    if (!s.isOk()) ui::MsgBox(s.description(), ui::vbCritical, text(kUnboundErrorTitle), messageOwner());
}

Status frmDemo::showUnboundSample()
{
    if (Status s = AddCalcFunctions(); !s.isOk()) return s;
    if (Status s = setByName(control_, "TVLRunTimeControlCaption", text(kUnboundCaption)); !s.isOk()) return s;
    const Result<QSharedPointer<QObject>> root = objectByName(control_, "TVLTablesAndFields");
    if (!root.isOk()) return root.status();
    const Result<QSharedPointer<QObject>> tables = objectByName(root.value().data(), "Table");
    if (!tables.isOk()) return tables.status();
    const QString schema = text(kSampleSchema);
    const QString catalog = text(kSampleCatalog);
    for (const char* table : kSampleTables) {
        if (Status s = callByName(tables.value().data(), "Add", Q_ARG(QString, text(table)), Q_ARG(QString, schema),
                                  Q_ARG(QString, catalog));
            !s.isOk())
            return s;
    }
    const Result<QSharedPointer<QObject>> fields = objectByName(root.value().data(), "Field");
    if (!fields.isOk()) return fields.status();
    for (const SampleField& f : kSampleFields) {
        if (Status s =
                callByName(fields.value().data(), "Add", Q_ARG(QString, text(f.field)), Q_ARG(QString, text(f.table)),
                           Q_ARG(int, 0), Q_ARG(QString, schema), Q_ARG(QString, catalog));
            !s.isOk())
            return s;
    }
    return callByName(control_, "TVLShowTarvell");
}

void frmDemo::OpenExistingQuery()
{
    const Status s = openExistingQuery();
    if (!s.isOk()) ui::MsgBox(s.description(), ui::vbCritical, text(kOpenQueryErrorTitle), messageOwner());
}

Status frmDemo::openExistingQuery()
{
    if (Status s = AddCalcFunctions(); !s.isOk()) return s;
    const Result<QSharedPointer<QObject>> maker = objectByName(control_, "TVLMakeConnection");
    if (!maker.isOk()) return maker.status();
    // No name: the designer lets the user choose the saved query and uses the connection saved
    // with it.
    if (Status s = callByName(maker.value().data(), "OpenQuery", Q_ARG(QString, QString())); !s.isOk()) return s;
    if (Status s = setByName(control_, "TVLRunTimeControlCaption", text(kOpenCaption)); !s.isOk()) return s;
    return callByName(control_, "TVLShowTarvell");
}

Status frmDemo::AddCalcFunctions()
{
    const Result<QSharedPointer<QObject>> calc = objectByName(control_, "TVLCalcFieldFunctions");
    if (!calc.isOk()) return calc.status();
    const Result<QSharedPointer<QObject>> functions = objectByName(calc.value().data(), "Functions");
    if (!functions.isOk()) return functions.status();
    for (const char* f : kCalcFunctions) {
        if (Status s = callByName(functions.value().data(), "Add", Q_ARG(QString, text(f)), Q_ARG(QString, QString()));
            !s.isOk())
            return s;
    }
    return {};
}

void frmDemo::ResetConnectionSettings() { tvl::demo::ResetConnectionSettings(context_.connection); }

}  // namespace tvl::demo
