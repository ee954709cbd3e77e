#pragma once
// The UPDATE SET value editor: the twin of the calculated-field editor for the value of one
// column of the UPDATE statement, without alias, output choice or aggregate check.
//
// It takes a CalcUpdateRequest (the cell's text and its column's size) and, after OK, gives the
// value (leading blanks removed) out through result(); OK is always available, also for an
// empty value, and refuses only a value longer than the column. Cancel and the close box give
// no result, so the opener leaves the cell as it was.
#include "dialogs/common/ExpressionDialog.h"
#include "dialogs/rules/DialogExchange.h"

#include <optional>

namespace tvl::dialogs {

class frmCalcUpdate : public ExpressionDialog {
    Q_OBJECT
public:
    // Builds and loads the dialog (Form_Load); show it modal or, in tests, non-modal.
    explicit frmCalcUpdate(CalcUpdateRequest request, QWidget* parent = nullptr);

    // The value OK accepted; nothing after Cancel, the close box, or while open.
    const std::optional<QString>& result() const { return result_; }

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdClear_Click();
    void txtCriteria_Change();
    void lstCalcFields_Click();
    void lstCalcFields_DblClick();
    // OK: the value without its leading blanks becomes the result and the dialog closes.
    void AcceptExpression();

    // The close box (and Escape) act as Cancel.
    void reject() override;

private:
    void Form_Load();
    void AfterInsertion(bool fromFields) override;

    CalcUpdateRequest request_;
    std::optional<QString> result_;
};

}  // namespace tvl::dialogs
