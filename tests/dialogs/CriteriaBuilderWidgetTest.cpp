// The criteria keypad driven by its keys: insertion at the caret and over a selection, Clear,
// OK, Cancel and the close box, and key captions from the language file.
#include "DialogDriving.h"

#include "dialogs/criteriabuilder/frmCriteriaBuilder.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ControlArray.h"

#include <memory>

using namespace tvl;
using namespace tvl::dialogs;
using namespace dialogtest;

namespace {

// Converts a UTF-8 literal to a QString for comparison.
QString q(const char* t) { return QString::fromUtf8(t); }

// No model is installed, because the keypad takes its opening text directly.
class CriteriaBuilderTest : public ::testing::Test {
protected:
    void TearDown() override { resetDesignerGlobalDeclarations(); }

    frmCriteriaBuilder* open(const QString& text)
    {
        dialog = std::make_unique<frmCriteriaBuilder>(text);
        showNonModal(dialog.get());
        return dialog.get();
    }
    // Finds a key by its control name and clicks it with the mouse; a failed ASSERT here ends only
    // this helper, not the calling test.
    void press(const char* key)
    {
        auto* button = ui::findControl<ui::CommandButton>(dialog.get(), q(key));
        ASSERT_NE(button, nullptr) << key;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    std::unique_ptr<frmCriteriaBuilder> dialog;
};

TEST_F(CriteriaBuilderTest, EveryKeyInsertsItsCaption)
{
    // Key names paired with the captions they insert, pressed in this order.
    const std::pair<const char*, const char*> keys[] = {
        {"cmd0", "0"},
        {"cmd1", "1"},
        {"cmd2", "2"},
        {"cmd3", "3"},
        {"cmd4", "4"},
        {"cmd5", "5"},
        {"cmd6", "6"},
        {"cmd7", "7"},
        {"cmd8", "8"},
        {"cmd9", "9"},
        {"cmdPoint", "."},
        {"cmdEquals", "="},
        {"cmdGreaterThan", ">"},
        {"cmdLessThan", "<"},
        {"cmdGreaterThanorEqual", ">="},
        {"cmdLessThanorEqual", "<="},
        {"cmdNotEqual", "<>"},
        {"cmdBetween", "BETWEEN"},
        {"cmdAnd", "AND"},
        {"cmdLike", "LIKE"},
        {"cmdWildCard1", "%"},
        {"cmdWildCard2", "*"},
        {"cmdWildCard3", "?"},
        {"cmdApos", "'"},
    };
    frmCriteriaBuilder* d = open(QString());
    EXPECT_EQ(d->windowTitle(), q("Where Criteria Builder"));
    // 24 insert keys against 24 pairs below, so every insert key is pressed once.
    EXPECT_EQ(d->insertKeys.size(), 24);
    QString expected;
    for (const auto& [name, caption] : keys) {
        press(name);
        expected += q(caption);
        // The caret stays at the end after each key, so the captions accumulate in pressing order.
        EXPECT_EQ(d->txtCriteria->text(), expected) << name;
    }
    EXPECT_EQ(d->cmdDelete->text(), q("C&lear"));
}

struct KeyCase {
    const char* text;
    int selStart, selLength;
    const char* key;
    const char* expected;
};

TEST_F(CriteriaBuilderTest, KeysGoInAtTheCaretOrOverTheSelectionAndTheCaretEndsAtTheEnd)
{
    // Covers insertion at a mid caret, over part of the text, over all of it, and at the start.
    const KeyCase cases[] = {
        {"", 0, 0, "cmd5", "5"},
        {"ab", 1, 0, "cmdEquals", "a=b"},
        {"abc", 1, 1, "cmdLike", "aLIKEc"},
        {"abc", 0, 3, "cmdAnd", "AND"},
        {"> 5", 0, 0, "cmdNotEqual", "<>> 5"},
        {"x\r\ny", 3, 1, "cmdWildCard1", "x\r\n%"},  // a line break counts as in the stored text
    };
    for (const KeyCase& c : cases) {
        frmCriteriaBuilder* d = open(q(c.text));
        // Opening puts the caret at the end of the initial text.
        EXPECT_EQ(d->txtCriteria->SelStart(), d->txtCriteria->textLength()) << c.text;  // caret at the end
        select(d->txtCriteria, c.selStart, c.selLength);
        press(c.key);
        EXPECT_EQ(d->txtCriteria->text(), q(c.expected)) << c.text << " " << c.key;
        // After a key the caret goes to the end of the whole text, not to the end of the
        // insertion; for "a=b" that is 3.
        EXPECT_EQ(d->txtCriteria->SelStart(), d->txtCriteria->textLength()) << c.text;
        EXPECT_EQ(d->txtCriteria->SelLength(), 0) << c.text;
    }
}

TEST_F(CriteriaBuilderTest, OkGivesTheTextCancelAndTheCloseBoxGiveNothing)
{
    frmCriteriaBuilder* d = open(q("> 5"));
    // The opening text is kept apart from the edited one.
    EXPECT_EQ(d->originalCriteria(), q("> 5"));
    press("cmdDelete");
    EXPECT_TRUE(d->txtCriteria->text().isEmpty());
    press("cmdCriteriaOK");
    EXPECT_FALSE(d->isVisible());
    // OK on a cleared box gives an empty string, not "no result".
    EXPECT_EQ(d->result(), std::optional<QString>(QString()));

    for (bool closeBox : {false, true}) {
        // open() replaces and deletes the previous dialog.
        d = open(q("> 5"));
        press("cmd6");
        if (closeBox)
            d->close();
        else
            press("cmdCriteriaCancel");
        EXPECT_FALSE(d->isVisible()) << closeBox;
        EXPECT_FALSE(d->result().has_value()) << closeBox;
    }
}

TEST_F(CriteriaBuilderTest, AKeyCaptionFromTheLanguageFileIsWhatTheKeyInserts)
{
    QTemporaryDir dir;
    useLanguageFile(dir, {localCaption("frmCriteriaBuilder", "cmdLike", "WIE")});
    frmCriteriaBuilder* d = open(q("Name "));
    press("cmdLike");
    // The key inserts its translated caption, appended after "Name ".
    EXPECT_EQ(d->txtCriteria->text(), q("Name WIE"));
}

}  // namespace
