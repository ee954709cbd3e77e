#pragma once
// The field list editor: the grouping entries, the ordering entries or the calculated fields
// (by mode) in one list, to be put in another order (OK), shown or hidden in the results (the
// Output box, written at once), deleted with what depends on them, or (calculated fields)
// edited in the calculated-field editor.
//
// The model work is FieldListEditor's; this window shows its lines and turns the user's
// actions into its operations. While it is open the designer window redraws and shows its
// criteria grid; when it closes, the designer is frozen again with the grid hidden (its opener
// refreshes and releases it), and the designer's edit button of the mode is disabled when the
// list has become empty.
#include "dialogs/rules/FieldListEditor.h"

#include <QDialog>
#include <array>

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;

namespace tvl::ui {
class CheckBox;
class CommandButton;
class ListBox;
class TextBox;
}  // namespace tvl::ui

namespace tvl::dialogs {

class frmFieldOrder : public QDialog {
    Q_OBJECT
public:
    // Builds and loads the dialog over the thread's model (Form_Load); show it modal or, in
    // tests, non-modal.
    explicit frmFieldOrder(FieldListMode mode, QWidget* parent = nullptr);

    QGroupBox* fraOrder = nullptr;
    ui::ListBox* lstFields = nullptr;
    QLabel* lblAlias = nullptr;
    ui::TextBox* txtAlias = nullptr;
    QFrame* picGroupFields = nullptr;
    QGroupBox* fraMove = nullptr;
    std::array<ui::CommandButton*, 2> cmdUpDown{};  // 0 up, 1 down
    QGroupBox* Frame1 = nullptr;
    ui::CommandButton* cmdDelete = nullptr;
    ui::CheckBox* chkOutput = nullptr;
    ui::CommandButton* cmdEdit = nullptr;
    ui::CommandButton* cmdOK = nullptr;
    ui::ListBox* lstAlias = nullptr;  // hidden: the alias of each line (Calc)
    QMenu* mnuOptions = nullptr;      // the list's popup menu
    QAction* mnuDelete = nullptr;
    QAction* mnuOutput = nullptr;
    QAction* mnuEdit = nullptr;

    FieldListMode mode() const { return editor_.mode(); }
    // True once OK has written the order.
    bool accepted() const { return accepted_; }

    void FillFieldList();
    void lstFields_Click();
    void chkOutput_Click();
    void mnuOutput_Click(bool checked);
    void cmdUpDown_Click(int Index);
    void cmdOK_Click();
    void cmdDelete_Click();
    void cmdEdit_Click();
    // Unloads the dialog as the close box does.
    void CloseDialog();

    void done(int r) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void Form_Unload();
    void fillLines();
    // The mode's controls and the editor's lines as they stand (FillFieldList reads them first).
    void showLines();
    // Selects a line; the selection behaviour runs even when the line was selected already.
    void selectLine(int line);
    void disableEditButtons(const std::vector<FieldListMode>& lists);
    void reportFailure(const Status& s);

    FieldListEditor editor_;
    bool accepted_ = false;
    bool unloaded_ = false;
};

// The designer window's edit button of a list mode: cmdEditGroup, cmdEditOrder or
// cmdEditCalcField as the window handed them over; nullptr for None or without a designer.
QWidget* EditButtonOf(FieldListMode mode);

// What the editor does to the designer window around its modal life, shared by the dialog and
// a scripted launcher: opening releases the redraw freeze and shows the criteria grid; closing
// disables the edit buttons of the lists its deletes emptied and, when its list is empty, that
// of its mode, then freezes the designer and hides the grid.
void FieldOrderOpening();
void FieldOrderClosing(const FieldListEditor& editor);

}  // namespace tvl::dialogs
