#include "designer/panel/ValueSearch.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/DesignerInstance.h"
#include "core/UIMessage.h"
#include "core/clsField.h"
#include "core/bridge/clsBridge.h"
#include "core/widgets/DesignerStatus.h"
#include "designer/panel/CriterionEntry.h"
#include "designer/panel/PanelStrings.h"
#include "designer/panel/QueryPanel.h"
#include "designer/panel/rules/CriterionCondition.h"
#include "designer/panel/rules/PanelOperators.h"
#include "designer/panel/rules/ValueSearchRules.h"
#include "designer/run/ActiveWork.h"
#include "designer/run/StatementWait.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/WindowLock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QPointer>
#include <QSet>

namespace tvl::panel {

namespace {

// Milliseconds of filling between two looks at the pending events (the stop button), and the rows
// added between two looks at the clock.
constexpr int kFillSliceMs = 20;
constexpr int kRowsPerLook = 256;

const QString kForm = QString::fromLatin1(kDesignerObjectName);

void setStatus(const char* key, const char* english)
{
    (void)SetStatusText(UIMessageTitle(QString::fromLatin1(key), kForm, QString::fromLatin1(english)));
}

bool ownEnabled(const QWidget* w) { return !w->testAttribute(Qt::WA_ForceDisabled); }

// The first entry in the box as if picked: its value, not its text read anew.
void chooseFirst(ui::ComboBox* box) { (void)box->setListIndex(box->ListCount() > 0 ? 0 : -1); }

QString notPossibleText()
{
    const UIMessage msg = GetUIMessage(QStringLiteral("cmdFieldValues_Click"), QVariant(), kForm).valueOr(UIMessage());
    const int offset = G().gLanguageOffset;
    if (msg.Count() == 0)
        return LoadResString(kStrValueSearchNotPossible + offset) + QStringLiteral("\r\n") +
               LoadResString(kStrValueSearchCalculated + offset);
    return UIMessagePart(msg, "P1") + QStringLiteral("\r\n") + UIMessagePart(msg, "P2");
}

// The entries of a fill not yet in the lists. Each is the value itself, its exact text put into
// the box when picked, and shows what the grids show; a value no pick can write is not offered,
// and with one entry per value the database's spellings of one value (10:30 and 10:30:00 in a
// TIME column), which a pick writes alike (ValueListEntry::literal), are one entry.
class EntryBatch {
public:
    EntryBatch(long fieldType, bool oneEntryPerValue)
        : fieldType_(fieldType), settings_(ConditionSettings::fromGlobals(G())), onePerValue_(oneEntryPerValue)
    {}

    void add(const QVariant& value)
    {
        const std::optional<ValueListEntry> entry = ValueListEntryOf(value, fieldType_, settings_);
        if (!entry) return;
        if (onePerValue_ && !entry->literal.isEmpty()) {
            if (listed_.contains(entry->literal)) return;
            listed_.insert(entry->literal);
        }
        texts_ << entry->text;
        shown_ << (entry->shown == entry->text ? entry->text : entry->shown);  // one shared text where both read alike
        values_ << entry->value;
    }

    // Into the first list and, where given, the second.
    void flushInto(ui::ComboBox* first, ui::ComboBox* second)
    {
        if (texts_.isEmpty()) return;
        first->AddItems(texts_, shown_, values_);
        if (second) second->AddItems(texts_, shown_, values_);
        texts_.clear();
        shown_.clear();
        values_.clear();
    }

private:
    long fieldType_;
    ValueSettings settings_;
    bool onePerValue_;
    QSet<QString> listed_;  // the literals of the dates, times and Booleans so far
    QStringList texts_;
    QStringList shown_;
    QVariantList values_;
};

}  // namespace

ValueSearch::ValueSearch(QueryPanel& panel) : panel_(panel) {}

ValueSearch::~ValueSearch() = default;

bool ValueSearch::closing() const { return closing_ || run::ActiveWork::cancelRequested(); }

void ValueSearch::cmdFieldValues_Click()
{
    if (running_) {
        if (mFieldValues) mFieldValues->CancelValuesSearch();
        return;
    }
    if (run::ActiveWork::isRunning()) return;  // another long operation owns the window

    // The window (and this panel with it) may be destroyed while events are processed: after
    // every such point nothing of it is touched once it is gone.
    const QPointer<QWidget> window(panel_.ui().fraValues->window());
    running_ = true;
    closing_ = false;
    struct Running {
        const QPointer<QWidget>& window;
        bool& flag;
        ~Running()
        {
            if (window) flag = false;
        }
    } runningFlag{window, running_};
    run::ActiveWorkScope work([this] {
        closing_ = true;
        if (mFieldValues) mFieldValues->abandon();
    });

    QString field = panel_.form().mCurrentField;
    QString table;
    QVariantList hostValues;
    if (!askHost(field, table, hostValues) || !window || closing()) return;
    showBusy();
    if (table.isEmpty()) {
        notPossible();
        return;
    }
    // The host's values, else the database's, into the lists.
    fieldType_ = G().gFields()->FieldTypeOf(field);
    const bool done = hostValues.isEmpty() ? fillFromDatabase(field) : fillFromHost(hostValues);
    if (done) restore();
}

bool ValueSearch::askHost(QString& field, QString& table, QVariantList& hostValues)
{
    DesignerGlobalDeclarations& g = G();
    table = ValueSearchTablePart(g, field);
    if (table.isEmpty() || !g.gBridge) return true;
    const std::shared_ptr<clsBridge> bridge = g.gBridge;
    ValueCollectionPtr values = std::make_shared<clsValueCollection>();
    QString selected = field;
    const QPointer<QWidget> window(panel_.ui().fraValues->window());
    bridge->RaiseValueSearch(table, selected, values);
    if (!window || closing()) return false;
    // A new field is followed only when it names something the panel offers.
    if (selected != field && IsKnownPanelField(g, selected)) {
        panel_.form().mCurrentField = field = selected;
        table = ValueSearchTablePart(g, field);
    }
    if (!values) return true;
    for (const QVariant& v : values->ValueList())
        if (HasListText(v)) hostValues << v;
    return true;
}

void ValueSearch::showBusy()
{
    window::DesignerUi& ui = panel_.ui();
    // The field and operator lists get back their state at the end.
    listsEnabled_ = {ownEnabled(ui.lstSelectedFields), ownEnabled(ui.lstOperands)};
    ui.cmdRunQuery[0]->setEnabled(false);
    ui.TabSQL->setEnabled(false);
    mFieldValues = std::make_shared<FieldValues>(ui, opener_);
    ui::setMousePointer(ui::vbHourglass);
    setStatus("Values_Status", "Retrieving Values");
    for (ui::ComboBox* c : {ui.cmbAvailableValues1, ui.cmbAvailableValues2}) {
        c->Clear();
        (void)c->setText(QString());
        c->setToolTip(QString());
    }
    panel_.entry().cmbAvailableValues1_Change();
    panel_.entry().cmbAvailableValues2_Change();
    ui.cmdFieldValues->setEnabled(false);
}

void ValueSearch::notPossible()
{
    window::DesignerUi& ui = panel_.ui();
    const QPointer<QWidget> window(ui.fraValues->window());
    ui::MsgBox(notPossibleText(), ui::vbCritical, G().gRunTimeControlCaption, window);
    if (!window || closing()) return;
    ui::setMousePointer(ui::vbDefault);
    setStatus("Ready_Status", "Ready ..");
    ui.cmdRunQuery[0]->setEnabled(true);
    ui.TabSQL->setEnabled(true);
    running_ = false;
    panel_.enableValueSearchButton();
}

bool ValueSearch::fillFromHost(const QVariantList& values)
{
    qsizetype next = 0;
    return fill(
        [&](QVariant& out) {
            if (next >= values.size()) return false;
            out = values[next++];
            return true;
        },
        false);
}

bool ValueSearch::fillFromDatabase(const QString& field)
{
    const std::shared_ptr<FieldValues> search = mFieldValues;  // stays while the window may go
    const QPointer<QWidget> window(panel_.ui().fraValues->window());
    const RecordsetPtr rs = search->GetFieldValues(field);
    if (!window || closing()) return false;
    if (!rs || rs->State() != adStateOpen) return true;
    const long rows = rs->RecordCount();
    long position = 0;
    const bool filled = fill(
        [&](QVariant& out) {
            if (position >= rows) return false;
            const Result<QVariant> value = rs->ValueAt(++position, 0);
            out = value ? value.value() : QVariant();
            return true;
        },
        true);
    (void)rs->Close();
    return filled;
}

bool ValueSearch::fill(const std::function<bool(QVariant&)>& next, bool oneEntryPerValue)
{
    window::DesignerUi& ui = panel_.ui();
    const QPointer<QWidget> window(ui.fraValues->window());
    const std::shared_ptr<FieldValues> search = mFieldValues;
    const bool locked = ui::LockWindow(ui.cmbAvailableValues1, true);
    EntryBatch batch(fieldType_, oneEntryPerValue);
    auto flush = [&] {
        batch.flushInto(ui.cmbAvailableValues1, ownEnabled(ui.cmbAvailableValues2) ? ui.cmbAvailableValues2 : nullptr);
    };
    QElapsedTimer slice;
    slice.start();
    QVariant value;
    for (int n = 1; !search->Stopped() && next(value); ++n) {
        batch.add(value);
        if (n % kRowsPerLook != 0 || slice.elapsed() < kFillSliceMs) continue;
        flush();
        QCoreApplication::processEvents();
        if (!window) return false;
        if (closing()) {
            if (locked) ui::LockWindow(ui.cmbAvailableValues1, false);
            return false;
        }
        slice.restart();
    }
    flush();
    chooseFirst(ui.cmbAvailableValues1);
    if (ownEnabled(ui.cmbAvailableValues2)) chooseFirst(ui.cmbAvailableValues2);
    if (locked) ui::LockWindow(ui.cmbAvailableValues1, false);
    return true;
}

void ValueSearch::restore()
{
    window::DesignerUi& ui = panel_.ui();
    EnableDesignerUI(true, ui.fraValues);
    ui.lstSelectedFields->setEnabled(listsEnabled_.first);
    ui.lstOperands->setEnabled(listsEnabled_.second);
    run::ShowProgress(ui, false);
    ui.cmdFieldValues->show();
    ui.cmdStopValueSearch->setEnabled(false);
    ui.cmbAvailableValues1->setFocus();
    setStatus("Ready_Status", "Ready ..");
    ui::setMousePointer(ui::vbDefault);
    ui.cmdRunQuery[0]->setEnabled(true);
    ui.TabSQL->setEnabled(true);
    running_ = false;
    panel_.enableValueSearchButton();
}

void ValueSearch::cmdStopValueSearch_Click()
{
    setStatus("StopValueRetrieval_Status", "Stopping Value Retrieval ..");
    if (mFieldValues) mFieldValues->CancelValuesSearch();
}

}  // namespace tvl::panel
