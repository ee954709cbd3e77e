#pragma once
// The calculated-field editor: an expression typed or built by double-clicking functions, fields
// and operators, an alias and the "Show in Query Results" choice.
//
// It takes a CalcFieldRequest (a new field when its edit expression is empty, else the field to
// edit: expression, locked alias and output flag preset) and, after OK, gives the entry out
// through result(); it writes nothing into the model itself (see DialogLauncher). OK refuses,
// with a message and the dialog left open, an expression or alias of blanks, an aggregate that
// no grouping row provides, the alias of an existing field (new fields) and a text longer than
// its column. Cancel and the close box give no result.
#include "dialogs/common/ExpressionDialog.h"
#include "dialogs/rules/DialogExchange.h"

#include <optional>

namespace tvl::ui {
class CheckBox;
class TextBox;
}  // namespace tvl::ui

namespace tvl::dialogs {

class frmCalcFields : public ExpressionDialog {
    Q_OBJECT
public:
    // The alias box takes at most this many characters.
    static constexpr int kAliasMaxLength = 254;

    // Builds and loads the dialog (Form_Load); show it modal or, in tests, non-modal.
    explicit frmCalcFields(CalcFieldRequest request, QWidget* parent = nullptr);

    ui::CheckBox* chkShowField = nullptr;
    QLabel* Label1 = nullptr;
    ui::TextBox* txtAlias = nullptr;

    // The entry OK accepted; nothing after Cancel, the close box, or while open.
    const std::optional<CalcFieldEntry>& result() const { return result_; }

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdClear_Click();
    void txtCriteria_Change();
    void txtAlias_Change();
    void lstCalcFields_Click();
    void lstCalcFields_DblClick();

    // True when the expression's aggregates are known (no aggregate opener, or a grouping
    // aggregate used); True when it uses the grouping text of an aliased grouping row.
    bool ValidateAggregates() const;
    bool UsesGroupAggregate() const;

    // The close box (and Escape) act as Cancel.
    void reject() override;

private:
    void Form_Load();
    void applyOkRule();
    void applyReadingDirection();
    void AfterInsertion(bool fromFields) override;
    void showAggregateError();
    void showDuplicateAlias();

    CalcFieldRequest request_;
    std::optional<CalcFieldEntry> result_;
};

}  // namespace tvl::dialogs
