/*
 * Builds the criteria keypad from a table of keys and connects every key to one insertion routine.
 * That routine splices the key's caption into the text box at the caret or over the selection,
 * then moves the caret to the end. The constructor places the text box, the keys, Clear, OK and
 * Cancel, stores the incoming text and then runs Form_Load, which shows that text and applies the
 * UI language and text direction. OK copies the box's text into result_ and accepts. Cancel, and
 * reject() which routes to it, clear result_ and reject.
 */
#include "dialogs/criteriabuilder/frmCriteriaBuilder.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/widgets/ApplyUILanguage.h"
#include "dialogs/common/DialogForm.h"
#include "dialogs/rules/CaretInsert.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/RightToLeft.h"

namespace tvl::dialogs {

namespace {

// One keypad key: its object name, the caption it shows and inserts, and its left, top and width
// in twips. Every key shares the height kKeyHeight.
struct Key {
    const char* name;
    const char* caption;
    int left, top, width;
};

constexpr int kKeyHeight = 375;
// The Clear, OK and Cancel column starts at the digits' left edge. Its width of 1500 spans the
// three digit columns: 6060 + 480 − 5040.
constexpr int kBlockLeft = 5040;
constexpr int kBlockWidth = 1500;
// Digits in three columns to the right of the text; two rows of operators and words under it.
constexpr Key kInsertKeys[] = {
    {"cmd0", "0", 5040, 1380, 990},
    {"cmd1", "1", 5040, 120, 480},
    {"cmd2", "2", 5550, 120, 480},
    {"cmd3", "3", 6060, 120, 480},
    {"cmd4", "4", 5040, 540, 480},
    {"cmd5", "5", 5550, 540, 480},
    {"cmd6", "6", 6060, 540, 480},
    {"cmd7", "7", 5040, 960, 480},
    {"cmd8", "8", 5550, 960, 480},
    {"cmd9", "9", 6060, 960, 480},
    {"cmdPoint", ".", 6060, 1380, 480},
    {"cmdEquals", "=", 120, 2175, 540},
    {"cmdGreaterThan", ">", 720, 2175, 540},
    {"cmdLessThan", "<", 1320, 2175, 540},
    {"cmdGreaterThanorEqual", ">=", 1920, 2175, 540},
    {"cmdLessThanorEqual", "<=", 2520, 2175, 540},
    {"cmdNotEqual", "<>", 3120, 2175, 540},
    {"cmdBetween", "BETWEEN", 3720, 2175, 1200},
    {"cmdAnd", "AND", 3750, 2625, 1170},
    {"cmdLike", "LIKE", 120, 2625, 1170},
    {"cmdWildCard1", "%", 1350, 2625, 540},
    {"cmdWildCard2", "*", 1950, 2625, 540},
    {"cmdWildCard3", "?", 2550, 2625, 540},
    {"cmdApos", "'", 3150, 2625, 540},
};

}  // namespace

frmCriteriaBuilder::frmCriteriaBuilder(const QString& criteria, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCriteriaBuilder"));
    setWindowTitle(QStringLiteral("Where Criteria Builder"));
    txtCriteria = PlaceControl<ui::RichTextBox>(this, "txtCriteria", 120, 120, 4800, 1935);
    txtCriteria->setLineWrapMode(QTextEdit::WidgetWidth);
    QFont textFont = txtCriteria->font();
    textFont.setPointSizeF(9);
    txtCriteria->setFont(textFont);

    // insertKeys keeps the table's order, and the point lookup below depends on that order.
    for (const Key& k : kInsertKeys) {
        auto* key = PlaceControl<ui::CommandButton>(this, k.name, k.left, k.top, k.width, kKeyHeight,
                                                    QString::fromLatin1(k.caption));
        // Each key's click runs the one insertion with the key itself.
        connect(key, &ui::CommandButton::Click, this, [this, key] { InsertButtonCaption(key); });
        insertKeys << key;
    }
    // The point is hard to see in the keys' font.
    auto* point = insertKeys.at(10);
    QFont pointFont = point->font();
    pointFont.setPointSizeF(13.5);
    pointFont.setBold(true);
    point->setFont(pointFont);

    cmdDelete = PlaceControl<ui::CommandButton>(this, "cmdDelete", kBlockLeft, 1800, kBlockWidth, kKeyHeight,
                                                QStringLiteral("C&lear"));
    cmdCriteriaOK = PlaceControl<ui::CommandButton>(this, "cmdCriteriaOK", kBlockLeft, 2250, kBlockWidth, kKeyHeight,
                                                    QStringLiteral("&OK"));
    cmdCriteriaCancel = PlaceControl<ui::CommandButton>(this, "cmdCriteriaCancel", kBlockLeft, 2700, kBlockWidth,
                                                        kKeyHeight, QStringLiteral("&Cancel"));
    // The window is 5040 + 1500 + 120 = 6660 twips wide and 2700 + 375 + 150 = 3225 twips high, so
    // Cancel is the lowest control.
    SetFixedDialogFrame(this, kBlockLeft + kBlockWidth + 120, 2700 + kKeyHeight + 150);

    connect(cmdDelete, &ui::CommandButton::Click, this, &frmCriteriaBuilder::cmdDelete_Click);
    connect(cmdCriteriaOK, &ui::CommandButton::Click, this, &frmCriteriaBuilder::cmdCriteriaOK_Click);
    connect(cmdCriteriaCancel, &ui::CommandButton::Click, this, &frmCriteriaBuilder::cmdCriteriaCancel_Click);

    // Stored before Form_Load, which reads it to fill the text box.
    mOriginalCriteria = criteria;
    Form_Load();
}

void frmCriteriaBuilder::Form_Load()
{
    // No control of the keypad carries a caption tag, so the string table changes nothing here.
    txtCriteria->setText(mOriginalCriteria);
    txtCriteria->setSelStart(txtCriteria->textLength());
    // A caption the language file gives a key is also the text the key inserts.
    ApplyUILanguage(this, QString());
    ui::setRightToLeft(this, G().gUITextRightToLeft);
}

void frmCriteriaBuilder::InsertButtonCaption(ui::CommandButton* button)
{
    // The caption is read at click time, so a caption replaced by the language file is what gets
    // inserted.
    const Spliced s =
        SpliceAtCaret(txtCriteria->text(), txtCriteria->SelStart(), txtCriteria->SelLength(), button->text());
    txtCriteria->setText(s.text);
    // Whatever the insertion point was, the caret ends at the end of the whole text.
    txtCriteria->setSelStart(txtCriteria->textLength());
}

// Clear empties the box only; result_ is untouched until OK or Cancel.
void frmCriteriaBuilder::cmdDelete_Click() { txtCriteria->setText(QString()); }

void frmCriteriaBuilder::cmdCriteriaOK_Click()
{
    // The text is stored even when it equals the original.
    result_ = txtCriteria->text();
    done(Accepted);
}

void frmCriteriaBuilder::cmdCriteriaCancel_Click()
{
    result_.reset();
    done(Rejected);
}

// Sending the close box through Cancel makes it clear result_ exactly as the Cancel button does.
void frmCriteriaBuilder::reject() { cmdCriteriaCancel_Click(); }

}  // namespace tvl::dialogs
