#pragma once
// The connection-string builder dialog (caption "Build Connection String"). The user chooses a
// SQLite database file (open an existing one or name a new one) or an ODBC data source: a data
// source name or a driver registered with the driver manager, with server, database, user and
// password, and further name/value settings. Test opens the connection through the data layer
// and shows the outcome in the dialog until an input changes; OK gives the string (built()),
// Cancel nothing.
//
// The dialog only reads its controls and writes texts; the string is built and read by
// platform/data/ConnectionParts. A new SQLite file is made only when Test or OK is pressed, so
// Cancel leaves the disk as it was; an existing file is never replaced.
//
// Hosts that reach the library by name only may create it through the class factory
// ("frmConnectionBuilder"), set ConnectionString, call exec() and read ConnectionString,
// UserName and Password after an accepted exec().
#include "control/connectionbuilder/ConnectionBuilder.h"
#include "platform/component/LiveObjects.h"
#include "platform/data/ConnectionParts.h"

#include <QDialog>
#include <optional>

class QGroupBox;
class QLabel;
class QTableWidget;

namespace tvl::ui {
class ComboBox;
class CommandButton;
class OptionButton;
class TextBox;
}  // namespace tvl::ui

namespace tvl::dialogs {

class frmConnectionBuilder : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString ConnectionString READ ConnectionString WRITE setConnectionString)
    Q_PROPERTY(QString UserName READ UserName)
    Q_PROPERTY(QString Password READ Password)
    Q_PROPERTY(qint32 ConnectionTimeout READ ConnectionTimeout WRITE setConnectionTimeout)

public:
    explicit frmConnectionBuilder(QWidget* parent = nullptr);

    // Loads the controls from a string (its password goes into the Password box). A string the
    // builder cannot read leaves the controls empty and says so in the dialog.
    void setConnectionString(const QString& initial);
    // Before OK: the initial string; after OK: the built one.
    QString ConnectionString() const;
    QString UserName() const;
    QString Password() const;
    // Seconds Test waits for the database; 0: the data layer's default.
    qint32 ConnectionTimeout() const { return timeout_; }
    void setConnectionTimeout(qint32 seconds) { timeout_ = seconds; }

    // The result of an accepted dialog; nothing before OK.
    std::optional<BuiltConnection> built() const { return built_; }
    // The parts as the controls show them now.
    ConnectionParts parts() const;

    // Handlers.
    void optKind_Click(int Index);
    void optOdbcSource_Click(int Index);
    void cmdOpenFile_Click();
    void cmdNewFile_Click();
    void cmdTest_Click();
    void cmdOK_Click();
    void Form_Change();  // any edit: the shown string follows

private:
    void build();
    void showParts(const ConnectionParts& parts);
    void showOutcome(const QString& text, bool failed);
    // The string of the controls, the new SQLite file made first when one was asked for.
    Result<QString> prepare();

    ui::OptionButton* optKind_[2] = {};
    QGroupBox* fraSqlite_ = nullptr;
    ui::TextBox* txtFile_ = nullptr;
    ui::CommandButton* cmdOpenFile_ = nullptr;
    ui::CommandButton* cmdNewFile_ = nullptr;
    QGroupBox* fraOdbc_ = nullptr;
    ui::OptionButton* optOdbcSource_[2] = {};
    ui::ComboBox* cmbDsn_ = nullptr;
    ui::ComboBox* cmbDriver_ = nullptr;
    ui::TextBox* txtServer_ = nullptr;
    ui::TextBox* txtDatabase_ = nullptr;
    ui::TextBox* txtUser_ = nullptr;
    ui::TextBox* txtPassword_ = nullptr;
    QTableWidget* dgrSettings_ = nullptr;
    ui::TextBox* txtConnectionString_ = nullptr;
    QLabel* lblOutcome_ = nullptr;
    ui::CommandButton* cmdTest_ = nullptr;
    ui::CommandButton* cmdOK_ = nullptr;
    ui::CommandButton* cmdCancel_ = nullptr;

    QString initial_;
    QString newFile_;  // the file named with New..., made at Test or OK when still missing
    qint32 timeout_ = 0;
    bool loading_ = false;
    std::optional<BuiltConnection> built_;
    component::LiveObjectToken token_;  // the library stays loaded while a host holds the dialog
};

}  // namespace tvl::dialogs
