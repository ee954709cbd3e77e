#pragma once
// The Reset Query button: after a Yes to its question, the query built on the criteria tab is
// thrown away (criteria, grouping, ordering, calculated fields, aliases, the UPDATE SET values,
// the APPEND mapping and the DELETE, APPEND and MAKE TABLE targets) while the tables, joins,
// output fields and the statement kind stay; every text is rebuilt and the panel returns to an
// empty WHERE mode. Any other answer changes nothing.
//
// The clearing steps run in order and a failing one ends the clearing; the panel steps run in
// every case, once more when one of them failed first.
#include "platform/runtime/Error.h"

namespace tvl::panel {

class QueryPanel;

class QueryReset {
public:
    explicit QueryReset(QueryPanel& panel) : panel_(panel) {}

    void connect();
    void cmdResetSQL_Click();

private:
    bool confirmed();
    Status clearModel();
    Status returnPanel();

    QueryPanel& panel_;
};

}  // namespace tvl::panel
