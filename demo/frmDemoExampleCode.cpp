/*
 * Builds the sample-code viewer: a combo of sample items above a read-only, unwrapped, fixed-font
 * pane that shows the chosen item's file from the install folder. The combo stays locked except
 * while its list is open. DropDown unlocks it, Click loads the chosen item's file and relocks it,
 * CloseUp relocks it, and Change puts the text back to mCodeType, which Click and Change share.
 * The constructor connects the handlers before it calls Form_Load, which loads the first item's
 * sample.
 */
#include "demo/frmDemoExampleCode.h"

#include "demo/DemoWidgets.h"
#include "demo/DropDownComboBox.h"
#include "demo/rules/DemoTexts.h"
#include "demo/rules/SampleFiles.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace tvl::demo {

frmDemoExampleCode::frmDemoExampleCode(const QString& installFolder, QWidget* parent)
    : QDialog(parent), installFolder_(installFolder)
{
    setObjectName(QStringLiteral("frmDemoExampleCode"));
    setWindowTitle(QString::fromLatin1(kViewerCaption));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedClientTwips(this, 10665, 6945);
    setPoints(this, 8.25);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    layout->addLayout(top);
    lblCodeType = named(new QLabel(QStringLiteral("Sample Code : "), this), "lblCodeType");
    top->addWidget(lblCodeType);
    cmbCode = named(new DropDownComboBox(this), "cmbCode");
    setPoints(cmbCode, cmbCode->font().pointSizeF(), true);
    // Items are added in kSampleItems order, so list index 0 below is that array's first entry.
    for (const SampleItem& s : kSampleItems) cmbCode->AddItem(QString::fromLatin1(s.item));
    cmbCode->setLocked(true);
    (void)cmbCode->setListIndex(0);  // "VBScript"; no handler is connected yet
    cmbCode->setMinimumWidth(ui::twipsToPixelsX(2700, cmbCode));
    top->addWidget(cmbCode);
    lblCopy = named(new QLabel(QStringLiteral("(Ctrl + C) to copy highlighted code"), this), "lblCopy");
    top->addWidget(lblCopy);
    top->addStretch(1);

    rtxtCode = named(new QPlainTextEdit(this), "rtxtCode");
    rtxtCode->setReadOnly(true);
    rtxtCode->setLineWrapMode(QPlainTextEdit::NoWrap);
    rtxtCode->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    rtxtCode->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    layout->addWidget(rtxtCode, 1);

    // These connections come after setListIndex(0), so the initial selection runs no Click and
    // loads nothing; the first sample comes only from Form_Load.
    connect(cmbCode, &DropDownComboBox::DropDown, this, &frmDemoExampleCode::cmbCode_DropDown);
    connect(cmbCode, &ui::ComboBox::Click, this, &frmDemoExampleCode::cmbCode_Click);
    connect(cmbCode, &ui::ComboBox::Change, this, &frmDemoExampleCode::cmbCode_Change);
    // A list closed without a choice locks the box again as well.
    connect(cmbCode, &DropDownComboBox::CloseUp, this, [this] { cmbCode->setLocked(true); });
    Form_Load();
    // A dialog with an owner opens centred on it.
}

void frmDemoExampleCode::Form_Load()
{
    // mCodeType is set before anything is shown, so a Change fired during loading already has an
    // item to restore.
    mCodeType = QString::fromLatin1(kFirstSampleItem);
    loadSample(*SampleFileOf(mCodeType));
}

void frmDemoExampleCode::cmbCode_DropDown() { cmbCode->setLocked(false); }

void frmDemoExampleCode::cmbCode_Click()
{
    const QString chosen = cmbCode->Text();
    // An item with no sample file leaves the previous sample in the pane, but mCodeType still
    // takes the chosen text, so Change will restore that item.
    if (const std::optional<QString> file = SampleFileOf(chosen)) loadSample(*file);
    mCodeType = chosen;
    cmbCode->setLocked(true);
}

void frmDemoExampleCode::cmbCode_Change()
{
    // Typed text never stands: the box shows the item whose sample is on display.
    (void)cmbCode->setText(mCodeType);
}

void frmDemoExampleCode::loadSample(const QString& file)
{
    // setPlainText replaces the whole pane and clears its undo history, so samples never
    // accumulate.
    rtxtCode->setPlainText(ReadSampleFile(installFolder_, file).text);
}

}  // namespace tvl::demo
