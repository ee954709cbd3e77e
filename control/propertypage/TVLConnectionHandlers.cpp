// The page's control handlers. A value the page's own code puts into a control runs that
// control's reaction, as a user's edit would; only mLoadingProperties holds back the two check
// boxes and the connection string box while the control's values are loaded.
#include "control/propertypage/TVLConnection.h"

#include "core/DesignConnection.h"
#include "core/DesignerGlobalDeclarations.h"
#include "core/SharedConnection.h"
#include "platform/data/DataErrors.h"
#include "platform/data/DataTypes.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TextBox.h"

namespace tvl::propertypage {
namespace {

const QString kControlTitle = QStringLiteral("TVLConnection Control");

QString text(const RecordsetPtr& rs, const char* field)
{
    return rs->Value(QString::fromLatin1(field)).toString();  // Null reads as ""
}

}  // namespace

// Both lists empty: the available list waits for the next listing and nothing can move.
void TVLConnection::clearLists()
{
    lstDesignerSelTables->Clear();
    lstDesignerSelTables->setEnabled(false);
    lstDesignerSelectedTables->Clear();
    // mTableString follows the chosen list, so it empties with it.
    mTableString.clear();
    // Refreshes the move buttons from the emptied lists.
    setMoveButtons();
}

// ---- Connection string, Build and Reset ----

void TVLConnection::txtDesignerDataConnection_Change()
{
    // While the control's values load, setting the box's text must not wipe the schema, catalog
    // and lists loaded with it.
    if (mLoadingProperties) return;
    const bool empty = txtDesignerDataConnection->Text().isEmpty();
    // Any change to the connection string resets everything read against the old one. The check
    // boxes are unticked, the qualifier goes back to its first entry, and the filters, lists and
    // command type are emptied.
    chkSchema->setValue(ui::vbUnchecked);
    chkCatalog->setValue(ui::vbUnchecked);
    chkSchema->setEnabled(!empty);
    chkCatalog->setEnabled(!empty);
    (void)cmbTableQual->setText(QualifierText(0));  // "Schema and Catalog"
    cmbTableQual->setEnabled(!empty);
    cmbDesignerCommandType->setEnabled(!empty);
    txtSchema->setText(QString());
    txtCatalog->setText(QString());
    clearLists();
    (void)cmbDesignerCommandType->setText(QString());
    setChanged(true);
}

void TVLConnection::cmdBuildConnection_Click()
{
    for (ui::CommandButton* b : cmdTables) b->setEnabled(false);
    for (ui::CheckBox* c : {chkSchema, chkCatalog}) {
        c->setValue(ui::vbUnchecked);
        c->setEnabled(false);
    }
    clearLists();
    (void)cmbDesignerCommandType->setText(QString());
    // The host may delete the page while the builder is open: the builder then answers nothing,
    // and the page is not touched again.
    const QPointer<TVLConnection> self(this);
    std::optional<dialogs::BuiltConnection> built =
        dialogs::PromptConnectionString(txtDesignerDataConnection->Text(), this);
    // On a cancel the box keeps its text, but the lists, check boxes and command type stay
    // cleared.
    if (!self || !built) return;  // cancelled: the box keeps its text
    // mBuilt keeps the builder's credentials. The command-type change uses them only while the box
    // still holds exactly this string.
    mBuilt = built;
    // When this changes the box's text, its reaction resets the rest of the page and marks it
    // changed.
    txtDesignerDataConnection->setText(built->ConnectionString);
    txtDesignerDataConnection->setCursorPosition(0);
}

void TVLConnection::cmdReset_Click()
{
    if (ui::MsgBox(QStringLiteral("Are you sure you want to reset the Connection Properties?"),
                   ui::vbQuestion + ui::vbYesNo, QStringLiteral("Reset Connection Properties"), this) != ui::vbYes)
        return;
    // Reset reuses the connection box's own reaction without touching its text: the string stays,
    // and everything read against it goes.
    txtDesignerDataConnection_Change();
}

// ---- Schema and catalog ----

void TVLConnection::checkBoxClick(ui::CheckBox* box, ui::TextBox* text)
{
    if (mLoadingProperties) return;
    const bool ticked = box->Value() != ui::vbUnchecked;
    // A ticked box needs its filter text before a connect. The command type stays disabled until
    // textChange sees text in that filter.
    cmbDesignerCommandType->setEnabled(!ticked);
    (void)cmbDesignerCommandType->setText(QString());
    clearLists();
    text->setEnabled(ticked);
    setBackground(text, ticked);
    // Unticking empties the filter, and that runs the text box's reaction, textChange.
    if (ticked)
        text->setFocus();
    else
        text->setText(QString());
    setChanged(true);
}

void TVLConnection::chkSchema_Click() { checkBoxClick(chkSchema, txtSchema); }
void TVLConnection::chkCatalog_Click() { checkBoxClick(chkCatalog, txtCatalog); }

void TVLConnection::textChange(ui::TextBox* text, ui::CheckBox* box)
{
    // Text in a filter enables the command type; an empty filter disables it only while its box is
    // ticked. Example: tick Schema (off), type "dbo" (on), delete it (off again).
    if (!text->Text().isEmpty())
        cmbDesignerCommandType->setEnabled(true);
    else if (box->Value() != ui::vbUnchecked)
        cmbDesignerCommandType->setEnabled(false);
    setChanged(true);
}

void TVLConnection::txtSchema_Change() { textChange(txtSchema, chkSchema); }
void TVLConnection::txtCatalog_Change() { textChange(txtCatalog, chkCatalog); }

// ---- Qualifier and command type ----

void TVLConnection::cmbTableQual_Click()
{
    (void)cmbDesignerCommandType->setText(QString());
    // The qualifier shapes every listed entry, so the lists are cleared; choosing a command type
    // again lists them anew.
    clearLists();
    setChanged(true);
}

void TVLConnection::cmbDesignerCommandType_Click() { cmbDesignerCommandType_Change(); }

void TVLConnection::cmbDesignerCommandType_Change()
{
    // An empty command type is how the page's own code clears the choice, and it must not connect.
    if (cmbDesignerCommandType->Text().isEmpty()) return;
    clearLists();
    // The filters and qualifier stay locked after a successful connect. They unlock here only when
    // the connect fails.
    for (QWidget* w : std::initializer_list<QWidget*>{txtSchema, chkSchema, txtCatalog, chkCatalog, cmbTableQual})
        w->setEnabled(false);
    // The filters are handed over through the shared declarations, not as arguments of the
    // connect.
    DesignerGlobalDeclarations& g = G();
    g.gTableSchema = txtSchema->Text();
    g.gTableCatalog = txtCatalog->Text();

    // Credentials given in the builder go with the string it built, in memory only.
    const QString connection = txtDesignerDataConnection->Text();
    // Builder credentials go only with the exact string the builder returned; an edited string
    // connects without them.
    const bool built = mBuilt && mBuilt->ConnectionString == connection;
    ConnectionErrors errors;
    {
        ui::HourglassGuard busy;
        // A timeout text that TimeoutSeconds refuses is passed as 0.
        errors = MakeDBConnection(connection, TimeoutSeconds(txtConnectionTimeout->Text()).value_or(0),
                                  TimeoutSeconds(txtCommandTimeout->Text()).value_or(0),
                                  built ? mBuilt->UserName : QString(), built ? mBuilt->Password : QString());
    }
    if (errors.Count() == 0) {
        setBackground(txtSchema, false);
        setBackground(txtCatalog, false);
        FillAvailableTables();
        setChanged(true);
        return;
    }
    // If the host deleted the page while the error box was open, nothing of the page is touched.
    if (!tell(ConnectionErrorsText(errors), ui::vbOKOnly, QString())) return;
    for (ui::TextBox* t : {txtSchema, txtCatalog}) {
        t->setEnabled(true);
        setBackground(t, true);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{cmbTableQual, chkCatalog, chkSchema}) w->setEnabled(true);
}

void TVLConnection::FillAvailableTables()
{
    // Each listing starts with an empty chosen list, so the table string never names a table from
    // an earlier listing.
    lstDesignerSelectedTables->Clear();
    mTableString.clear();
    const QString commandType = cmbDesignerCommandType->Text();
    lstDesignerSelTables->Clear();
    // A text IsCommandType refuses leaves the available list empty and disabled.
    if (!IsCommandType(commandType)) {
        lstDesignerSelTables->setEnabled(false);
        setMoveButtons();
        return;
    }
    lstDesignerSelTables->setEnabled(true);
    const QString qualifier = cmbTableQual->Text();
    RecordsetPtr rs = G().rsTablesSchema();
    QStringList entries;
    Status failed = rs->MoveFirst();
    // A rowset with no rows means the filters matched nothing, and this is reported as an error
    // rather than shown as an empty list.
    if (failed.isOk() && rs->EOF())
        failed = errors::noCurrentRecordAt(
            QStringLiteral("TVLConnection"),
            QStringLiteral("Either Table Schema name, Table Catalog name or both are incorrect"));
    // The first failing move ends the loop. Rows read before it are still listed, and the failure
    // is shown after the rowset is rewound.
    for (; failed.isOk() && !rs->EOF(); failed = rs->MoveNext()) {
        // Rows whose Table_Type does not suit the command type are skipped, and TableEntry may
        // refuse a row for the chosen qualifier.
        if (!ListsTableType(commandType, text(rs, "Table_Type"))) continue;
        if (const std::optional<QString> entry =
                TableEntry(qualifier, text(rs, "TABLE_CATALOG"), text(rs, "TABLE_SCHEMA"), text(rs, "TABLE_NAME")))
            entries << *entry;
    }
    lstDesignerSelTables->AddItems(entries);
    setMoveButtons();
    (void)rs->MoveFirst();  // back to the first row for the next reader; an empty rowset has none
    if (failed.failed())
        ui::MsgBox(QStringLiteral("CommandType Error\r\n") + failed.description(), ui::vbCritical, kControlTitle, this);
}

// ---- Moving tables ----

void TVLConnection::setMoveButtons()
{
    // cmdTables[0] moves entries from the available list to the chosen one and cmdTables[1] moves
    // them back. Each button is enabled only while its source list has a choice.
    cmdTables[1]->setEnabled(lstDesignerSelectedTables->ListIndex() >= 0);
    cmdTables[0]->setEnabled(lstDesignerSelTables->ListIndex() >= 0);
}

void TVLConnection::moveChosen(ui::ListBox* source, ui::ListBox* target)
{
    const int chosen = source->ListIndex();
    if (chosen < 0) return;
    target->AddItem(source->List(chosen));
    Status st = source->RemoveItem(chosen);
    // The list may have moved its choice to the next entry by itself: choosing it again from
    // nothing runs the list's Click, as a fresh choice does.
    if (st.isOk()) st = source->setListIndex(-1);
    // Example: removing entry 2 of 5 leaves 4 entries, so the choice goes to the new entry 2.
    // Removing entry 4, the last, leaves no choice.
    if (st.isOk() && chosen < source->ListCount()) st = source->setListIndex(chosen);
    QStringList selected;
    // The table string is rebuilt from the whole chosen list, in list order, after every move.
    for (int i = 0; i < lstDesignerSelectedTables->ListCount(); ++i) selected << lstDesignerSelectedTables->List(i);
    mTableString = BuildTableString(selected);
    setMoveButtons();
    setChanged(true);
    // A refusal from the source list is shown only after the string, buttons and Changed are
    // already updated.
    if (st.failed()) ui::MsgBox(st.description(), ui::vbCritical, QStringLiteral("Error adding Tables"), this);
}

void TVLConnection::cmdTables_Click(int Index)
{
    // Index 0 moves from the available list to the chosen one; index 1 moves back.
    ui::ListBox* source = Index == 0 ? lstDesignerSelTables : lstDesignerSelectedTables;
    source->setToolTip(QString());
    moveChosen(source, Index == 0 ? lstDesignerSelectedTables : lstDesignerSelTables);
}

void TVLConnection::lstDesignerSelTables_Click()
{
    setMoveButtons();
    // The tooltip shows the chosen entry's full text, which can be wider than the list.
    lstDesignerSelTables->setToolTip(lstDesignerSelTables->Text());
}

void TVLConnection::lstDesignerSelectedTables_Click()
{
    setMoveButtons();
    lstDesignerSelectedTables->setToolTip(lstDesignerSelectedTables->Text());
}

void TVLConnection::lstDesignerSelTables_DblClick() { moveChosen(lstDesignerSelTables, lstDesignerSelectedTables); }
void TVLConnection::lstDesignerSelectedTables_DblClick()
{
    moveChosen(lstDesignerSelectedTables, lstDesignerSelTables);
}

// ---- Timeouts ----

void TVLConnection::timeoutChange(ui::TextBox* box)
{
    // Text that TimeoutSeconds accepts marks the page changed. Any other text gets a box and is
    // replaced by 60, and setting that text runs this handler again.
    if (TimeoutSeconds(box->Text())) {
        setChanged(true);
        return;
    }
    if (!tell(QStringLiteral("Must be a number greater or equal to 0"), ui::vbCritical, kControlTitle)) return;
    box->setText(QStringLiteral("60"));
}

void TVLConnection::txtConnectionTimeout_Change() { timeoutChange(txtConnectionTimeout); }
void TVLConnection::txtCommandTimeout_Change() { timeoutChange(txtCommandTimeout); }

}  // namespace tvl::propertypage
