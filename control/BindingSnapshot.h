#pragma once
// What the connection maker's NewQuery may change of the thread's shared state, taken before it
// starts and put back when it fails, so that a failing NewQuery changes nothing: the connection it
// had stays open and usable with the tables and fields listed for it, and a saved query OpenQuery
// prepared stays pending. Never a catalog left behind a connection that is gone.
//
// Taken: the shared connection and its tables rowset, the connection settings MakeDBConnection
// stores (string, user, password, timeouts), the table qualifier, schema and catalog, the record
// limit, the saved-query mode, the table and field catalogs' rows and the table selection.
#include "core/DesignerGlobalDeclarations.h"
#include "core/clsTable.h"

#include <optional>

namespace tvl::control {

class BindingSnapshot {
public:
    BindingSnapshot();  // takes the state as it stands
    // Puts it back; what the failed attempt made (a new connection, its rowset) is closed.
    void restore() const;

private:
    std::shared_ptr<Connection> connection_;
    std::shared_ptr<Recordset> tablesSchema_;
    std::shared_ptr<TextCollection> selectedTables_;
    std::optional<clsTable::Contents> catalog_;  // none when the thread had no table catalog
    QString connectionString_;
    QString userId_;
    QString password_;
    int connectionTimeout_ = 0;
    int commandTimeout_ = 0;
    int tableQualifier_ = 0;
    QString tableSchema_;
    QString tableCatalog_;
    int maxRecords_ = 0;
    bool openQueryMode_ = false;
    QString openQueryName_;
};

}  // namespace tvl::control
