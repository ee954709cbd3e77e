/*
 * A modal dialog that builds a connection string, either for an SQLite database file or for an
 * ODBC data source or driver. setConnectionString reads a starting string into ConnectionParts and
 * spreads it over the inputs. Each change to an input goes through Form_Change, which gathers the
 * inputs back into ConnectionParts (parts) and shows the string BuildConnectionString makes from
 * them in the locked box. Test and OK both go through prepare, which makes a file named with
 * New... and refuses a missing SQLite file. OK keeps the result in built_ before accepting, so
 * ConnectionString, UserName and Password give the built values only after OK.
 */
#include "control/connectionbuilder/frmConnectionBuilder.h"

#include "platform/data/Connection.h"
#include "platform/data/DataErrors.h"
#include "platform/data/odbc/OdbcSources.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/PlacedControl.h"
#include "platform/ui/TextBox.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

namespace tvl::dialogs {
namespace {

// Design size of the dialog, in twips.
constexpr int kWidth = 7440;
constexpr int kHeight = 7530;

using ui::makePlacedControl;

// Places a left-aligned, vertically centred caption 255 twips high, with index -1, as every
// control here that is not one of a pair.
QLabel* label(QWidget* parent, const char* name, const QString& caption, int left, int top, int width)
{
    auto* l = makePlacedControl<QLabel>(parent, name, -1, left, top, width, 255, caption);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

// Puts text into a pick-only combo, adding it first when the driver manager does not list it
// (a string made elsewhere keeps its name; connecting with it then tells whether it exists).
void choose(ui::ComboBox* combo, const QString& text)
{
    // An empty text clears the selection instead of adding an empty entry to the list.
    if (text.isEmpty()) {
        (void)combo->setListIndex(-1);
        return;
    }
    // MatchFixedString compares without regard to case, so "mydsn" finds a listed "MyDsn" and no
    // second entry is added.
    int i = combo->findText(text, Qt::MatchFixedString);
    if (i < 0) {
        combo->AddItem(text);
        // NewIndex is the position the item just added took, which can differ from the last row if
        // the list is sorted.
        i = combo->NewIndex();
    }
    (void)combo->setListIndex(i);
}

const char* kSettingsHeader[] = {"Name", "Value"};

}  // namespace

// Lays out every control at twips positions and groups each option pair. It then wires the
// handlers, fills both combos from the driver manager and finally starts from an empty string.
frmConnectionBuilder::frmConnectionBuilder(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmConnectionBuilder"));
    setWindowTitle(QStringLiteral("Build Connection String"));
    // The twips design size is turned into pixels for this widget's screen, and the dialog cannot
    // be resized.
    setFixedSize(ui::twipsToPixelsX(kWidth, this), ui::twipsToPixelsY(kHeight, this));

    // Both kind buttons share the name "optKind" with indices 0 and 1; the index is what their
    // Click handler receives.
    optKind_[0] = makePlacedControl<ui::OptionButton>(this, "optKind", 0, 180, 120, 3300, 300,
                                                      QStringLiteral("&SQLite database file"));
    optKind_[1] = makePlacedControl<ui::OptionButton>(this, "optKind", 1, 3720, 120, 3300, 300,
                                                      QStringLiteral("O&DBC data source"));

    fraSqlite_ = makePlacedControl<QGroupBox>(this, "fraSqlite", -1, 120, 480, 7200, 840, QStringLiteral(" SQLite "));
    label(fraSqlite_, "lblFile", QStringLiteral("Database file:"), 120, 390, 1320);
    txtFile_ = makePlacedControl<ui::TextBox>(fraSqlite_, "txtFile", -1, 1440, 360, 3660, 315);
    cmdOpenFile_ = makePlacedControl<ui::CommandButton>(fraSqlite_, "cmdOpenFile", -1, 5190, 345, 930, 345,
                                                        QStringLiteral("&Open..."));
    cmdNewFile_ = makePlacedControl<ui::CommandButton>(fraSqlite_, "cmdNewFile", -1, 6180, 345, 900, 345,
                                                       QStringLiteral("&New..."));

    fraOdbc_ = makePlacedControl<QGroupBox>(this, "fraOdbc", -1, 120, 1410, 7200, 2160, QStringLiteral(" ODBC "));
    optOdbcSource_[0] = makePlacedControl<ui::OptionButton>(fraOdbc_, "optOdbcSource", 0, 120, 360, 1560, 300,
                                                            QStringLiteral("D&ata source:"));
    cmbDsn_ = makePlacedControl<ui::ComboBox>(fraOdbc_, "cmbDsn", -1, 1680, 345, 5400, 330);
    optOdbcSource_[1] = makePlacedControl<ui::OptionButton>(fraOdbc_, "optOdbcSource", 1, 120, 780, 1560, 300,
                                                            QStringLiteral("D&river:"));
    cmbDriver_ = makePlacedControl<ui::ComboBox>(fraOdbc_, "cmbDriver", -1, 1680, 765, 5400, 330);
    label(fraOdbc_, "lblServer", QStringLiteral("Server:"), 120, 1230, 1320);
    txtServer_ = makePlacedControl<ui::TextBox>(fraOdbc_, "txtServer", -1, 1680, 1200, 2100, 315);
    label(fraOdbc_, "lblDatabase", QStringLiteral("Database:"), 3900, 1230, 1080);
    txtDatabase_ = makePlacedControl<ui::TextBox>(fraOdbc_, "txtDatabase", -1, 4980, 1200, 2100, 315);
    label(fraOdbc_, "lblUser", QStringLiteral("User name:"), 120, 1650, 1320);
    txtUser_ = makePlacedControl<ui::TextBox>(fraOdbc_, "txtUser", -1, 1680, 1620, 2100, 315);
    label(fraOdbc_, "lblPassword", QStringLiteral("Password:"), 3900, 1650, 1080);
    txtPassword_ = makePlacedControl<ui::TextBox>(fraOdbc_, "txtPassword", -1, 4980, 1620, 2100, 315);
    txtPassword_->setEchoMode(QLineEdit::Password);
    txtPassword_->setToolTip(QStringLiteral("Used to test the connection; never written into the connection string"));
    // Locked combos only take listed entries, which is why choose adds a name the driver manager
    // does not list.
    for (ui::ComboBox* c : {cmbDsn_, cmbDriver_}) c->setLocked(true);

    label(this, "lblSettings", QStringLiteral("Other settings:"), 120, 3660, 3000);
    // The grid starts with one row and two columns, Name and Value; showParts resizes it.
    dgrSettings_ = makePlacedControl<QTableWidget>(this, "dgrSettings", -1, 120, 3930, 7200, 1290, 1, 2);
    dgrSettings_->setHorizontalHeaderLabels(
        {QString::fromLatin1(kSettingsHeader[0]), QString::fromLatin1(kSettingsHeader[1])});
    dgrSettings_->verticalHeader()->hide();
    dgrSettings_->horizontalHeader()->setStretchLastSection(true);
    dgrSettings_->setColumnWidth(0, ui::twipsToPixelsX(2400, this));
    dgrSettings_->verticalHeader()->setDefaultSectionSize(ui::twipsToPixelsY(300, this));

    label(this, "lblConnectionString", QStringLiteral("Connection string:"), 120, 5310, 3000);
    txtConnectionString_ = makePlacedControl<ui::TextBox>(this, "txtConnectionString", -1, 120, 5580, 7200, 315);
    // Locked: the string is only shown, and it is always rebuilt from the other inputs.
    txtConnectionString_->setLocked(true);

    cmdTest_ = makePlacedControl<ui::CommandButton>(this, "cmdTest", -1, 120, 6060, 1140, 375, QStringLiteral("&Test"));
    cmdOK_ = makePlacedControl<ui::CommandButton>(this, "cmdOK", -1, 4980, 6060, 1110, 375, QStringLiteral("OK"));
    cmdCancel_ =
        makePlacedControl<ui::CommandButton>(this, "cmdCancel", -1, 6210, 6060, 1110, 375, QStringLiteral("Cancel"));
    // Enter in any input presses OK.
    cmdOK_->setDefault(true);
    lblOutcome_ = makePlacedControl<QLabel>(this, "lblOutcome", -1, 120, 6540, 7200, 900);
    lblOutcome_->setWordWrap(true);
    lblOutcome_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Lets the user select and copy an error text.
    lblOutcome_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // Each pair chooses one of two. Left to themselves, the option buttons of one window also
    // count the pair inside the ODBC frame, so a click on the kind already chosen would clear it.
    for (ui::OptionButton* const* pair : {optKind_, optOdbcSource_}) {
        // A QButtonGroup is exclusive by default, so each pair behaves as a radio pair on its own,
        // apart from the other pair.
        auto* group = new QButtonGroup(this);
        group->addButton(pair[0]);
        group->addButton(pair[1]);
    }

    // Handlers.
    for (int i = 0; i < 2; ++i) {
        // i is captured by value, so each handler is told which button of its pair was clicked.
        connect(optKind_[i], &ui::OptionButton::Click, this, [this, i] { optKind_Click(i); });
        connect(optOdbcSource_[i], &ui::OptionButton::Click, this, [this, i] { optOdbcSource_Click(i); });
    }
    connect(cmdOpenFile_, &ui::CommandButton::Click, this, &frmConnectionBuilder::cmdOpenFile_Click);
    connect(cmdNewFile_, &ui::CommandButton::Click, this, &frmConnectionBuilder::cmdNewFile_Click);
    connect(cmdTest_, &ui::CommandButton::Click, this, &frmConnectionBuilder::cmdTest_Click);
    connect(cmdOK_, &ui::CommandButton::Click, this, &frmConnectionBuilder::cmdOK_Click);
    // Cancel leaves built_ empty, so ConnectionString still gives the starting string.
    connect(cmdCancel_, &ui::CommandButton::Click, this, &QDialog::reject);
    for (ui::TextBox* t : {txtFile_, txtServer_, txtDatabase_, txtUser_, txtPassword_})
        connect(t, &ui::TextBox::Change, this, &frmConnectionBuilder::Form_Change);
    for (ui::ComboBox* c : {cmbDsn_, cmbDriver_})
        connect(c, &ui::ComboBox::Click, this, &frmConnectionBuilder::Form_Change);
    // Items set by showParts also fire itemChanged; loading_ makes Form_Change ignore those.
    connect(dgrSettings_, &QTableWidget::itemChanged, this, &frmConnectionBuilder::Form_Change);

    // The choices the driver manager offers.
    for (const odbc::OdbcDataSource& s : odbc::DataSources()) {
        cmbDsn_->AddItem(s.name);
        // The DSN's driver shows as the entry's tool tip.
        cmbDsn_->QComboBox::setItemData(cmbDsn_->NewIndex(), s.driver, Qt::ToolTipRole);
    }
    for (const QString& d : odbc::Drivers()) cmbDriver_->AddItem(d);

    // Starts from default parts, so the dialog is usable before a caller gives it a string.
    setConnectionString(QString());
}

// Forgets any earlier build and any pending new file. ConnectionString therefore gives initial
// until OK is pressed again. An unreadable string is kept as initial but shown as empty inputs,
// with the reason in red.
void frmConnectionBuilder::setConnectionString(const QString& initial)
{
    initial_ = initial;
    built_.reset();
    newFile_.clear();
    Result<ConnectionParts> read = ReadConnectionParts(initial);
    showParts(read ? read.value() : ConnectionParts());
    if (!read)
        showOutcome(QStringLiteral("The current connection string could not be read (%1); the builder starts empty.")
                        .arg(read.status().description()),
                    true);
    else
        showOutcome(QString(), false);
}

// Before OK, or after Cancel, this gives back the starting string unchanged.
QString frmConnectionBuilder::ConnectionString() const { return built_ ? built_->ConnectionString : initial_; }

// Empty until OK; OK also leaves it empty for an SQLite file.
QString frmConnectionBuilder::UserName() const { return built_ ? built_->UserName : QString(); }

QString frmConnectionBuilder::Password() const { return built_ ? built_->Password : QString(); }

void frmConnectionBuilder::showParts(const ConnectionParts& p)
{
    // loading_ keeps Form_Change from rebuilding after each single input is filled; the string is
    // built once, at the end.
    loading_ = true;
    txtFile_->setText(p.kind == ConnectionKind::Sqlite ? p.file : QString());
    choose(cmbDsn_, p.dsn);
    choose(cmbDriver_, p.driver);
    txtServer_->setText(p.server);
    txtDatabase_->setText(p.database);
    txtUser_->setText(p.user);
    txtPassword_->setText(p.password);
    dgrSettings_->setRowCount(0);
    // Clearing to zero rows first drops the old items. Two extra settings, for example, give three
    // rows, the last one empty.
    dgrSettings_->setRowCount(int(p.extra.size()) + 1);  // one empty row to type into
    for (int r = 0; r < int(p.extra.size()); ++r) {
        dgrSettings_->setItem(r, 0, new QTableWidgetItem(p.extra[size_t(r)].key));
        dgrSettings_->setItem(r, 1, new QTableWidgetItem(p.extra[size_t(r)].value));
    }
    // Chosen while loading_ still holds, so any Form_Change it causes returns early; only the
    // kind's choice below builds the string.
    optOdbcSource_[p.kind == ConnectionKind::OdbcDriver ? 1 : 0]->setValue(true);
    loading_ = false;
    optKind_[p.kind == ConnectionKind::Sqlite ? 0 : 1]->setValue(true);  // enables its frame and builds
}

ConnectionParts frmConnectionBuilder::parts() const
{
    ConnectionParts p;
    // The ODBC kind is split by the second pair: Driver when its second button is on, otherwise
    // data source.
    if (optKind_[0]->Value())
        p.kind = ConnectionKind::Sqlite;
    else
        p.kind = optOdbcSource_[1]->Value() ? ConnectionKind::OdbcDriver : ConnectionKind::OdbcDsn;
    // Every input is carried whatever the kind.
    p.file = txtFile_->Text();
    p.dsn = cmbDsn_->Text();
    p.driver = cmbDriver_->Text();
    p.server = txtServer_->Text();
    p.database = txtDatabase_->Text();
    p.user = txtUser_->Text();
    p.password = txtPassword_->Text();
    // Each row is taken, the trailing empty one included; a cell without an item reads as an empty
    // text.
    for (int r = 0; r < dgrSettings_->rowCount(); ++r) {
        const QTableWidgetItem* key = dgrSettings_->item(r, 0);
        const QTableWidgetItem* value = dgrSettings_->item(r, 1);
        p.extra.push_back({key ? key->text() : QString(), value ? value->text() : QString()});
    }
    return p;
}

void frmConnectionBuilder::optKind_Click(int Index)
{
    // Only the chosen kind's frame takes input; the other's values stay in place.
    fraSqlite_->setEnabled(Index == 0);
    fraOdbc_->setEnabled(Index == 1);
    Form_Change();
}

void frmConnectionBuilder::optOdbcSource_Click(int Index)
{
    // Only the combo of the chosen ODBC source can be picked from.
    cmbDsn_->setEnabled(Index == 0);
    cmbDriver_->setEnabled(Index == 1);
    Form_Change();
}

void frmConnectionBuilder::Form_Change()
{
    // Ignores changes made while showParts fills the inputs.
    if (loading_) return;
    // The settings grid keeps one empty row at its end to type a new setting into.
    const int last = dgrSettings_->rowCount() - 1;
    auto filled = [this](int r, int c) {
        return dgrSettings_->item(r, c) && !dgrSettings_->item(r, c)->text().isEmpty();
    };
    // Keeps one empty row at the end. With three rows, typing into row 2 makes four. Adding rows
    // creates no items, so this does not fire itemChanged again.
    if (last < 0 || filled(last, 0) || filled(last, 1)) dgrSettings_->setRowCount(last + 2);
    build();
    // A Test's outcome belongs to the inputs it tested.
    showOutcome(QString(), false);
}

void frmConnectionBuilder::build()
{
    // On a build failure the box empties and shows the reason as grey placeholder text.
    const Result<QString> text = BuildConnectionString(parts());
    txtConnectionString_->setText(text ? text.value() : QString());
    // Shows a long string from its start, not from where the last edit left the cursor.
    txtConnectionString_->setCursorPosition(0);
    txtConnectionString_->setPlaceholderText(text ? QString() : text.status().description());
}

void frmConnectionBuilder::cmdOpenFile_Click()
{
    // An opened file must already exist, so no new file is pending any more.
    ui::CommonDialog dialog;
    dialog.DialogTitle = QStringLiteral("Open Database File");
    dialog.Filter = QStringLiteral("SQLite databases|*.db;*.sqlite;*.sqlite3;*.db3|All files|*");
    dialog.Flags = ui::cdlOFNFileMustExist | ui::cdlOFNHideReadOnly;
    dialog.FileName = txtFile_->Text();
    if (dialog.ShowOpen(this) != ui::DialogOutcome::Chosen) return;
    newFile_.clear();
    txtFile_->setText(dialog.FileName);
    showOutcome(QString(), false);
}

void frmConnectionBuilder::cmdNewFile_Click()
{
    ui::CommonDialog dialog;
    dialog.DialogTitle = QStringLiteral("New Database File");
    dialog.Filter = QStringLiteral("SQLite databases|*.db;*.sqlite;*.sqlite3;*.db3|All files|*");
    dialog.DefaultExt = QStringLiteral("db");
    // There is no overwrite question because an existing file is never replaced; prepare makes
    // only a file that did not exist.
    dialog.Flags = ui::cdlOFNHideReadOnly;  // no overwrite question: an existing file is never replaced
    dialog.FileName = txtFile_->Text();
    if (dialog.ShowSave(this) != ui::DialogOutcome::Chosen) return;
    const bool exists = QFileInfo::exists(dialog.FileName);
    // newFile_ is set only for a file that is not there yet; prepare makes it later.
    newFile_ = exists ? QString() : dialog.FileName;
    txtFile_->setText(dialog.FileName);
    showOutcome(exists ? QStringLiteral("The file exists already: it is used as it is, not replaced.")
                       : QStringLiteral("The new database file is made when you press Test or OK."),
                false);
}

// Gives the string Test and OK use. An ODBC string is returned unchecked. For SQLite, a file still
// named as New... gave it is made now, and newFile_ is cleared so a second Test does not make it
// again. A file typed or changed by hand must already exist.
Result<QString> frmConnectionBuilder::prepare()
{
    const ConnectionParts p = parts();
    Result<QString> text = BuildConnectionString(p);
    if (!text || p.kind != ConnectionKind::Sqlite) return text;
    if (!newFile_.isEmpty() && p.file == newFile_) {
        if (Status st = CreateSqliteFile(p.file); st.failed())
            return Status(st.number(), st.source(),
                          QStringLiteral("The new database file could not be made: %1").arg(st.description()));
        newFile_.clear();
    } else if (!QFileInfo::exists(p.file)) {
        return errors::argumentsWrongType(
            QStringLiteral("Connection String"),
            QStringLiteral("The database file does not exist: choose one with Open... or name a new one "
                           "with New..."));
    }
    return text;
}

void frmConnectionBuilder::cmdTest_Click()
{
    const Result<QString> text = prepare();
    if (!text) {
        showOutcome(text.status().description(), true);
        return;
    }
    const ConnectionParts p = parts();
    // Shows the hourglass while the connection is opened, which can take up to the timeout.
    ui::HourglassGuard busy;
    ConnectionPtr connection = Connection::create();
    connection->SetConnectionTimeout(timeout_);
    // An ODBC string holds no password, so the user name and password go separately; an SQLite
    // file is opened by the string alone.
    const Status opened = p.kind == ConnectionKind::Sqlite ? connection->Open(text.value())
                                                           : connection->Open(text.value(), p.user, p.password);
    if (opened.failed()) {
        showOutcome(QStringLiteral("The connection failed: %1 (error %2, %3)")
                        .arg(opened.description())
                        .arg(opened.number())
                        .arg(opened.source()),
                    true);
        return;
    }
    (void)connection->Close();  // only the opening was tested
    showOutcome(QStringLiteral("The connection succeeded."), false);
}

void frmConnectionBuilder::cmdOK_Click()
{
    const Result<QString> text = prepare();
    if (!text) {
        showOutcome(text.status().description(), true);
        return;
    }
    const ConnectionParts p = parts();
    const bool odbc = p.kind != ConnectionKind::Sqlite;
    // User and password are kept only for ODBC; an SQLite result carries neither.
    built_ = BuiltConnection{text.value(), odbc ? p.user : QString(), odbc ? p.password : QString()};
    accept();
}

void frmConnectionBuilder::showOutcome(const QString& text, bool failed)
{
    lblOutcome_->setText(text);
    lblOutcome_->setToolTip(text);
    // A failure shows in red; otherwise the default colour is restored.
    lblOutcome_->setStyleSheet(failed ? QStringLiteral("color: #b00020;") : QString());
}

}  // namespace tvl::dialogs
