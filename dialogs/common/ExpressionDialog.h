#pragma once
// The part the calculated-field editor and the UPDATE SET value editor share: the function,
// fields and operators lists, the expression box with its Clear button, and putting list
// entries into the expression at the caret.
//
// Each editor derives from it, adds its own controls and buttons and decides what enables OK.
// Positions are in twips; the expression frame's height is the editor's.
#include "dialogs/rules/ExpressionLists.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QFrame;

namespace tvl::ui {
class CommandButton;
class ListBox;
class RichTextBox;
}  // namespace tvl::ui

namespace tvl::dialogs {

class ExpressionDialog : public QDialog {
    Q_OBJECT
public:
    // Width of the window's client area and the top of the expression frame, in twips.
    static constexpr int kWidthTwips = 7950;
    static constexpr int kCriteriaTopTwips = 3150;

    QLabel* Label2 = nullptr;
    QLabel* Image1 = nullptr;
    QGroupBox* fraFunctionType = nullptr;
    ui::ListBox* lstFunctions = nullptr;
    QGroupBox* fraFields = nullptr;
    ui::ListBox* lstCalcFields = nullptr;
    QGroupBox* fraOperands = nullptr;
    ui::ListBox* lstOperators = nullptr;
    QGroupBox* fraCriteria = nullptr;
    ui::RichTextBox* txtCriteria = nullptr;
    QFrame* picClear = nullptr;
    ui::CommandButton* cmdClear = nullptr;
    ui::CommandButton* cmdOK = nullptr;
    ui::CommandButton* cmdCancel = nullptr;

    void lstFunctions_Click();
    void lstFunctions_DblClick();
    void lstOperators_DblClick();

protected:
    // Builds the shared controls; criteriaHeight is the height of fraCriteria (twips). OK and
    // Cancel stand under the frame; the window's height follows.
    ExpressionDialog(const char* name, const QString& caption, ExpressionSources sources, int criteriaHeight,
                     QWidget* parent);

    // Empties both lists and fills them: the functions, and the fields list's three runs.
    void FillLists();
    // The full text of a fields list entry: the qualified name of a query field, the entry's
    // own text otherwise (also when the entry is not found).
    QString FullText(int index) const;
    // The fields list's tool tip shows the full text of the chosen entry.
    void ShowFieldToolTip();
    // Puts the full text of the chosen field into the expression (caret to the end).
    void InsertChosenField();
    // Applies the caret rule: after a function holding parentheses, the caret goes before the
    // last character of the expression. Called by the editor's change handling.
    void ApplyCaretRule();
    // Called after every insertion from a list; fromFields tells the fields list apart.
    virtual void AfterInsertion(bool fromFields) = 0;

    bool mCaretIntoParentheses = false;

private:
    void insertPiece(const QString& piece, bool caretToEnd);

    ExpressionSources sources_;
};

}  // namespace tvl::dialogs
