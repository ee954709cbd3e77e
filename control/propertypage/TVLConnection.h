#pragma once
// The design-time property page TVLConnection, "Database Connection Details": the developer sets
// up a control's design-time connection (connection string, timeouts, schema and catalog filters,
// table qualifier, command type and the chosen tables) against the live database, and Apply
// writes it into the control's hidden properties.
//
// The page stands in its own frame: a dialog with OK, Cancel and Apply below the page. A host
// creates it by class name through the library's class factory ("TVLConnection"), sets
// SelectedControls (which loads the first control's values, PropertyPage_SelectionChanged) and
// runs exec(). Apply (PropertyPage_ApplyChanges) writes the first control; Changed enables Apply.
// The page reaches the control by property name only, as any host does.
//
// Passwords: the page never writes a password into TVLConnectionString. A string with a password
// is stored without it (the page says so once); credentials are given at run time. A password
// given in the connection builder is used, in memory only, for the page's own connect.
//
// The page's texts are fixed English: the language file does not reach it.
// Threads: the user-interface thread; it shares the thread's connection and tables rowset.
#include "control/connectionbuilder/ConnectionBuilder.h"
#include "platform/component/LiveObjects.h"
#include "platform/runtime/Error.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QVariantList>

class QGroupBox;
class QLabel;

namespace tvl::ui {
class CheckBox;
class ComboBox;
class CommandButton;
class ListBox;
class TextBox;
}  // namespace tvl::ui

namespace tvl::propertypage {

class TVLConnection : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QVariantList SelectedControls READ SelectedControlsVariant WRITE setSelectedControlsVariant)
    Q_PROPERTY(bool Changed READ Changed WRITE setChanged NOTIFY ChangedChanged)

public:
    explicit TVLConnection(QWidget* parent = nullptr);
    ~TVLConnection() override;  // runs PropertyPage_Terminate

    // The controls the page is shown for; only the first is loaded and written. Setting them
    // loads the first one's values.
    QList<QObject*> SelectedControls() const;
    void setSelectedControls(const QList<QObject*>& controls);
    QVariantList SelectedControlsVariant() const;
    void setSelectedControlsVariant(const QVariantList& controls);

    bool Changed() const { return changed_; }
    void setChanged(bool changed);

    // ---- Events of the page ----
    Q_INVOKABLE void PropertyPage_SelectionChanged();
    // Writes the first selected control; the first property it refuses ends the writing and
    // comes back as the failure (the properties written before it keep their new values).
    Status PropertyPage_ApplyChanges();
    Q_INVOKABLE bool ApplyChanges();  // PropertyPage_ApplyChanges for hosts; a refusal is shown
    void PropertyPage_Terminate();

    // ---- Handlers (TVLConnectionHandlers.cpp) ----
    void txtDesignerDataConnection_Change();
    void cmdBuildConnection_Click();
    void cmdReset_Click();
    void chkSchema_Click();
    void chkCatalog_Click();
    void txtSchema_Change();
    void txtCatalog_Change();
    void cmbTableQual_Click();
    void cmbDesignerCommandType_Change();
    void cmbDesignerCommandType_Click();
    void FillAvailableTables();
    void cmdTables_Click(int Index);
    void lstDesignerSelTables_Click();
    void lstDesignerSelTables_DblClick();
    void lstDesignerSelectedTables_Click();
    void lstDesignerSelectedTables_DblClick();
    void txtConnectionTimeout_Change();
    void txtCommandTimeout_Change();

    // The design-time table string of the selected list (mTableString).
    const QString& tableString() const { return mTableString; }

signals:
    void ChangedChanged(bool changed);

private:
    void build();
    // Shows a box over the page; false when the host deleted the page under it, after which the
    // caller touches nothing of the page.
    bool tell(const QString& prompt, int style, const QString& title);
    // A text box's background: the window colour while it takes input, the button face otherwise.
    static void setBackground(ui::TextBox* box, bool window);
    Status loadProperties(QObject* control);
    void checkBoxClick(ui::CheckBox* box, ui::TextBox* text);
    void textChange(ui::TextBox* text, ui::CheckBox* box);
    void timeoutChange(ui::TextBox* box);
    void clearLists();
    void moveChosen(ui::ListBox* source, ui::ListBox* target);
    void setMoveButtons();
    void cmdOK_Click();
    void cmdApply_Click();

    // Controls, named as the page documents them.
    QGroupBox* fraConnection = nullptr;
    QLabel* Image1 = nullptr;
    ui::CommandButton* cmdReset = nullptr;
    QLabel* lblPMWDataProvider[5] = {};
    ui::TextBox* txtDesignerDataConnection = nullptr;
    QWidget* picBuild = nullptr;
    ui::CommandButton* cmdBuildConnection = nullptr;
    ui::CheckBox* chkSchema = nullptr;
    ui::TextBox* txtSchema = nullptr;
    ui::CheckBox* chkCatalog = nullptr;
    ui::TextBox* txtCatalog = nullptr;
    QLabel* lblTableQual = nullptr;
    ui::ComboBox* cmbTableQual = nullptr;
    QLabel* lblPMWCommandType = nullptr;
    ui::ComboBox* cmbDesignerCommandType = nullptr;
    ui::TextBox* txtConnectionTimeout = nullptr;
    ui::TextBox* txtCommandTimeout = nullptr;
    QLabel* Label1 = nullptr;
    ui::ListBox* lstDesignerSelTables = nullptr;
    QLabel* lblPMWTable = nullptr;
    ui::ListBox* lstDesignerSelectedTables = nullptr;
    QWidget* picLeftRight = nullptr;
    ui::CommandButton* cmdTables[2] = {};
    // The frame's buttons.
    ui::CommandButton* cmdOK = nullptr;
    ui::CommandButton* cmdCancel = nullptr;
    ui::CommandButton* cmdApply = nullptr;

    // Page state.
    QString mTableString;
    bool mLoadingProperties = false;
    std::optional<dialogs::BuiltConnection> mBuilt;  // the builder's last string with its credentials
    bool mPasswordNoticeShown = false;
    bool changed_ = false;
    QList<QPointer<QObject>> selected_;
    component::LiveObjectToken token_;  // the library stays loaded while a host holds the page
};

}  // namespace tvl::propertypage
