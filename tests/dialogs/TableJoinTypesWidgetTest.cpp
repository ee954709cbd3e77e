// The join type dialog driven by its option buttons offscreen: captions by tag, the code each
// option stands for, what OK and Cancel give out, and the launchers' exchange of the code.
#include "DialogDriving.h"

#include "dialogs/DialogLauncher.h"
#include "dialogs/rules/JoinTypeCodes.h"
#include "dialogs/tablejointypes/frmTableJoinTypes.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/OptionButton.h"

#include <QLabel>
#include <memory>

using namespace tvl;
using namespace tvl::dialogs;
using namespace dialogtest;

namespace {

QString q(const char* t) { return QString::fromUtf8(t); }

class TableJoinTypesTest : public ::testing::Test {
protected:
    // SetUp installs a fresh default Model as the shared designer state, so each dialog opens on
    // the same rows whatever an earlier test left.
    void SetUp() override { Model().install(); }
    // TearDown resets the designer globals, so a setting such as gUITextRightToLeft does not carry
    // into the next test.
    void TearDown() override { resetDesignerGlobalDeclarations(); }
};

TEST_F(TableJoinTypesTest, LabelsAndButtonsTakeTheirCaptionsTheWindowKeepsItsOwn)
{
    G().gUITextRightToLeft = true;  // not applied to this dialog
    frmTableJoinTypes d;
    showNonModal(&d);
    EXPECT_EQ(d.windowTitle(), q(" Join Properties"));
    EXPECT_EQ(d.Label4->text(), q("1: All records from right and left Tables that match."));
    EXPECT_EQ(d.Label1->text(),
              q("2: All records from left table and only those records from the right Table that match"));
    EXPECT_EQ(d.Label2->text(),
              q("3: All records from right table and only those records from the left Table that match."));
    EXPECT_EQ(d.cmdOK->text(), q("&OK"));
    EXPECT_EQ(d.cmdCancel->text(), q("&Cancel"));
    EXPECT_EQ(d.Frame1->title(), QString());
    // The right-to-left flag set above must still leave this dialog laid out left to right.
    EXPECT_EQ(d.layoutDirection(), Qt::LeftToRight);
    // Opened without a code, none of the three options starts chosen and JoinType is empty.
    for (auto* o : d.optJoinType) EXPECT_FALSE(o->Value());
    EXPECT_EQ(d.JoinType(), QString());
}

TEST_F(TableJoinTypesTest, TheLastOptionClickedGivesTheCode)
{
    // Each case gives the code the dialog opens with, the option indexes clicked in order, whether
    // OK or Cancel closes it, the JoinType expected after the clicks and the result expected after
    // closing, where nullopt means no result at all. For example, in "option 0 then option 1" the
    // second click wins, so JoinType is "=>".
    const struct {
        const char* name;
        const char* codeIn;
        std::vector<int> clicks;
        bool ok;
        const char* joinType;
        std::optional<const char*> result;
    } cases[] = {
        {"option 2 then OK", "", {2}, true, "<=", "<="},
        {"option 0 then option 1", "", {0, 1}, true, "=>", "=>"},
        {"Cancel without a click", "", {}, false, "", std::nullopt},
        {"OK without a click", "", {}, true, "", ""},
        {"a code chooses its option", "=>", {}, true, "=>", "=>"},
        {"a code without an option chooses none", "<>", {}, true, "", ""},
        {"a chosen code, another click, Cancel", "=", {2}, false, "<=", std::nullopt},
    };
    for (const auto& c : cases) {
        frmTableJoinTypes d(q(c.codeIn));
        showNonModal(&d);
        // Exactly the option JoinTypeOption maps the opening code to must start set; "<>" maps to
        // none of the three, so all stay off and JoinType stays empty.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(d.optJoinType[size_t(i)]->Value(), i == JoinTypeOption(q(c.codeIn))) << c.name;
        for (int i : c.clicks) QTest::mouseClick(d.optJoinType[size_t(i)], Qt::LeftButton);
        EXPECT_EQ(d.JoinType(), q(c.joinType)) << c.name;
        (c.ok ? d.cmdOK : d.cmdCancel)->click();
        EXPECT_FALSE(d.isVisible()) << c.name;
        ASSERT_EQ(d.result().has_value(), c.result.has_value()) << c.name;
        if (c.result) {
            EXPECT_EQ(*d.result(), q(*c.result)) << c.name;
        }
    }
}

TEST_F(TableJoinTypesTest, TheLaunchersHandTheCodeInAndOut)
{
    RealDialogLauncher real;
    QString code = q("<=");
    // whenShown registers a callback that drives the next frmTableJoinTypes once it is shown, so
    // the ShowTableJoinTypes call below returns only after the callback clicks or closes.
    whenShown<frmTableJoinTypes>([](frmTableJoinTypes* d) {
        // The "<=" passed in preselects option 2.
        EXPECT_TRUE(d->optJoinType[2]->Value());
        QTest::mouseClick(d->optJoinType[0], Qt::LeftButton);
        d->cmdOK->click();
    });
    EXPECT_EQ(real.ShowTableJoinTypes(nullptr, code), DialogOutcome::Accepted);
    // OK copies the clicked option's code back into the in/out argument, so option 0 turns "<="
    // into "=".
    EXPECT_EQ(code, q("="));
    whenShown<frmTableJoinTypes>([](frmTableJoinTypes* d) {
        QTest::mouseClick(d->optJoinType[1], Qt::LeftButton);
        // Closing the window counts as Cancelled and leaves the code as it was, despite the click
        // on option 1.
        d->close();
    });
    EXPECT_EQ(real.ShowTableJoinTypes(nullptr, code), DialogOutcome::Cancelled);
    EXPECT_EQ(code, q("="));

    ScriptedDialogLauncher scripted;
    // While the guard lives, Dialogs() answers through the scripted launcher, which shows no
    // window.
    DialogLauncherOverride guard(scripted);
    scripted.answerTableJoinTypes(q("=>"));
    EXPECT_EQ(Dialogs().ShowTableJoinTypes(nullptr, code), DialogOutcome::Accepted);
    EXPECT_EQ(code, q("=>"));
    // With only one answer scripted, the second call reports Cancelled and keeps "=>".
    EXPECT_EQ(Dialogs().ShowTableJoinTypes(nullptr, code), DialogOutcome::Cancelled);
    EXPECT_EQ(code, q("=>"));
    // The scripted launcher records each call with the code it was handed: first "=", left by the
    // real dialog, then "=>", written by the first scripted answer.
    ASSERT_EQ(scripted.calls().size(), 2u);
    EXPECT_EQ(scripted.calls()[0].kind, ScriptedDialogLauncher::Call::TableJoinTypes);
    EXPECT_EQ(scripted.calls()[0].text, q("="));
    EXPECT_EQ(scripted.calls()[1].text, q("=>"));
}

}  // namespace
