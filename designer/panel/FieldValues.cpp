#include "designer/panel/FieldValues.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/DesignerInstance.h"
#include "core/UIMessage.h"
#include "core/widgets/DesignerStatus.h"
#include "designer/panel/PanelStrings.h"
#include "designer/panel/rules/ValueSearchRules.h"
#include "designer/run/StatementWait.h"
#include "platform/data/DataErrors.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MessageBox.h"

#include <QGroupBox>

namespace tvl::panel {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kErrorTitle = QStringLiteral("Value Search Error");

Status openStatement(Recordset& rs, const QString& sql, const ConnectionPtr& connection, bool async)
{
    return rs.Open(sql, connection, adOpenForwardOnly, adLockReadOnly, async ? adCmdText | adAsyncExecute : adCmdText);
}

}  // namespace

FieldValues::FieldValues(window::DesignerUi& ui, Opener opener)
    : ui_(ui), opener_(opener ? std::move(opener) : Opener(openStatement))
{}

// The statement's recordset is released, not closed: a cancelled one may still be stopping.
FieldValues::~FieldValues() = default;

RecordsetPtr FieldValues::GetFieldValues(const QString& FieldName)
{
    DesignerGlobalDeclarations& g = G();
    const QString& field = FieldName;

    const Result<ValueSearchSource> source = ResolveValueSearchField(g, field);
    if (!source) {
        failed(source.status(), field);
        return nullptr;
    }
    const Result<QString> sql = ValueSearchStatement(source.value(), QuoteChars::of(g), g.gCriteriaValueSortAsc);
    if (!sql) {
        failed(sql.status(), field);
        return nullptr;
    }
    statement_ = sql.value();

    RecordsetPtr rs = Recordset::create();
    mValueRecordset = rs;
    if (g.gCriteriaValueMaxRecords > 0) rs->SetMaxRecords(g.gCriteriaValueMaxRecords);
    rs->SetCursorLocation(adUseClient);
    // Without a connection object an unopened one is made, whose open then fails with 3709.
    const ConnectionPtr connection = g.gConnection();
    // A provider that cannot run it asynchronously opens it while the window waits.
    bool async = true;
    if (const Status opened = run::OpenAsyncOrWaiting(opener_, *rs, statement_, connection, async); opened.failed()) {
        failed(opened, field);
        return nullptr;
    }

    if (async) {
        QWidget* form = ui_.fraValues->window();
        EnableDesignerUI(false, ui_.fraValues);
        ui_.fraProgress->setEnabled(true);  // a display, not a control
        // The field and operator lists stand outside the frames: a new choice there would leave
        // the values found standing for another field.
        ui_.lstSelectedFields->setEnabled(false);
        ui_.lstOperands->setEnabled(false);
        form->repaint();
        ui_.cmdFieldValues->hide();
        ui_.cmdStopValueSearch->setEnabled(true);
        (void)SetStatusText(UIMessageTitle(QStringLiteral("Values_Status"), QString::fromLatin1(kDesignerObjectName),
                                           QStringLiteral("Retrieving Values")));
        run::StatementWait wait(*form, ui_);
        wait_ = &wait;
        const ui::WaitOutcome outcome = wait.run(rs);
        wait_ = nullptr;
        // The window is gone, the designer is closing, or the stop button was pressed.
        if (outcome != ui::WaitOutcome::Done || mStopped) return nullptr;
        if (rs->State() == adStateClosed) {
            const Status error = connection->LastAsyncError();
            if (error.failed())
                failed(error, field);
            else
                cleanUp();
            return nullptr;
        }
    }

    rs->SetActiveConnection(nullptr);
    Result<RecordsetPtr> clone = rs->Clone();
    if (!clone) return nullptr;  // closed meanwhile: nothing, without a message
    (void)rs->Close();
    return clone.value();
}

void FieldValues::failed(const Status& error, const QString& field)
{
    const DesignerGlobalDeclarations& g = G();
    QWidget* parent = ui_.fraValues->window();
    switch (error.number()) {
    case data_errors::kNotAllowedClosed:
        return;  // closed meanwhile: nothing, without a message and without the clean-up
    case provider_errors::kErrorsInCommand:
        ui::MsgBox(LoadResString(kStrFieldValuesNotPossible + g.gLanguageOffset) + kCrLf +
                       LoadResString(kStrFieldValuesCalculated + g.gLanguageOffset),
                   ui::vbExclamation, QString(), parent);
        break;
    case data_errors::kNoCurrentRecord:
        ui::MsgBox(QStringLiteral("Field: '") + field + QStringLiteral("' doesn't exist in database"),
                   ui::vbExclamation, kErrorTitle, parent);
        break;
    case data_errors::kConnectionInvalid:
        ui::MsgBox(QStringLiteral("No connection available. Unable to perform this operation.") + kCrLf + kCrLf +
                       QStringLiteral("Please use the event 'SearchFieldValueCriteria' to provide criteria values in "
                                      "unbound mode."),
                   ui::vbExclamation, kErrorTitle, parent);
        break;
    default:
        ui::MsgBox(QStringLiteral("Unable to return criteria values"), ui::vbExclamation, kErrorTitle, parent);
        break;
    }
    cleanUp();
}

void FieldValues::cleanUp()
{
    run::ShowProgress(ui_, false);
    mStopped = true;
}

void FieldValues::CancelValuesSearch()
{
    run::ShowProgress(ui_, false);
    ui_.fraValues->window()->repaint();
    if (mValueRecordset) {
        // The wait ends when the provider has stopped the statement (or, one the driver does not
        // return from, a few seconds later: StatementWait); a finished search is left.
        (void)mValueRecordset->Cancel();
        if (mValueRecordset->State() == adStateOpen) (void)mValueRecordset->Close();
    }
    if (wait_) wait_->stopAsked();
    mStopped = true;
}

void FieldValues::abandon()
{
    mStopped = true;
    if (mValueRecordset) (void)mValueRecordset->Cancel();
    if (wait_) wait_->end();
}

}  // namespace tvl::panel
