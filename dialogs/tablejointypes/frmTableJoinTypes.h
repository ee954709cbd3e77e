#pragma once
// The join type dialog: three kinds of join between a left and a right table as three options
// (only the matching records of both tables, all records of the left table, all records of the
// right table), each standing for a join code (JoinTypeCodes.h).
//
// It takes a join code in (its option is chosen at load; any other text chooses none) and,
// after OK, gives out the code of the option last chosen (empty when none was). Cancel and the
// close box give no result. It writes nothing outside itself.
#include <QDialog>
#include <QString>
#include <array>
#include <optional>

class QGroupBox;
class QLabel;

namespace tvl::ui {
class CommandButton;
class OptionButton;
}  // namespace tvl::ui

namespace tvl::dialogs {

class frmTableJoinTypes : public QDialog {
    Q_OBJECT
public:
    explicit frmTableJoinTypes(const QString& joinCode = QString(), QWidget* parent = nullptr);

    QGroupBox* Frame1 = nullptr;
    std::array<ui::OptionButton*, 3> optJoinType{};
    QLabel* Label4 = nullptr;  // beside option 0
    QLabel* Label1 = nullptr;  // beside option 1
    QLabel* Label2 = nullptr;  // beside option 2
    ui::CommandButton* cmdOK = nullptr;
    ui::CommandButton* cmdCancel = nullptr;

    // The code of the option last chosen; empty until one is.
    const QString& JoinType() const { return mJoinType; }
    // The code OK gave; nothing after Cancel, the close box, or while open.
    const std::optional<QString>& result() const { return result_; }

    void optJoinType_Click(int Index);
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    void Form_Load(const QString& joinCode);

    QString mJoinType;
    std::optional<QString> result_;
};

}  // namespace tvl::dialogs
