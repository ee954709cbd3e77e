#pragma once
// The statement kind chosen with the option buttons optSQLCom (SELECT when none holds True).
#include "core/StatementKind.h"
#include "designer/form/DesignerUi.h"

namespace tvl::run {

StatementKind ChosenStatementKind(const window::DesignerUi& ui);

}  // namespace tvl::run
