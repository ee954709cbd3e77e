/*
 * Builds and runs the two-tab new-query dialog. The constructor fills each tab's page, then
 * connects every handler once all widgets exist. Tab 0's values reach the program only through
 * ConnectStep, which collects every box into ConnectionInputs and hands them with settings_ to the
 * free ConnectStep. It runs from the Connect button and whenever tab 0 is left. OK copies tab 1's
 * texts and the join type onto control_ by property name, then accepts. opened_, a copy taken at
 * construction, is what Escape writes back into settings_.
 */
#include "demo/frmNewQuery.h"

#include "demo/ControlAutomation.h"
#include "demo/DemoWidgets.h"
#include "demo/DropDownComboBox.h"
#include "demo/rules/DemoTexts.h"
#include "platform/component/ControlFactoryInterface.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/TextBox.h"
#include "resources/icons/PictureIcons.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace tvl::demo {

namespace {

// Fixed client size of the dialog in twips, passed to setFixedClientTwips.
constexpr int kWidth = 6720;
constexpr int kHeight = 5385;

QLabel* caption(const char* text, QWidget* parent) { return new QLabel(QString::fromLatin1(text), parent); }

// A label beside its box, broken over two lines when it is long, so that the boxes keep room.
QLabel* sideCaption(const char* text, QWidget* parent)
{
    QLabel* l = caption(text, parent);
    l->setWordWrap(true);
    // The cap is 1500 twips in pixels; the 2 extra pixels keep a short caption on one line.
    // Example: text 60 px wide, cap 100 px gives 62 px on one line; text 150 px wide gets 100 px
    // and wraps.
    const int most = ui::twipsToPixelsX(1500, l);
    l->setFixedWidth(std::min(most, l->fontMetrics().horizontalAdvance(l->text()) + 2));
    return l;
}

// items may be any range of const char* (the auto parameter makes this a template); the box is
// filled in that order.
ui::ComboBox* typedCombo(const char* name, const auto& items, const char* shown, QWidget* parent)
{
    auto* c = named(new ui::ComboBox(parent), name);
    for (const char* item : items) c->AddItem(QString::fromLatin1(item));
    (void)c->setText(QString::fromLatin1(shown));  // an editable combo takes any text
    return c;
}

// A tab's page filled by one frame, which the tab's controls stand in.
QGroupBox* framedPage(QWidget* page, const char* caption, const char* name)
{
    // The layout and the frame are owned by page, so nothing here needs deleting.
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* fra = named(new QGroupBox(QString::fromLatin1(caption), page), name);
    layout->addWidget(fra);
    return fra;
}

ui::CommandButton* pictureButton(const char* name, const char* picture, QWidget* parent)
{
    auto* b = named(new ui::CommandButton(QString(), parent), name);
    b->setIcon(icons::PictureIcon(QString::fromLatin1(picture)));
    // A 360-twip icon inside a fixed 600 by 540 twip button, converted per axis.
    b->setIconSize(QSize(ui::twipsToPixelsX(360, b), ui::twipsToPixelsY(360, b)));
    b->setFixedSize(ui::twipsToPixelsX(600, b), ui::twipsToPixelsY(540, b));
    return b;
}

}  // namespace

// settings_ is a reference to the caller's GlobalVar, which must outlive the dialog. opened_
// copies it now, before any Connect step can change it.
frmNewQuery::frmNewQuery(GlobalVar& settings, QObject* control, const QString& installFolder,
                         component::ControlFactoryInterface* factory, QWidget* parent)
    : QDialog(parent), settings_(settings), opened_(settings), control_(control), factory_(factory)
{
    setObjectName(QStringLiteral("frmNewQuery"));
    setWindowTitle(QString::fromLatin1(kNewQueryCaption));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedClientTwips(this, kWidth, kHeight);
    setPoints(this, 8.25);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    stbTVLDemo = named(new ui::TabStrip(this), "stbTVLDemo");
    outer->addWidget(stbTVLDemo);
    auto* connectionPage = new QWidget;
    auto* propertiesPage = new QWidget;
    // Tab 0 must be the connection page and tab 1 the properties page: stbTVLDemo_Click tests
    // PreviousTab == 0 and ConnectStep selects tab 1.
    stbTVLDemo->addTab(connectionPage, QStringLiteral("Database Connection"));
    stbTVLDemo->addTab(propertiesPage, QStringLiteral("Database Properties"));
    buildConnectionTab(connectionPage, installFolder);
    buildPropertiesTab(propertiesPage);
    // Runs after both tabs are built, because it connects widgets from each of them.
    connectHandlers();
    // The dialog's load: tab 0 is selected (the first tab added is current without a Click).
}

void frmNewQuery::buildConnectionTab(QWidget* page, const QString& installFolder)
{
    QGroupBox* fra = framedPage(page, "Select Required Database Connection Properties", "fraConnection");
    auto* grid = new QGridLayout(fra);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(3);

    // The connection string over the whole width, the other settings in two columns, each
    // label to the left of its box.
    grid->addWidget(caption("Connection String :", fra), 0, 0, 1, 2);
    cmdBuild = named(new ui::CommandButton(QStringLiteral("&Build"), fra), "cmdBuild");
    grid->addWidget(cmdBuild, 0, 2, 1, 2, Qt::AlignRight);
    txtConnectionString = named(new ui::RichTextBox(fra), "txtConnectionString");
    // Plain text only, because ConnectStep and Build read the box's text as the connection string.
    txtConnectionString->setAcceptRichText(false);
    // Tab moves the focus instead of typing a tab character into the connection string.
    txtConnectionString->setTabChangesFocus(true);
    txtConnectionString->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtConnectionString->setLineWrapMode(QTextEdit::WidgetWidth);
    txtConnectionString->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    txtConnectionString->setFixedHeight(ui::twipsToPixelsY(780, txtConnectionString));
    txtConnectionString->setText(SampleConnectionString(installFolder));
    grid->addWidget(txtConnectionString, 1, 0, 1, 4);

    int row = 2;
    // Places one row: a left caption in column 0 and its box in column 1, and a right caption in
    // column 2 with its box in column 3. A right widget with no caption spans columns 2 and 3. row
    // is captured by reference and advances once per call, so the five pairs fill rows 2 to 6.
    auto pair = [&](const char* leftLabel, QWidget* left, const char* rightLabel, QWidget* right) {
        if (leftLabel) grid->addWidget(sideCaption(leftLabel, fra), row, 0);
        grid->addWidget(left, row, 1);
        if (rightLabel) grid->addWidget(sideCaption(rightLabel, fra), row, 2);
        if (right) grid->addWidget(right, row, rightLabel ? 3 : 2, 1, rightLabel ? 1 : 2);
        ++row;
    };
    txtUserID = named(new ui::TextBox(fra), "txtUserID");
    txtPassword = named(new ui::TextBox(fra), "txtPassword");
    txtPassword->setEchoMode(QLineEdit::Password);
    pair("UserID :", txtUserID, "Password :", txtPassword);

    txtConnectionTimeout = named(new ui::TextBox(fra), "txtConnectionTimeout");
    // These defaults are set before connectHandlers, so no Change handler runs on them.
    txtConnectionTimeout->setText(QStringLiteral("60"));
    txtCommandTimeout = named(new ui::TextBox(fra), "txtCommandTimeout");
    txtCommandTimeout->setText(QStringLiteral("60"));
    pair("Connection Timeout :", txtConnectionTimeout, "Command Timeout :", txtCommandTimeout);

    cmbTableTypes = typedCombo("cmbTableTypes", kTableTypesItems, "Both", fra);
    chkSysTables = named(new ui::CheckBox(QStringLiteral("Remove System Tables"), fra), "chkSysTables");
    chkSysTables->setLayoutDirection(Qt::RightToLeft);  // the box to the right of its caption
    chkSysTables->setValue(ui::vbChecked);
    // With no right caption, the check box spans columns 2 and 3 of row 4.
    pair("Table Types :", cmbTableTypes, nullptr, chkSysTables);
    grid->setAlignment(chkSysTables, Qt::AlignRight);

    txtSchema = named(new ui::TextBox(fra), "txtSchema");
    txtCatalog = named(new ui::TextBox(fra), "txtCatalog");
    pair("Table Schema/Owner :", txtSchema, "Catalog :", txtCatalog);

    cmbTableQual = typedCombo("cmbTableQual", kQualifierItems, "Schema Only", fra);
    txtMaxRecords = named(new ui::TextBox(fra), "txtMaxRecords");
    pair("Qualify Tables :", cmbTableQual, "Max Records :", txtMaxRecords);

    cmdConnect = pictureButton("cmdConnect", "database", fra);
    cmdConnect->setToolTip(QStringLiteral("Connect"));
    cmdConnect->setAccessibleName(QStringLiteral("Connect"));
    // After the five pairs row is 7, so Connect sits in row 7, column 3, and row 8 takes the spare
    // height.
    grid->addWidget(cmdConnect, row, 3, Qt::AlignRight);
    grid->setRowStretch(row + 1, 1);
    grid->setColumnStretch(1, 3);  // the combos want the wider boxes
    grid->setColumnStretch(3, 2);

    setTabOrder(txtConnectionString, cmdBuild);
    QWidget* order[] = {cmdBuild,     txtUserID, txtPassword, txtConnectionTimeout, txtCommandTimeout, cmbTableTypes,
                        chkSysTables, txtSchema, txtCatalog,  cmbTableQual,         txtMaxRecords,     cmdConnect};
    // Chains each widget to the next, so Tab runs from Build through every setting to Connect,
    // after the connection string.
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
    txtConnectionString->setFocus();  // the dialog opens in its first box
}

void frmNewQuery::buildPropertiesTab(QWidget* page)
{
    QGroupBox* fra = framedPage(page, "Please Supply Database Specific Properties ", "fraDbProperties");
    auto* grid = new QGridLayout(fra);
    // There are four captions for five boxes: box 4 shares row 3 with box 3 and has no caption.
    const char* labels[] = {"Date Format :", "Date Delimeter :", "Like Operator :", "Table & Field Space Delimeter :"};
    // Five matches the size of txtProperties; kPropertyDefaults must hold at least five entries.
    for (int i = 0; i < 5; ++i) {
        txtProperties[size_t(i)] = named(new ui::TextBox(fra), "txtProperties", i);
        txtProperties[size_t(i)]->setAlignment(Qt::AlignCenter);
        txtProperties[size_t(i)]->setText(QString::fromLatin1(kPropertyDefaults[size_t(i)]));
    }
    for (int i = 0; i < 4; ++i) grid->addWidget(caption(labels[i], fra), i, 0);
    grid->addWidget(txtProperties[0], 0, 1, 1, 2);
    grid->addWidget(txtProperties[1], 1, 1);
    grid->addWidget(txtProperties[2], 2, 1);
    grid->addWidget(txtProperties[3], 3, 1);
    grid->addWidget(txtProperties[4], 3, 2);  // to the right of the opening character

    grid->addWidget(caption("Supported Join Types :", fra), 4, 0);
    cmbJoinTypes = named(new DropDownComboBox(fra), "cmbJoinTypes");
    for (const char* item : kJoinTypesItems) cmbJoinTypes->AddItem(QString::fromLatin1(item));
    // Locked from the start, so its text is an item until DropDown unlocks it.
    cmbJoinTypes->setLocked(true);
    (void)cmbJoinTypes->setListIndex(1);  // "1 - jtInnerAndOuterJoin"; no handler is connected yet
    grid->addWidget(cmbJoinTypes, 4, 1, 1, 2);

    cmdOK = pictureButton("cmdOK", "run", fra);
    cmdOK->setAccessibleName(QStringLiteral("OK"));
    grid->addWidget(cmdOK, 5, 2, Qt::AlignRight);
    grid->setRowStretch(6, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
}

void frmNewQuery::connectHandlers()
{
    connect(cmdBuild, &ui::CommandButton::Click, this, &frmNewQuery::cmdBuild_Click);
    connect(cmdConnect, &ui::CommandButton::Click, this, &frmNewQuery::cmdConnect_Click);
    connect(stbTVLDemo, &ui::TabStrip::Click, this, &frmNewQuery::stbTVLDemo_Click);
    connect(txtConnectionTimeout, &ui::TextBox::Change, this, &frmNewQuery::txtConnectionTimeout_Change);
    connect(txtCommandTimeout, &ui::TextBox::Change, this, &frmNewQuery::txtCommandTimeout_Change);
    connect(txtMaxRecords, &ui::TextBox::Change, this, &frmNewQuery::txtMaxRecords_Change);
    connect(cmbJoinTypes, &DropDownComboBox::DropDown, this, &frmNewQuery::cmbJoinTypes_DropDown);
    connect(cmbJoinTypes, &ui::ComboBox::Click, this, &frmNewQuery::cmbJoinTypes_Click);
    // A list closed without a choice locks the box again too, so that its text is always an item.
    connect(cmbJoinTypes, &DropDownComboBox::CloseUp, this, &frmNewQuery::cmbJoinTypes_Click);
    connect(cmdOK, &ui::CommandButton::Click, this, &frmNewQuery::cmdOK_Click);
}

void frmNewQuery::cmdBuild_Click()
{
    if (!factory_) return;
    // The builder is owned here and destroyed when the function returns, on every path.
    std::unique_ptr<QWidget> builder(factory_->createControl(QStringLiteral("frmConnectionBuilder"), this));
    auto* dialog = qobject_cast<QDialog*>(builder.get());
    // A created widget that is not a dialog ends Build with nothing changed.
    if (!dialog) return;
    // The builder starts from the box's string and moves a password it holds into its own box.
    if (!setByName(dialog, "ConnectionString", RemoveCrLfPairs(txtConnectionString->text())).isOk()) return;
    if (dialog->exec() != QDialog::Accepted) return;
    const QString built = dialog->property("ConnectionString").toString();
    // An empty result keeps the current string, user name and password.
    if (built.isEmpty()) return;
    txtConnectionString->setText(built);
    // The built string never holds the password: it comes beside it, as does the user name.
    txtUserID->setText(dialog->property("UserName").toString());
    txtPassword->setText(dialog->property("Password").toString());
}

void frmNewQuery::stbTVLDemo_Click(int PreviousTab)
{
    // Only leaving tab 0 stores the settings; moving from tab 1 back to tab 0 stores nothing.
    if (PreviousTab == 0) ConnectStep();
}

void frmNewQuery::ConnectStep()
{
    ConnectionInputs in;
    // The rich text box is read with text(), the other boxes with Text(). Every value is taken as
    // typed, and validation is left to the free ConnectStep.
    in.connectionString = txtConnectionString->text();
    in.connectTimeout = txtConnectionTimeout->Text();
    in.commandTimeout = txtCommandTimeout->Text();
    in.tableTypes = cmbTableTypes->Text();
    in.removeSystemTables = chkSysTables->Value() == ui::vbChecked;
    in.maxRecords = txtMaxRecords->Text();
    in.schema = txtSchema->Text();
    in.catalog = txtCatalog->Text();
    in.qualifier = cmbTableQual->Text();
    in.userName = txtUserID->Text();
    in.password = txtPassword->Text();
    // This writes into the caller's GlobalVar at once; later edits on tab 0 count only after
    // another Connect step.
    tvl::demo::ConnectStep(in, settings_);
    stbTVLDemo->setTab(1);
    txtProperties[0]->setFocus();
}

void frmNewQuery::txtConnectionTimeout_Change()
{
    // Replaces the text with GuardedTimeoutText's result for it; txtCommandTimeout does the same
    // below.
    txtConnectionTimeout->setText(GuardedTimeoutText(txtConnectionTimeout->Text()));
}

void frmNewQuery::txtCommandTimeout_Change()
{
    txtCommandTimeout->setText(GuardedTimeoutText(txtCommandTimeout->Text()));
}

// Max records goes through GuardedMaxRecordsText in the same way.
void frmNewQuery::txtMaxRecords_Change() { txtMaxRecords->setText(GuardedMaxRecordsText(txtMaxRecords->Text())); }

void frmNewQuery::cmbJoinTypes_DropDown() { cmbJoinTypes->setLocked(false); }

void frmNewQuery::cmbJoinTypes_Click() { cmbJoinTypes->setLocked(true); }

void frmNewQuery::keyPressEvent(QKeyEvent* event)
{
    // Escape cancels as everywhere else, whichever tab is in front: nothing stays of the dialog.
    if (event->matches(QKeySequence::Cancel)) {
        // The settings are restored and the flag set before the base handler, which rejects on
        // Escape, so exec returns with cancelled() already true.
        settings_ = opened_;
        cancelled_ = true;
    }
    QDialog::keyPressEvent(event);
}

void frmNewQuery::cmdOK_Click()
{
    // The texts go to the control as they stand; a property the control refuses is passed over.
    for (size_t i = 0; i < txtProperties.size(); ++i)
        (void)setByName(control_, kPropertyNames[i], txtProperties[i]->Text());
    // Text that JoinTypesOf does not recognise leaves TVLJoinTypesSupported as it was.
    if (const std::optional<qint32> joins = JoinTypesOf(cmbJoinTypes->Text()))
        (void)setByName(control_, "TVLJoinTypesSupported", *joins);
    // Makes exec return Accepted, which the host window reads as OK.
    accept();
}

}  // namespace tvl::demo
