#include "control/BindingSnapshot.h"

namespace tvl::control {

namespace {

// Puts a shared member back; what took its place meanwhile is closed when it was opened for it.
template <class T>
void putBack(OnFirstUse<T>& member, const std::shared_ptr<T>& kept)
{
    const std::shared_ptr<T> now = member.peek();
    if (now && now != kept) (void)now->Close();
    member = kept;
}

}  // namespace

BindingSnapshot::BindingSnapshot()
{
    const DesignerGlobalDeclarations& g = G();
    connection_ = g.gConnection.peek();
    tablesSchema_ = g.rsTablesSchema.peek();
    selectedTables_ = g.gSelectedTables.peek();
    if (const std::shared_ptr<clsTable>& tables = g.gTables.peek()) catalog_ = tables->contents();
    connectionString_ = g.gConnectionString;
    userId_ = g.gUserId;
    password_ = g.gPassword;
    connectionTimeout_ = g.gConnectionTimeout;
    commandTimeout_ = g.gCommandTimeout;
    tableQualifier_ = g.gTableQualifier;
    tableSchema_ = g.gTableSchema;
    tableCatalog_ = g.gTableCatalog;
    maxRecords_ = g.gMaxRecords;
    openQueryMode_ = g.gOpenQueryMode;
    openQueryName_ = g.gOpenQueryName;
}

void BindingSnapshot::restore() const
{
    DesignerGlobalDeclarations& g = G();
    putBack(g.gConnection, connection_);
    putBack(g.rsTablesSchema, tablesSchema_);
    g.gSelectedTables = selectedTables_;
    g.gConnectionString = connectionString_;
    g.gUserId = userId_;
    g.gPassword = password_;
    g.gConnectionTimeout = connectionTimeout_;
    g.gCommandTimeout = commandTimeout_;
    g.gTableQualifier = tableQualifier_;
    g.gTableSchema = tableSchema_;
    g.gTableCatalog = tableCatalog_;
    g.gMaxRecords = maxRecords_;
    g.gOpenQueryMode = openQueryMode_;
    g.gOpenQueryName = openQueryName_;
    // The catalog goes back behind its own connection (putting its rows back reads nothing from
    // the database); a catalog the attempt made is left empty, as the thread had none.
    if (const std::shared_ptr<clsTable>& tables = g.gTables.peek())
        tables->restore(catalog_.value_or(clsTable::Contents{}));
}

}  // namespace tvl::control
