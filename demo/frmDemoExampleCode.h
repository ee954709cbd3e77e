#pragma once
// frmDemoExampleCode, the sample-code viewer: a list of four languages (cmbCode) and the sample
// file of the chosen one, read from the install folder, in rtxtCode. It opens on "VBScript".
//
// cmbCode is locked while its list is closed, so it always shows the item whose sample is on
// display: opening the list unlocks it, a choice loads that item's file and locks it again, and
// text typed meanwhile is put back to the last chosen item at once. A file that is missing or
// cannot be read shows a one-line note in its place; the viewer stays usable.
#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;

namespace tvl::demo {

class DropDownComboBox;

class frmDemoExampleCode : public QDialog {
    Q_OBJECT
public:
    explicit frmDemoExampleCode(const QString& installFolder, QWidget* parent = nullptr);

    // Handlers.
    void Form_Load();
    void cmbCode_DropDown();
    void cmbCode_Click();
    void cmbCode_Change();

    QString mCodeType;  // the item chosen last

    QLabel* lblCodeType = nullptr;
    DropDownComboBox* cmbCode = nullptr;
    QLabel* lblCopy = nullptr;
    QPlainTextEdit* rtxtCode = nullptr;

private:
    void loadSample(const QString& file);

    QString installFolder_;
};

}  // namespace tvl::demo
