#pragma once
// The runner of action statements: runs one statement on the shared connection and tells the
// user in a box how many records it touched. The action statement run makes one for each
// statement it executes.
#include "designer/run/rules/RunStatement.h"
#include "platform/runtime/Error.h"

#include <QString>
#include <optional>

class QWidget;

namespace tvl::run {

class clsUpdateDelete {
public:
    explicit clsUpdateDelete(QWidget* parent) : parent_(parent) {}

    // Runs sql as given (one statement, with its line breaks; the data layer refuses a second)
    // on the shared connection, without a transaction. On success it shows the kind's success box
    // (tableName: the new table of a MAKE TABLE, empty when not known; without a kind, a box that
    // the statement ran) and returns ok. On failure it shows nothing and returns the error, with
    // its number and description.
    Status SQLComand(std::optional<ActionQueryKind> kind, const QString& sql, const QString& tableName);
    // The success box of a statement that ran (affected: the rows it touched, -1 when unknown).
    void ShowSuccess(std::optional<ActionQueryKind> kind, long affected, const QString& tableName);

private:
    QWidget* parent_;
};

}  // namespace tvl::run
