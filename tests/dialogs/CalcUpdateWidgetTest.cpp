// The UPDATE SET value editor driven by its controls: OK always available, the value without
// its leading blanks, insertions, the column's size, Cancel and the close box.
#include "DialogDriving.h"

#include "dialogs/calcupdate/frmCalcUpdate.h"
#include "platform/ui/CommandButton.h"

#include <memory>

using namespace tvl;
using namespace tvl::dialogs;
using namespace dialogtest;

namespace {

// Converts a UTF-8 literal to a QString for comparison.
QString q(const char* t) { return QString::fromUtf8(t); }

class CalcUpdateTest : public ::testing::Test {
protected:
    void SetUp() override { Model().install(); }
    void TearDown() override { resetDesignerGlobalDeclarations(); }

    // The cell's current value goes in through gCalcExpression before the request is read;
    // maxLength is the column's size, and the value is refused when longer.
    frmCalcUpdate* open(const QString& cell, long maxLength = 550)
    {
        G().gCalcExpression = cell;
        dialog = std::make_unique<frmCalcUpdate>(ReadCalcUpdateRequest(G(), maxLength));
        showNonModal(dialog.get());
        return dialog.get();
    }

    std::unique_ptr<frmCalcUpdate> dialog;
};

TEST_F(CalcUpdateTest, AnEmptyCellOpensEmptyWithOkAvailable)
{
    frmCalcUpdate* d = open(QString());
    EXPECT_EQ(d->windowTitle(), q(" [UPDATE] SQL - [Criteria Builder]"));
    EXPECT_EQ(d->fraCriteria->title(), q("Criteria"));
    EXPECT_TRUE(d->txtCriteria->text().isEmpty());
    EXPECT_TRUE(d->cmdOK->isEnabled());
    // Three fields come from the default model.
    EXPECT_EQ(d->lstCalcFields->ListCount(), 3);
    d->cmdOK->click();
    EXPECT_FALSE(d->isVisible());
    // An OK on an empty value yields an empty string, which is distinct from no result.
    EXPECT_EQ(d->result(), std::optional<QString>(QString()));
}

TEST_F(CalcUpdateTest, BuildsAValueAndDropsItsLeadingBlanks)
{
    frmCalcUpdate* d = open(q("  Orders.Freight "));
    EXPECT_EQ(d->txtCriteria->text(), q("  Orders.Freight "));
    // Characters 2 to 15 are "Orders.Freight" (14 characters), so the two leading blanks and the
    // trailing blank survive.
    select(d->txtCriteria, 2, 14);
    doubleClick(d->lstFunctions, q("ROUND()"));  // replaces the selection, no blank
    EXPECT_EQ(d->txtCriteria->text(), q("  ROUND() "));
    EXPECT_EQ(d->txtCriteria->SelStart(), d->txtCriteria->textLength() - 1);  // before the last character
    // Caret 8 is just inside the parentheses, since "(" sits at index 7 of "  ROUND() ".
    select(d->txtCriteria, 8);
    doubleClick(d->lstCalcFields, q("Amount"));
    EXPECT_EQ(d->txtCriteria->SelStart(), d->txtCriteria->textLength());  // fields and operators: caret to the end
    // After "  ROUND(Orders.Amount) ", Orders.Amount fills indices 8 to 20, so caret 21 is just
    // before ")".
    select(d->txtCriteria, 21);
    doubleClick(d->lstOperators, q("*"));
    EXPECT_EQ(d->txtCriteria->text(), q("  ROUND(Orders.Amount*) "));
    // Index 22 is just after the inserted "*" and before ")".
    select(d->txtCriteria, 22);
    QTest::keyClicks(d->txtCriteria, q("1.1"));
    EXPECT_EQ(d->txtCriteria->text(), q("  ROUND(Orders.Amount*1.1) "));
    d->cmdClear->click();
    EXPECT_TRUE(d->txtCriteria->text().isEmpty());
    EXPECT_TRUE(d->cmdOK->isEnabled());  // Clear leaves OK available
    doubleClick(d->lstFunctions, q("UPPER"));
    // With the text empty and nothing selected, the function gets a leading blank.
    EXPECT_EQ(d->txtCriteria->text(), q(" UPPER"));
    d->cmdOK->click();
    // OK drops the leading blank, so the value is "UPPER".
    EXPECT_EQ(d->result(), std::optional<QString>(q("UPPER")));
}

TEST_F(CalcUpdateTest, AValueLongerThanItsColumnIsRefused)
{
    ScriptedBoxes boxes;
    frmCalcUpdate* d = open(QString(), 10);
    // The text is 13 characters, but 10 once its three leading blanks are dropped, which is
    // exactly the limit.
    d->txtCriteria->setText(q("   0123456789"));  // fits once its leading blanks are gone
    // The added "A" makes the value 11 characters after trimming, one over the limit.
    d->txtCriteria->setText(d->txtCriteria->text() + q("A"));
    d->cmdOK->click();
    ASSERT_EQ(boxes.boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.boxes.asked().front().prompt, q("The text is too long.\r\nAt most 10 characters are allowed."));
    EXPECT_EQ(boxes.boxes.asked().front().style, ui::vbExclamation);
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(d->result().has_value());
    d->txtCriteria->setText(q("   0123456789"));
    d->cmdOK->click();
    // The same text is accepted once it fits, and is returned without its leading blanks.
    EXPECT_EQ(d->result(), std::optional<QString>(q("0123456789")));
}

TEST_F(CalcUpdateTest, CancelAndTheCloseBoxGiveNoResult)
{
    // A fresh dialog on each pass; the cell value "5" was changed in the box, yet no result is
    // given.
    for (bool closeBox : {false, true}) {
        frmCalcUpdate* d = open(q("5"));
        d->txtCriteria->setText(q("6"));
        if (closeBox)
            d->close();
        else
            d->cmdCancel->click();
        EXPECT_FALSE(d->isVisible()) << closeBox;
        EXPECT_FALSE(d->result().has_value()) << closeBox;
    }
}

}  // namespace
