// The page's window and its frame, and the property page events: loading the first selected
// control, applying to it and ending.
#include "control/propertypage/TVLConnection.h"

#include "core/DesignConnection.h"
#include "core/DesignerGlobalDeclarations.h"
#include "platform/data/ConnectionString.h"
#include "platform/runtime/Errors.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PlacedControl.h"
#include "platform/ui/TextBox.h"
#include "resources/icons/PictureIcons.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace tvl::propertypage {
namespace {

// Serves as the window title and as the title of the critical message box when applying fails in
// ApplyChanges.
const QString kCaption = QStringLiteral("Database Connection Details");

// The page's width and the frame's button row, in twips (the button row sets the height).
constexpr int kPageWidth = 8835;
// The page height is kButtonTop + kButtonHeight + 150 = 7125 twips (set in build()). The three
// frame buttons share kButtonWidth and are laid out leftwards from the right edge.
constexpr int kButtonTop = 6600;
constexpr int kButtonHeight = 375;
constexpr int kButtonWidth = 1110;

using ui::makePlacedControl;

// The documented fonts are Arial; where it is missing the application's family stands in.
QFont pageFont(double points, bool bold = false)
{
    // Starts from the application font so size and weight are the only other changes. setFamilies
    // puts Arial first, with the application's family as the fallback.
    QFont f = QApplication::font();
    f.setFamilies({QStringLiteral("Arial"), QApplication::font().family()});
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Places a QLabel at twip geometry with its caption in the 9-point page font. index goes to
// makePlacedControl unchanged: callers pass -1 for single labels and the slot for the
// lblPMWDataProvider array.
QLabel* label(QWidget* parent, const char* name, int index, const QString& caption, int left, int top, int width,
              int height)
{
    auto* l = makePlacedControl<QLabel>(parent, name, index, left, top, width, height, caption);
    l->setFont(pageFont(9));
    return l;
}

// Opens a combo box's list when its read-only text is clicked.
class OpenListOnClick : public QObject {
public:
    // The filter is parented to the combo, so it is deleted with it; build() installs it on the
    // combo's line edit.
    explicit OpenListOnClick(QComboBox* combo) : QObject(combo), combo_(combo) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Only mouse presses on an enabled combo are taken. Every other event returns false and
        // goes on to the line edit as usual.
        if (event->type() != QEvent::MouseButtonPress || !combo_->isEnabled()) return false;
        combo_->showPopup();
        // Returning true consumes the press, so the read-only text never receives it and only the
        // list opens.
        return true;
    }

private:
    QComboBox* combo_;
};

// QObject::property returns an invalid QVariant for a name the control doesn't have. That becomes
// a member-not-supported error naming the property, which ends loadProperties.
Result<QVariant> readProperty(QObject* control, const char* name)
{
    const QVariant v = control->property(name);
    if (!v.isValid()) return errors::memberNotSupported(QStringLiteral("TVLConnection"), QLatin1String(name));
    return v;
}

Status writeProperty(QObject* control, const char* name, const QVariant& value)
{
    // Refused when the class declares no such property (a dynamic property counts as missing here)
    // or when setProperty reports failure.
    if (control->metaObject()->indexOfProperty(name) < 0 || !control->setProperty(name, value))
        return errors::invalidPropertyValue(
            QStringLiteral("TVLConnection"),
            QStringLiteral("The control refused the value of %1.").arg(QLatin1String(name)));
    // A value the property cannot hold is refused by the control itself, which says why.
    if (control->property("LastErrorNumber").toLongLong() != 0)
        return errors::invalidPropertyValue(QStringLiteral("TVLConnection"),
                                            control->property("LastErrorDescription").toString());
    // An empty Status means success; callers test it with failed().
    return {};
}

}  // namespace

// The whole widget tree and its signal wiring are created here, so the page is complete once
// constructed.
TVLConnection::TVLConnection(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TVLConnection"));
    setWindowTitle(kCaption);
    build();
}

// Destroying the page also closes and releases the shared tables-schema rowset.
TVLConnection::~TVLConnection() { PropertyPage_Terminate(); }

void TVLConnection::build()
{
    // Width 8835 twips; height 6600 + 375 + 150 = 7125 twips, each axis converted separately to
    // pixels for this widget.
    setFixedSize(ui::twipsToPixelsX(kPageWidth, this), ui::twipsToPixelsY(kButtonTop + kButtonHeight + 150, this));
    // The frame spans 30 to 8805 twips across and 30 to 6465 down, which ends above the button row
    // at 6600.
    fraConnection = makePlacedControl<QGroupBox>(this, "fraConnection", -1, 30, 30, 8775, 6435);
    fraConnection->setFont(pageFont(9));
    QWidget* f = fraConnection;

    Image1 = makePlacedControl<QLabel>(f, "Image1", -1, 45, 45, 450, 450);
    // The picture is scaled to 450 twips in pixels, matching the label's own size.
    Image1->setPixmap(icons::PicturePixmap(QStringLiteral("database"), ui::twipsToPixelsX(450, this)));
    // An icon-only button; its empty caption leaves the tooltip as its only text.
    cmdReset = makePlacedControl<ui::CommandButton>(f, "cmdReset", -1, 8100, 180, 585, 435, QString());
    cmdReset->setIcon(icons::PictureIcon(QStringLiteral("reset")));
    cmdReset->setIconSize(QSize(20, 20));
    cmdReset->setToolTip(QStringLiteral("Reset Connection Properties"));

    lblPMWDataProvider[0] =
        label(f, "lblPMWDataProvider", 0, QStringLiteral("Connection String:"), 300, 540, 2700, 240);
    txtDesignerDataConnection = makePlacedControl<ui::TextBox>(f, "txtDesignerDataConnection", -1, 300, 810, 7380, 330);
    // picBuild is a container, so the Build button's 0,0 position is relative to it rather than to
    // the frame.
    picBuild = makePlacedControl<QWidget>(f, "picBuild", -1, 7770, 810, 675, 345);
    cmdBuildConnection = makePlacedControl<ui::CommandButton>(picBuild, "cmdBuildConnection", -1, 0, 0, 675, 345,
                                                              QStringLiteral("B&uild..."));

    // The check boxes have empty captions; the labels placed to their right give their text.
    chkSchema = makePlacedControl<ui::CheckBox>(f, "chkSchema", -1, 300, 1320, 255, 195, QString());
    lblPMWDataProvider[3] = label(f, "lblPMWDataProvider", 3, QStringLiteral("Table Schema:"), 660, 1320, 1410, 240);
    txtSchema = makePlacedControl<ui::TextBox>(f, "txtSchema", -1, 1980, 1290, 1665, 315);
    chkCatalog = makePlacedControl<ui::CheckBox>(f, "chkCatalog", -1, 300, 1740, 255, 195, QString());
    lblPMWDataProvider[4] = label(f, "lblPMWDataProvider", 4, QStringLiteral("Table Catalog:"), 720, 1740, 1410, 240);
    txtCatalog = makePlacedControl<ui::TextBox>(f, "txtCatalog", -1, 1980, 1710, 1665, 315);
    lblTableQual = label(f, "lblTableQual", -1, QStringLiteral("Qualify Table:"), 300, 2160, 1230, 240);
    cmbTableQual = makePlacedControl<ui::ComboBox>(f, "cmbTableQual", -1, 1500, 2130, 2520, 330);
    lblPMWCommandType = label(f, "lblPMWCommandType", -1, QStringLiteral("Command Type:"), 300, 2610, 1620, 240);
    cmbDesignerCommandType = makePlacedControl<ui::ComboBox>(f, "cmbDesignerCommandType", -1, 300, 2850, 3720, 330);

    lblPMWDataProvider[1] =
        label(f, "lblPMWDataProvider", 1, QStringLiteral("Connection Timeout:"), 5460, 1860, 2280, 240);
    txtConnectionTimeout = makePlacedControl<ui::TextBox>(f, "txtConnectionTimeout", -1, 7830, 1800, 630, 330);
    lblPMWDataProvider[2] =
        label(f, "lblPMWDataProvider", 2, QStringLiteral("Command Timeout:"), 5460, 2280, 2280, 240);
    txtCommandTimeout = makePlacedControl<ui::TextBox>(f, "txtCommandTimeout", -1, 7830, 2250, 630, 330);

    Label1 = label(f, "Label1", -1, QStringLiteral("Available Tables & Views"), 315, 3330, 3705, 240);
    lstDesignerSelTables = makePlacedControl<ui::ListBox>(f, "lstDesignerSelTables", -1, 315, 3570, 3705, 2580);
    lblPMWTable = label(f, "lblPMWTable", -1, QStringLiteral("Selected Tables & Views"), 4785, 3330, 3700, 240);
    lstDesignerSelectedTables =
        makePlacedControl<ui::ListBox>(f, "lstDesignerSelectedTables", -1, 4785, 3570, 3700, 2580);
    // picLeftRight holds both arrow buttons; their tops (0 and 900) are relative to it.
    picLeftRight = makePlacedControl<QWidget>(f, "picLeftRight", -1, 4140, 4230, 585, 1275);
    cmdTables[0] =
        makePlacedControl<ui::CommandButton>(picLeftRight, "cmdTables", 0, 0, 0, 555, 330, QStringLiteral(">"));
    cmdTables[1] =
        makePlacedControl<ui::CommandButton>(picLeftRight, "cmdTables", 1, 0, 900, 555, 330, QStringLiteral("<"));
    cmdTables[0]->setToolTip(QStringLiteral("Select Table/View"));
    cmdTables[1]->setToolTip(QStringLiteral("De-select Table/View"));

    // Fonts: labels Arial 9 (above); boxes, lists, combos and Build Arial 8.25; arrows 9.75 bold.
    for (QWidget* w :
         std::initializer_list<QWidget*>{txtDesignerDataConnection, txtSchema, txtCatalog, cmbTableQual,
                                         cmbDesignerCommandType, txtConnectionTimeout, txtCommandTimeout,
                                         lstDesignerSelTables, lstDesignerSelectedTables, cmdBuildConnection})
        w->setFont(pageFont(8.25));
    for (ui::CommandButton* b : cmdTables) b->setFont(pageFont(9.75, true));
    // Wider than their design size where the default font needs it; the timeout labels stand
    // right-aligned before their boxes, the list captions centred over their lists.
    for (QLabel* l : {lblPMWDataProvider[1], lblPMWDataProvider[2]}) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel* l : {Label1, lblPMWTable}) l->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    // Initial settings.
    for (int q = 0; q <= 2; ++q) cmbTableQual->AddItem(QualifierText(q));
    for (const char* t : {"Tables", "Views", "Both"}) cmbDesignerCommandType->AddItem(QString::fromLatin1(t));
    // Locked: no typing, only picks from the list (a click on the text opens it); code may still
    // set any text.
    for (ui::ComboBox* c : {cmbTableQual, cmbDesignerCommandType}) {
        // The user cannot type into either combo, only pick from its list.
        c->lineEdit()->setReadOnly(true);
        // One filter per combo, owned by that combo.
        c->lineEdit()->installEventFilter(new OpenListOnClick(c));
    }
    // Schema, catalog, qualifier, the available list and both arrows start disabled.
    for (QWidget* w : std::initializer_list<QWidget*>{chkSchema, txtSchema, chkCatalog, txtCatalog, cmbTableQual,
                                                      lstDesignerSelTables, cmdTables[0], cmdTables[1]})
        w->setEnabled(false);
    // With false, setBackground paints both boxes in the button colour.
    for (ui::TextBox* t : {txtSchema, txtCatalog}) setBackground(t, false);
    // Both timeout boxes start at 0 before any control is loaded.
    txtConnectionTimeout->setText(QStringLiteral("0"));
    txtCommandTimeout->setText(QStringLiteral("0"));

    // The frame's buttons.
    const int right = kPageWidth - 120;
    // With right = 8715: Apply starts at 7605, Cancel at 8715 - 2220 - 120 = 6375 and OK at 8715 -
    // 3330 - 240 = 5145, leaving a 120-twip gap between each pair.
    cmdOK = makePlacedControl<ui::CommandButton>(this, "cmdOK", -1, right - 3 * kButtonWidth - 240, kButtonTop,
                                                 kButtonWidth, kButtonHeight, QStringLiteral("OK"));
    cmdCancel = makePlacedControl<ui::CommandButton>(this, "cmdCancel", -1, right - 2 * kButtonWidth - 120, kButtonTop,
                                                     kButtonWidth, kButtonHeight, QStringLiteral("Cancel"));
    cmdApply = makePlacedControl<ui::CommandButton>(this, "cmdApply", -1, right - kButtonWidth, kButtonTop,
                                                    kButtonWidth, kButtonHeight, QStringLiteral("&Apply"));
    // Apply stays off until setChanged(true) enables it.
    cmdApply->setEnabled(false);

    // Handlers, wired after the initial values so that these run no reactions.
    connect(txtDesignerDataConnection, &ui::TextBox::Change, this, &TVLConnection::txtDesignerDataConnection_Change);
    connect(cmdBuildConnection, &ui::CommandButton::Click, this, &TVLConnection::cmdBuildConnection_Click);
    connect(cmdReset, &ui::CommandButton::Click, this, &TVLConnection::cmdReset_Click);
    connect(chkSchema, &ui::CheckBox::Click, this, &TVLConnection::chkSchema_Click);
    connect(chkCatalog, &ui::CheckBox::Click, this, &TVLConnection::chkCatalog_Click);
    connect(txtSchema, &ui::TextBox::Change, this, &TVLConnection::txtSchema_Change);
    connect(txtCatalog, &ui::TextBox::Change, this, &TVLConnection::txtCatalog_Change);
    connect(cmbTableQual, &ui::ComboBox::Click, this, &TVLConnection::cmbTableQual_Click);
    // Both picking and a text change of the qualifier run the same handler.
    connect(cmbTableQual, &ui::ComboBox::Change, this, &TVLConnection::cmbTableQual_Click);
    connect(cmbDesignerCommandType, &ui::ComboBox::Change, this, &TVLConnection::cmbDesignerCommandType_Change);
    connect(cmbDesignerCommandType, &ui::ComboBox::Click, this, &TVLConnection::cmbDesignerCommandType_Click);
    connect(txtConnectionTimeout, &ui::TextBox::Change, this, &TVLConnection::txtConnectionTimeout_Change);
    connect(txtCommandTimeout, &ui::TextBox::Change, this, &TVLConnection::txtCommandTimeout_Change);
    connect(lstDesignerSelTables, &ui::ListBox::Click, this, &TVLConnection::lstDesignerSelTables_Click);
    connect(lstDesignerSelTables, &ui::ListBox::DblClick, this, &TVLConnection::lstDesignerSelTables_DblClick);
    connect(lstDesignerSelectedTables, &ui::ListBox::Click, this, &TVLConnection::lstDesignerSelectedTables_Click);
    connect(lstDesignerSelectedTables, &ui::ListBox::DblClick, this,
            &TVLConnection::lstDesignerSelectedTables_DblClick);
    // The lambda captures the index: 0 is the ">" button and 1 is the "<" button.
    for (int i = 0; i < 2; ++i)
        connect(cmdTables[i], &ui::CommandButton::Click, this, [this, i] { cmdTables_Click(i); });
    connect(cmdOK, &ui::CommandButton::Click, this, &TVLConnection::cmdOK_Click);
    // Cancel closes without applying anything.
    connect(cmdCancel, &ui::CommandButton::Click, this, &QDialog::reject);
    connect(cmdApply, &ui::CommandButton::Click, this, &TVLConnection::cmdApply_Click);
}

// true gives the box the normal edit background (Base); false gives the Button colour. Only the
// Base role of the box's own palette changes.
void TVLConnection::setBackground(ui::TextBox* box, bool window)
{
    QPalette p = box->palette();
    p.setColor(QPalette::Base, QApplication::palette().color(window ? QPalette::Base : QPalette::Button));
    box->setPalette(p);
}

// ---- Selected controls and the Changed flag ----

QList<QObject*> TVLConnection::SelectedControls() const
{
    // Each QPointer becomes null once its control is deleted, so the list can contain nullptr
    // entries.
    QList<QObject*> out;
    for (const QPointer<QObject>& c : selected_) out << c.data();
    return out;
}

void TVLConnection::setSelectedControls(const QList<QObject*>& controls)
{
    // Each assignment replaces the whole selection and reloads the page at once.
    selected_.clear();
    for (QObject* c : controls) selected_ << QPointer<QObject>(c);
    PropertyPage_SelectionChanged();
}

// The same selection, with each object wrapped by QVariant::fromValue for hosts that pass variant
// lists.
QVariantList TVLConnection::SelectedControlsVariant() const
{
    QVariantList out;
    for (QObject* c : SelectedControls()) out << QVariant::fromValue(c);
    return out;
}

void TVLConnection::setSelectedControlsVariant(const QVariantList& controls)
{
    QList<QObject*> list;
    for (const QVariant& v : controls) list << v.value<QObject*>();
    setSelectedControls(list);
}

void TVLConnection::setChanged(bool changed)
{
    // Apply's state is set on every call. ChangedChanged is emitted only when the flag actually
    // flips.
    cmdApply->setEnabled(changed);
    if (changed == changed_) return;
    changed_ = changed;
    emit ChangedChanged(changed);
}

// ---- Events of the page ----

void TVLConnection::PropertyPage_SelectionChanged()
{
    // Raised for the whole reload and cleared only after setMoveButtons.
    mLoadingProperties = true;
    // Cleared first because loadProperties appends the stored tables to this list.
    lstDesignerSelectedTables->Clear();
    // Only the first selected control is loaded; if none is selected or it was deleted, nothing is
    // read.
    QObject* control = selected_.isEmpty() ? nullptr : selected_.front().data();
    if (control) {
        // On failure the message is shown. If the page was deleted while the box was open, the
        // method returns at once without touching any member.
        if (Status st = loadProperties(control); st.failed())
            if (!tell(QStringLiteral("TableCollection Error\r\n") + st.description(), ui::vbExclamation,
                      QStringLiteral("TVLConnection Control")))
                return;
    }
    setMoveButtons();
    mLoadingProperties = false;
    // The boxes' change handlers ran while the values were shown: what was loaded is no change.
    setChanged(false);
}

Status TVLConnection::loadProperties(QObject* control)
{
    struct Values {
        int chkSchema = 0, chkCatalog = 0, qualifier = 0, commandTimeout = 0, connectionTimeout = 0;
        QString schema, catalog, connection, commandType, tableString;
    } v;
    // Read in the documented order; the first property the control lacks ends the loading.
    const char* names[] = {"TVLChkSchema",      "TVLChkCatalog",     "TVLTableSchema",    "TVLCatalog",
                           "TVLTableQualifier", "TVLCommandTimeout", "ConnectionTimeout", "TVLConnectionString",
                           "TVLCommandType",    "TVLTableString"};
    QVariant read[10];
    // All ten values are read before any box is set, so a missing property leaves every box as it
    // was.
    for (int i = 0; i < 10; ++i) {
        Result<QVariant> r = readProperty(control, names[i]);
        if (!r) return r.status();
        read[i] = r.value();
    }
    chkSchema->setValue(read[0].toInt());
    chkCatalog->setValue(read[1].toInt());
    txtSchema->setText(read[2].toString());
    txtCatalog->setText(read[3].toString());
    // The combo keeps its previous text when the stored code has no qualifier text.
    if (const QString q = QualifierText(read[4].toInt()); !q.isEmpty())
        (void)cmbTableQual->setText(q);  // an unlocked text: cannot fail
    txtCommandTimeout->setText(QString::number(read[5].toInt()));
    txtConnectionTimeout->setText(QString::number(read[6].toInt()));
    txtDesignerDataConnection->setText(read[7].toString());
    // Moving the cursor to 0 shows the start of a long string rather than its end.
    txtDesignerDataConnection->setCursorPosition(0);  // the string shown from its start
    (void)cmbDesignerCommandType->setText(read[8].toString());
    mTableString = read[9].toString();
    // With no connection string the command type is disabled; nothing here turns it back on.
    if (txtDesignerDataConnection->Text().isEmpty()) cmbDesignerCommandType->setEnabled(false);
    // Each stored table goes into the selected list and is removed from the available list. The
    // loop runs backwards so removals don't shift indices still to be visited, and it removes
    // every duplicate: for available [A,B,A] and entry A, i=2 removes A, i=1 keeps B, and i=0
    // removes A, leaving [B].
    if (!mTableString.isEmpty()) {
        const QStringList entries = SplitTableString(mTableString);
        lstDesignerSelectedTables->AddItems(entries);
        for (const QString& e : entries)
            for (int i = lstDesignerSelTables->ListCount() - 1; i >= 0; --i)
                if (lstDesignerSelTables->List(i) == e) (void)lstDesignerSelTables->RemoveItem(i);  // i is in range
    }
    return {};
}

Status TVLConnection::PropertyPage_ApplyChanges()
{
    // Only the first selected control receives the values; with none, or a deleted one, applying
    // succeeds without writing.
    QObject* control = selected_.isEmpty() ? nullptr : selected_.front().data();
    if (!control) return {};
    // Writing stops at the first failure; properties already written stay written.
    if (Status st = writeProperty(control, "TVLTableSchema", txtSchema->Text()); st.failed()) return st;
    if (Status st = writeProperty(control, "TVLCatalog", txtCatalog->Text()); st.failed()) return st;
    // A text QualifierValue doesn't know gives a negative value, and then the qualifier isn't
    // written.
    if (const int q = QualifierValue(cmbTableQual->Text()); q >= 0)
        if (Status st = writeProperty(control, "TVLTableQualifier", q); st.failed()) return st;
    // The bag never receives a password: the string is stored without it.
    const QString given = txtDesignerDataConnection->Text();
    // stored differs from given only when the string contained a password.
    const QString stored = ConnectionString::withoutPasswords(given);
    // The notice appears once per page; mPasswordNoticeShown is never reset here.
    if (stored != given && !mPasswordNoticeShown) {
        mPasswordNoticeShown = true;
        // A page deleted under the notice writes nothing more (ApplyChanges sees it is gone).
        if (!tell(QStringLiteral("The password in the connection string is not stored with the control.\r\n"
                                 "Give the user name and password when the control connects at run time."),
                  ui::vbInformation, QStringLiteral("TVLConnection Control")))
            return {};
    }
    if (Status st = writeProperty(control, "TVLConnectionString", stored); st.failed()) return st;
    // Text TimeoutSeconds cannot read is written as 0.
    if (Status st = writeProperty(control, "TVLCommandTimeout", TimeoutSeconds(txtCommandTimeout->Text()).value_or(0));
        st.failed())
        return st;
    if (Status st =
            writeProperty(control, "ConnectionTimeout", TimeoutSeconds(txtConnectionTimeout->Text()).value_or(0));
        st.failed())
        return st;
    if (Status st = writeProperty(control, "TVLCommandType", cmbDesignerCommandType->Text()); st.failed()) return st;
    if (Status st = writeProperty(control, "TVLTableString", mTableString); st.failed()) return st;
    if (Status st = writeProperty(control, "TVLChkSchema", chkSchema->Value()); st.failed()) return st;
    // The last write's Status is the result of the whole apply.
    return writeProperty(control, "TVLChkCatalog", chkCatalog->Value());
}

bool TVLConnection::tell(const QString& prompt, int style, const QString& title)
{
    // MsgBox runs a modal loop in which the page may be deleted; the guarded pointer reports that,
    // and the caller then stops touching members.
    const QPointer<TVLConnection> self(this);
    ui::MsgBox(prompt, style, title, this);
    return !self.isNull();
}

bool TVLConnection::ApplyChanges()
{
    // The same guard as in tell(): the apply itself may show a box. If the page is gone
    // afterwards, false is returned without touching members.
    const QPointer<TVLConnection> self(this);
    const Status st = PropertyPage_ApplyChanges();
    if (!self) return false;
    if (st.failed()) {
        (void)tell(st.description(), ui::vbCritical, kCaption);
        return false;
    }
    // Success clears the flag and disables Apply.
    setChanged(false);
    return true;
}

void TVLConnection::PropertyPage_Terminate()
{
    // The rowset lives in the shared designer declarations, not in the page.
    DesignerGlobalDeclarations& g = G();
    if (g.rsTablesSchema.isSet())
        (void)g.rsTablesSchema()->Close();  // a closed rowset answers 3704, which changes nothing
    // Released whether or not it was set.
    g.rsTablesSchema.release();
}

void TVLConnection::cmdOK_Click()
{
    // Applies only when something changed. A failed apply keeps the dialog open; otherwise the
    // dialog is accepted.
    if (changed_ && !ApplyChanges()) return;
    accept();
}

// Any failure has already been shown by ApplyChanges; the page stays open either way.
void TVLConnection::cmdApply_Click() { (void)ApplyChanges(); }

}  // namespace tvl::propertypage
