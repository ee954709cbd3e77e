#include "designer/run/StatementChoice.h"

#include "platform/ui/OptionButton.h"

namespace tvl::run {

// Returns the kind of the first set, present option button, in kStatementKinds order, or Select
// when none is set.
StatementKind ChosenStatementKind(const window::DesignerUi& ui)
{
    for (StatementKind kind : kStatementKinds)
        if (ui::OptionButton* o = ui.optSQLCom[size_t(indexOf(kind))]; o && o->Value()) return kind;
    return StatementKind::Select;
}

}  // namespace tvl::run
