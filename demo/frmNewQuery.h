#pragma once
// frmNewQuery, the connection properties dialog the host window shows before a new bound query.
// Tab 0 ("Database Connection") holds the connection settings; the Connect step (cmdConnect, and
// every move away from tab 0) stores them in the program's GlobalVar and selects tab 1. Tab 1
// ("Database Properties") holds five database texts and the supported join types, which OK writes
// into the control and closes the dialog. The dialog never connects: the host window passes
// GlobalVar to the connection maker after it closes.
//
// Build opens the library's connection-string builder (created by class name through the
// library's factory) on the box's text and takes the string, user name and password it gives
// back; Cancel there changes nothing.
//
// Each opening starts from the design-time values; GlobalVar outlives the dialog. Escape cancels
// on either tab: GlobalVar goes back to what it held when the dialog opened (a Connect step is
// undone), the control is not touched and cancelled() tells the host window to start nothing. The
// close box closes without OK: what the Connect step stored stays.
#include "demo/rules/ConnectionSettings.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QKeyEvent;
class QLineEdit;

namespace tvl::component {
class ControlFactoryInterface;
}
namespace tvl::ui {
class CheckBox;
class CommandButton;
class ComboBox;
class RichTextBox;
class TabStrip;
class TextBox;
}  // namespace tvl::ui

namespace tvl::demo {

class DropDownComboBox;

class frmNewQuery : public QDialog {
    Q_OBJECT
public:
    // control: the host window's control, whose six properties OK sets; factory: the library's
    // class factory, for the builder (null: Build does nothing).
    frmNewQuery(GlobalVar& settings, QObject* control, const QString& installFolder,
                component::ControlFactoryInterface* factory, QWidget* parent = nullptr);

    // Handlers.
    void cmdBuild_Click();
    void cmdConnect_Click() { ConnectStep(); }
    void stbTVLDemo_Click(int PreviousTab);
    void txtConnectionTimeout_Change();
    void txtCommandTimeout_Change();
    void txtMaxRecords_Change();
    void cmbJoinTypes_DropDown();
    void cmbJoinTypes_Click();
    void cmdOK_Click();

    // Whether the user cancelled the dialog with Escape.
    bool cancelled() const { return cancelled_; }

    // Controls, by their names.
    ui::TabStrip* stbTVLDemo = nullptr;
    ui::RichTextBox* txtConnectionString = nullptr;
    ui::CommandButton* cmdBuild = nullptr;
    ui::TextBox* txtUserID = nullptr;
    ui::TextBox* txtPassword = nullptr;
    ui::TextBox* txtConnectionTimeout = nullptr;
    ui::TextBox* txtCommandTimeout = nullptr;
    ui::ComboBox* cmbTableTypes = nullptr;
    ui::CheckBox* chkSysTables = nullptr;
    ui::TextBox* txtSchema = nullptr;
    ui::TextBox* txtCatalog = nullptr;
    ui::ComboBox* cmbTableQual = nullptr;
    ui::TextBox* txtMaxRecords = nullptr;
    ui::CommandButton* cmdConnect = nullptr;
    std::array<ui::TextBox*, 5> txtProperties{};
    DropDownComboBox* cmbJoinTypes = nullptr;
    ui::CommandButton* cmdOK = nullptr;

private:
    void buildConnectionTab(QWidget* page, const QString& installFolder);
    void buildPropertiesTab(QWidget* page);
    void connectHandlers();
    void ConnectStep();
    void keyPressEvent(QKeyEvent* event) override;

    GlobalVar& settings_;
    const GlobalVar opened_;  // the settings as the dialog found them
    bool cancelled_ = false;
    QObject* control_;
    component::ControlFactoryInterface* factory_;
};

}  // namespace tvl::demo
