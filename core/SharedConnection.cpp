#include "core/SharedConnection.h"

#include "core/DesignerGlobalDeclarations.h"
#include "platform/data/ConnectionString.h"
#include "platform/data/DataTypes.h"

#include <functional>

namespace tvl {

namespace {

ConnectionErrors failure(const Status& s)
{
    ConnectionErrors errors;
    (void)errors.Add(s.description());
    (void)errors.Add(QVariant(static_cast<qint32>(s.number())));
    (void)errors.Add(s.source());
    return errors;
}

// Runs a step; when the connection refuses it because it is open, closes the connection and
// runs the step once more.
Status runStep(const std::function<Status()>& step)
{
    Status s = step();
    if (s.failed() && s.number() == data_errors::kNotAllowedOpen) {
        (void)G().gConnection()->Close();
        s = step();
    }
    return s;
}

}  // namespace

ConnectionErrors MakeDBConnection(const QString& connectionString, int connectionTimeout, int commandTimeout,
                                  const QString& userName, const QString& password)
{
    DesignerGlobalDeclarations& g = G();
    g.gConnectionTimeout = connectionTimeout;
    g.gCommandTimeout = commandTimeout;

    // The string kept in the shared state, and shown from there, holds no password.
    Result<ConnectionString> parsed = ConnectionString::parse(connectionString);
    QString passwordInString;
    if (parsed) {
        for (const ConnectionString::Pair& p : parsed->pairs())
            if (ConnectionString::isPasswordKey(p.key)) passwordInString = p.value;
        g.gConnectionString = parsed->toString(false);
    } else {
        g.gConnectionString.clear();  // unreadable, so it cannot be cleaned of a password
    }
    g.gPassword = password.isEmpty() ? passwordInString : password;
    g.gUserId = userName;

    g.gConnection = Connection::create();
    ConnectionPtr cn = g.gConnection();
    cn->SetConnectionTimeout(connectionTimeout);
    cn->SetCommandTimeout(commandTimeout);
    if (!parsed) return failure(parsed.status());
    // The connection gets the string as given; it reports it back without the password.
    if (Status s = runStep([&] { return cn->SetConnectionString(connectionString); }); s.failed()) return failure(s);

    Status opened = runStep([&] {
        if (password.isEmpty() && userName.isEmpty()) return cn->Open();
        return cn->Open(QString(), userName, password);
    });
    if (opened.failed()) return failure(opened);

    QVariantList restrictions;
    if (!g.gTableSchema.isEmpty() && g.gTableCatalog.isEmpty())
        restrictions = {QVariant(), g.gTableSchema};
    else if (!g.gTableSchema.isEmpty() && !g.gTableCatalog.isEmpty())
        restrictions = {g.gTableCatalog, g.gTableSchema};
    Result<RecordsetPtr> tables = Result<RecordsetPtr>(Status());
    Status read = runStep([&] {
        tables = cn->OpenSchema(adSchemaTables, restrictions);
        return tables.status();
    });
    if (read.failed()) return failure(read);
    g.rsTablesSchema = tables.value();
    return {};
}

QString ConnectionErrorsText(const ConnectionErrors& errors)
{
    QStringList parts;
    for (const QVariant& v : errors) parts << v.toString();
    return parts.join(QStringLiteral("\r\n"));
}

void BuildScratchRecordset()
{
    RecordsetPtr rs = Recordset::create();
    for (int i = 0; i < 24; ++i) (void)rs->AppendField(QString::number(i), adVarChar, 255);
    (void)rs->Open();
    G().rsScratchColumns = rs;
}

}  // namespace tvl
