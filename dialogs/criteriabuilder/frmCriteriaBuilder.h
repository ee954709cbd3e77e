#pragma once
// The criteria keypad: edits the text of one criteria cell with keys that insert operators,
// digits, wildcards and SQL words at the caret or over the selection.
//
// It takes the cell's text and, after OK, gives the final text out through result(); whether
// that counts as a change is the opener's comparison with the text it passed in (see
// CommitCriteria). Cancel and the close box give no result. Every text is accepted.
#include <QDialog>
#include <QList>
#include <optional>

namespace tvl::ui {
class CommandButton;
class RichTextBox;
}  // namespace tvl::ui

namespace tvl::dialogs {

class frmCriteriaBuilder : public QDialog {
    Q_OBJECT
public:
    // Builds and loads the keypad (Form_Load); show it modal or, in tests, non-modal.
    explicit frmCriteriaBuilder(const QString& criteria, QWidget* parent = nullptr);

    ui::RichTextBox* txtCriteria = nullptr;
    ui::CommandButton* cmdDelete = nullptr;
    ui::CommandButton* cmdCriteriaOK = nullptr;
    ui::CommandButton* cmdCriteriaCancel = nullptr;
    // The twenty-four insert keys, in the order: 0-9, point, = > < >= <= <>, BETWEEN, AND, LIKE,
    // % * ?, apostrophe.
    QList<ui::CommandButton*> insertKeys;

    // The text given at load.
    const QString& originalCriteria() const { return mOriginalCriteria; }
    // The text OK accepted; nothing after Cancel, the close box, or while open.
    const std::optional<QString>& result() const { return result_; }

    // What every insert key does with its own caption at the moment of the click: it replaces
    // the selection or goes in at the caret; the caret then goes to the end of the whole text.
    void InsertButtonCaption(ui::CommandButton* button);
    void cmdDelete_Click();
    void cmdCriteriaOK_Click();
    void cmdCriteriaCancel_Click();

    // The close box (and Escape) act as Cancel.
    void reject() override;

private:
    void Form_Load();

    QString mOriginalCriteria;
    std::optional<QString> result_;
};

}  // namespace tvl::dialogs
