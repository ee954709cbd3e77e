// The controls' event rules, one table: control kind x how the value changes -> Click count.
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/TextBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabBar>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace tvl::ui;

namespace {

// A window with one control of each kind, every Click counted; clicks stay inside the window.
struct Form {
    // The window owns every control, made as its children, so each Form builds a fresh set and
    // frees them all when it goes.
    QWidget w;
    TabStrip* tab = new TabStrip(&w);
    ListBox* lst = new ListBox(&w);
    ComboBox* cmb = new ComboBox(&w);
    // A second combo, locked from the start, for the rows that set listed and unlisted text from
    // code and that pick with the keyboard.
    ComboBox* cmbLocked = new ComboBox(&w);
    OptionButton* opt0 = new OptionButton("Zero", &w);
    OptionButton* opt1 = new OptionButton("One", &w);
    CheckBox* chk = new CheckBox("Check", &w);
    // Counts the Click of any control; the constructor sets it back to 0 once the start state is
    // in place.
    int clicks = 0;
    // -99 means no tab Click has run; the tab's handler stores the argument Click carries, checked
    // as the tab shown before the change.
    int previousTab = -99;
    // Controls are laid out and filled first, then the window is shown, then the start state is
    // set, and only then are the counters cleared.
    Form()
    {
        auto* l = new QHBoxLayout(&w);
        // The braces need an explicit initializer_list type because the pointers are of different
        // control types.
        for (QWidget* c : std::initializer_list<QWidget*>{tab, lst, cmb, cmbLocked, opt0, opt1, chk}) l->addWidget(c);
        for (int i = 0; i < 3; ++i) tab->addTab(new QLabel(QString("page %1").arg(i)), QString("Tab %1").arg(i));
        lst->AddItems({"a", "b", "c"});
        cmb->AddItems({"a", "b", "c"});
        cmbLocked->setLocked(true);
        cmbLocked->AddItems({"a", "b", "c"});
        // One counter for every control whose Click carries no argument; the tab strip gets its
        // own handler to keep the previous tab too.
        auto count = [this] { ++clicks; };
        QObject::connect(tab, &TabStrip::Click, [this](int prev) {
            ++clicks;
            previousTab = prev;
        });
        QObject::connect(lst, &ListBox::Click, count);
        QObject::connect(cmb, &ComboBox::Click, count);
        QObject::connect(cmbLocked, &ComboBox::Click, count);
        QObject::connect(opt0, &OptionButton::Click, count);
        QObject::connect(opt1, &OptionButton::Click, count);
        QObject::connect(chk, &CheckBox::Click, count);
        // Shown and waited on until exposed, so tabRect, visualItemRect and widget sizes used by
        // the user rows are real and the synthetic clicks land on them.
        w.resize(900, 200);
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        // Start state: tab 1, entry 1, option 1 chosen, box checked.
        tab->setTab(1);
        (void)lst->setListIndex(1);
        (void)cmb->setListIndex(1);
        (void)cmbLocked->setListIndex(1);
        opt1->setValue(true);
        chk->setValue(vbChecked);
        // Setting tab 1, index 1, option 1 and the check may run Clicks; clearing here makes each
        // row count only what its own action runs.
        clicks = 0;
        previousTab = -99;
    }
};

// A left click with no modifiers at p, in w's own coordinates.
void clickAt(QWidget* w, QPoint p) { QTest::mouseClick(w, Qt::LeftButton, {}, p); }

// One rule: what names the case and, through the name generator, the test; act changes the value;
// clicks is how many Clicks it must run; after checks the state left behind.
struct Row {
    const char* what;
    std::function<void(Form&)> act;
    int clicks;
    std::function<bool(Form&)> after;
};

const Row kRows[] = {
    {"tab: code sets another tab", [](Form& f) { f.tab->setTab(2); }, 1,
     [](Form& f) { return f.tab->Tab() == 2 && f.previousTab == 1; }},
    {"tab: code sets the current tab", [](Form& f) { f.tab->setTab(1); }, 0, [](Form& f) { return f.tab->Tab() == 1; }},
    {"tab: user clicks another tab", [](Form& f) { clickAt(f.tab->tabBar(), f.tab->tabBar()->tabRect(0).center()); }, 1,
     [](Form& f) { return f.tab->Tab() == 0 && f.previousTab == 1; }},
    {"tab: user clicks the current tab",
     [](Form& f) { clickAt(f.tab->tabBar(), f.tab->tabBar()->tabRect(1).center()); }, 0,
     [](Form& f) { return f.tab->Tab() == 1; }},
    {"tab: hiding the current tab", [](Form& f) { f.tab->setTabVisible(1, false); }, 0,
     [](Form& f) { return f.tab->Tab() == 1 && !f.tab->TabVisible(1); }},
    {"list: code sets another index", [](Form& f) { (void)f.lst->setListIndex(2); }, 1,
     [](Form& f) { return f.lst->Text() == "c"; }},
    {"list: code sets the same index", [](Form& f) { (void)f.lst->setListIndex(1); }, 0,
     [](Form& f) { return f.lst->ListIndex() == 1; }},
    {"list: code clears the index", [](Form& f) { (void)f.lst->setListIndex(-1); }, 1,
     [](Form& f) { return f.lst->Text().isEmpty(); }},
    {"list: user clicks another entry",
     [](Form& f) { clickAt(f.lst->viewport(), f.lst->visualItemRect(f.lst->item(0)).center()); }, 1,
     [](Form& f) { return f.lst->ListIndex() == 0; }},
    {"list: user clicks the chosen entry",
     [](Form& f) { clickAt(f.lst->viewport(), f.lst->visualItemRect(f.lst->item(1)).center()); }, 0,
     [](Form& f) { return f.lst->ListIndex() == 1; }},
    {"list: removing entries",
     [](Form& f) {
         (void)f.lst->RemoveItem(1);
         // Entry 1 is chosen before RemoveItem takes it away, yet neither the removal nor Clear
         // runs a Click.
         f.lst->Clear();
     },
     0, [](Form& f) { return f.lst->ListCount() == 0; }},
    {"combo: code sets another index", [](Form& f) { (void)f.cmb->setListIndex(0); }, 1,
     [](Form& f) { return f.cmb->Text() == "a"; }},
    {"combo: code sets the same index", [](Form& f) { (void)f.cmb->setListIndex(1); }, 0,
     [](Form& f) { return f.cmb->Text() == "b"; }},
    {"combo: user picks with the keyboard",
     [](Form& f) {
         // The locked combo must hold the focus for the key to reach it; Down moves its choice
         // from 1 to 2, one Click.
         f.cmbLocked->setFocus();
         QTest::keyClick(f.cmbLocked, Qt::Key_Down);
     },
     1, [](Form& f) { return f.cmbLocked->ListIndex() == 2; }},
    {"locked combo: code sets a listed text", [](Form& f) { (void)f.cmbLocked->setText("C"); }, 1,
     [](Form& f) { return f.cmbLocked->ListIndex() == 2; }},
    {"locked combo: code sets an unlisted text", [](Form& f) { EXPECT_FALSE(f.cmbLocked->setText("zz").isOk()); }, 0,
     [](Form& f) { return f.cmbLocked->ListIndex() == 1; }},
    {"option: code chooses another", [](Form& f) { f.opt0->setValue(true); }, 1,
     [](Form& f) { return f.opt0->Value() && !f.opt1->Value(); }},
    {"option: code chooses the chosen one again", [](Form& f) { f.opt1->setValue(true); }, 1,
     [](Form& f) { return f.opt1->Value(); }},
    {"option: code clears it", [](Form& f) { f.opt1->setValue(false); }, 0, [](Form& f) { return !f.opt1->Value(); }},
    {"option: user clicks another", [](Form& f) { clickAt(f.opt0, QPoint(5, f.opt0->height() / 2)); }, 1,
     [](Form& f) { return f.opt0->Value() && !f.opt1->Value(); }},
    {"option: user clicks the chosen one", [](Form& f) { clickAt(f.opt1, QPoint(5, f.opt1->height() / 2)); }, 0,
     [](Form& f) { return f.opt1->Value(); }},
    {"check: code sets another value", [](Form& f) { f.chk->setValue(vbUnchecked); }, 1,
     [](Form& f) { return f.chk->Value() == vbUnchecked; }},
    {"check: code sets the same value", [](Form& f) { f.chk->setValue(vbChecked); }, 0,
     [](Form& f) { return f.chk->Value() == vbChecked; }},
    {"check: user clicks", [](Form& f) { clickAt(f.chk, QPoint(5, f.chk->height() / 2)); }, 1,
     [](Form& f) { return f.chk->Value() == vbUnchecked; }},
    {"check: user clicks a grayed box",
     [](Form& f) {
         // Graying from code may run a Click of its own, so the count is cleared before the user
         // click; that click turns the grayed box checked and runs one Click.
         f.chk->setValue(vbGrayed);
         f.clicks = 0;
         clickAt(f.chk, QPoint(5, f.chk->height() / 2));
     },
     1, [](Form& f) { return f.chk->Value() == vbChecked; }},
};

// Each row of kRows runs in a Form of its own.
class EventRules : public ::testing::TestWithParam<Row> {};

TEST_P(EventRules, ClickRunsAsTheRulesSay)
{
    Form f;
    const Row& row = GetParam();
    row.act(f);  // no event loop runs between the action and the check: Click ran inside it
    EXPECT_EQ(f.clicks, row.clicks) << row.what;
    EXPECT_TRUE(row.after(f)) << row.what;
}

// Test names allow only letters, digits and underscores, so every other character becomes '_':
// "tab: code sets another tab" gives "tab__code_sets_another_tab"; the cast keeps isalnum away
// from negative char values.
INSTANTIATE_TEST_SUITE_P(Controls, EventRules, ::testing::ValuesIn(kRows), [](const auto& info) {
    std::string n = info.param.what;
    for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
});

// Click runs after the tab is stored, so a handler reading Tab() inside it already gets 2.
TEST(EventRules, TabHandlerSeesTheNewTabWhileTheSetterRuns)
{
    Form f;
    int seenTab = -1;
    QObject::connect(f.tab, &TabStrip::Click, [&](int) { seenTab = f.tab->Tab(); });
    f.tab->setTab(2);
    EXPECT_EQ(seenTab, 2);
}

TEST(EventRules, ComboChangeForTextFromCodeAndTyping)
{
    Form f;
    int changes = 0;
    // Change, unlike Click, follows the text: a new text from code runs one, the same text again
    // none, one typed key one more, and none of these runs a Click.
    QObject::connect(f.cmb, &ComboBox::Change, [&] { ++changes; });
    (void)f.cmb->setText("typed");
    EXPECT_EQ(changes, 1);
    (void)f.cmb->setText("typed");
    EXPECT_EQ(changes, 1);
    f.cmb->setFocus();
    QTest::keyClick(f.cmb, Qt::Key_X);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(f.clicks, 0);
}

// Many entries go in at once: no event, the text shown stays, nothing is chosen, and the entries
// keep their order, their numbers and the combo's rules for one entry (sorted, removed, found).
TEST(Lists, ComboTakesManyEntriesAtOnce)
{
    // No window is needed: this test only calls methods and counts events.
    ComboBox cmb;
    int events = 0;
    QObject::connect(&cmb, &ComboBox::Click, [&] { ++events; });
    QObject::connect(&cmb, &ComboBox::Change, [&] { ++events; });
    QStringList many;
    // Entry i reads i % 7 and " Zoë"; the last, 99999, is 99999 - 7 * 14285 = 4, hence "4 Zoë"
    // below.
    for (int i = 0; i < 100000; ++i) many << QString::number(i % 7) + QStringLiteral(" Zoë");
    cmb.AddItems(many);
    // An empty list adds nothing and runs nothing.
    cmb.AddItems({});
    EXPECT_EQ(events, 0);
    EXPECT_EQ(cmb.ListCount(), 100000);
    EXPECT_EQ(cmb.ListIndex(), -1);
    EXPECT_EQ(cmb.Text(), QString());
    EXPECT_EQ(cmb.List(99999), QStringLiteral("4 Zoë"));
    // NewIndex is the place of the last entry AddItems put in, 99999 for unsorted entries.
    EXPECT_EQ(cmb.NewIndex(), 99999);
    (void)cmb.setText(QStringLiteral("typed"));
    // The entries x and y go to 100000 and 100001 and leave the typed field text as it was.
    cmb.AddItems({QStringLiteral("x"), QStringLiteral("y")});
    EXPECT_EQ(cmb.Text(), QStringLiteral("typed"));
    cmb.setItemData(100001, 42);
    EXPECT_EQ(cmb.ItemData(100001), 42);
    // An entry whose data was never set gives 0.
    EXPECT_EQ(cmb.ItemData(0), 0);
    ASSERT_TRUE(cmb.RemoveItem(0).isOk());
    // Removing "0 Zoë" moves every entry up one place, so "1 Zoë" is now first and y goes from
    // 100001 to 100000.
    EXPECT_EQ(cmb.List(0), QStringLiteral("1 Zoë"));
    EXPECT_EQ(cmb.findText(QStringLiteral("y")), 100000);
    cmb.Clear();
    EXPECT_EQ(cmb.ListCount(), 0);
    EXPECT_EQ(cmb.Text(), QString());

    // Sorted: Apple, banana and pear, then cherry lands between banana and pear at 2, which
    // NewIndex reports.
    ComboBox sorted;
    sorted.setSorted(true);
    sorted.AddItems({QStringLiteral("pear"), QStringLiteral("Apple"), QStringLiteral("banana")});
    sorted.AddItem(QStringLiteral("cherry"));
    EXPECT_EQ(sorted.List(0), QStringLiteral("Apple"));
    EXPECT_EQ(sorted.List(2), QStringLiteral("cherry"));
    EXPECT_EQ(sorted.NewIndex(), 2);
}

// Entries that stand for values: a pick from the open list puts the entry's own text into the
// field and gives its value while the field holds that text unedited; typing, setText and a change
// of the entries end the pick. A value may be Null and its text empty, and still be picked.
TEST(Lists, ComboGivesThePickedEntrysValue)
{
    QWidget w;
    auto* cmb = new ComboBox(&w);
    (new QHBoxLayout(&w))->addWidget(cmb);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Three parallel lists of three entries; the last gives each entry's value: a text with a
    // leading space, an empty string and a null QVariant.
    cmb->AddItems({QStringLiteral(" Leeds"), QString(), QString()},
                  {QStringLiteral(" Leeds"), QString(), QStringLiteral("(Null)")},
                  {QVariant(QStringLiteral(" Leeds")), QVariant(QString(QLatin1String(""))), QVariant()});
    EXPECT_EQ(cmb->PickedValue(), std::nullopt);
    // Opens the drop-down and clicks the middle of the given row, as a user picks it.
    auto pick = [cmb](int row) {
        cmb->showPopup();
        QAbstractItemView* list = cmb->view();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(row, 0)).center());
    };
    pick(0);
    EXPECT_EQ(cmb->Text(), QStringLiteral(" Leeds"));
    EXPECT_EQ(cmb->PickedValue(), QVariant(QStringLiteral(" Leeds")));
    cmb->setFocus();
    QTest::keyClick(cmb, Qt::Key_X);
    EXPECT_EQ(cmb->PickedValue(), std::nullopt);
    // Backspace removes the X, so the field again reads " Leeds", but as typed text it gives no
    // value.
    QTest::keyClick(cmb, Qt::Key_Backspace);  // the same text again, typed
    EXPECT_EQ(cmb->Text(), QStringLiteral(" Leeds"));
    EXPECT_EQ(cmb->PickedValue(), std::nullopt);
    pick(2);
    ASSERT_TRUE(cmb->PickedValue().has_value());
    // Entry 2's value is a null QVariant and still counts as picked: the optional holds it.
    EXPECT_TRUE(cmb->PickedValue()->isNull());
    pick(1);
    // An empty string value is kept apart from a null one.
    EXPECT_EQ(cmb->PickedValue(), QVariant(QString(QLatin1String(""))));
    // Choosing by index from code also gives the entry's value; setText of that same text then
    // ends the pick.
    ASSERT_TRUE(cmb->setListIndex(0).isOk());
    EXPECT_EQ(cmb->PickedValue(), QVariant(QStringLiteral(" Leeds")));
    ASSERT_TRUE(cmb->setText(QStringLiteral(" Leeds")).isOk());
    EXPECT_EQ(cmb->PickedValue(), std::nullopt);
    ASSERT_TRUE(cmb->setListIndex(1).isOk());
    // Inserting an entry at 0 changes the entries and so ends the pick of entry 1.
    cmb->AddItem(QStringLiteral("first"), 0);
    EXPECT_EQ(cmb->PickedValue(), std::nullopt);
    // Entries without values give none.
    ComboBox plain;
    plain.AddItems({QStringLiteral("a")});
    ASSERT_TRUE(plain.setListIndex(0).isOk());
    EXPECT_EQ(plain.PickedValue(), std::nullopt);
}

TEST(Lists, SortedInsertItemDataAndMultiSelect)
{
    ListBox lst;
    lst.setSorted(true);
    // The empty text sorts first, and "Apple" comes before "apple".
    lst.AddItems({"pear", "Apple", "banana", "", "apple"});
    EXPECT_EQ(lst.ListCount(), 5);
    const QStringList expected{"", "Apple", "apple", "banana", "pear"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(lst.List(i), expected[i]);
    lst.AddItem("cherry");
    // "", Apple, apple, banana, then cherry at 4, ahead of pear.
    EXPECT_EQ(lst.NewIndex(), 4);
    lst.setItemData(4, 77);
    EXPECT_EQ(lst.ItemData(4), 77);
    // With six entries, index 9 is out of range and refused.
    EXPECT_FALSE(lst.setListIndex(9).isOk());

    lst.setMultiSelect(true);
    int clicks = 0;
    QObject::connect(&lst, &ListBox::Click, [&] { ++clicks; });
    (void)lst.setSelected(1, true);
    (void)lst.setSelected(3, true);
    (void)lst.setSelected(3, true);
    // Selecting 3 a second time changes nothing, so two calls run Click and the third does not.
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(lst.SelCount(), 2);
    EXPECT_TRUE(lst.Selected(1));
    EXPECT_FALSE(lst.Selected(2));
}

// Taking the focus chooses nothing: a list without a chosen entry keeps ListIndex -1 and runs no
// Click, and choosing its first entry from code then runs Click and shows it chosen.
TEST(Lists, FocusChoosesNoEntry)
{
    Form f;
    (void)f.lst->setListIndex(-1);
    QApplication::setActiveWindow(&f.w);
    f.clicks = 0;
    f.lst->setFocus();
    ASSERT_TRUE(f.lst->hasFocus());
    EXPECT_EQ(f.clicks, 0);
    EXPECT_EQ(f.lst->ListIndex(), -1);
    EXPECT_TRUE(f.lst->setListIndex(0).isOk());
    EXPECT_EQ(f.clicks, 1);
    EXPECT_TRUE(f.lst->Selected(0));
    EXPECT_EQ(f.lst->Text(), QStringLiteral("a"));
}

TEST(ControlArrays, FoundByNameAndIndex)
{
    QWidget w;
    CommandButton* run[2];
    for (int i = 0; i < 2; ++i) {
        run[i] = new CommandButton(i ? "Stop" : "Execute", &w);
        // The first button made gets index 1 and the second index 0, so lookup must go by index,
        // not by order of creation.
        setControlName(run[i], "cmdRunQuery", 1 - i);  // created out of order on purpose
    }
    auto* single = new CommandButton("Exit", &w);
    setControlName(single, "cmdExit");
    // findControl matches name and index; index 2 exists for no button and gives nullptr.
    EXPECT_EQ(findControl<CommandButton>(&w, "cmdRunQuery", 0), run[1]);
    EXPECT_EQ(findControl<CommandButton>(&w, "cmdRunQuery", 1), run[0]);
    EXPECT_EQ(findControl<CommandButton>(&w, "cmdRunQuery", 2), nullptr);
    EXPECT_EQ(findControl<CommandButton>(&w, "cmdExit"), single);
    // A control named without an index reports -1.
    EXPECT_EQ(controlIndex(single), -1);
    // The array comes ordered by index, so element 0 is the button made second.
    const auto all = controlArray<CommandButton>(&w, "cmdRunQuery");
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0], run[1]);

    int clicks = 0;
    QObject::connect(run[1], &CommandButton::Click, [&] { ++clicks; });
    // The first setValue(true) runs Click; once the button is disabled, the same call runs none,
    // leaving the count at 1.
    run[1]->setValue(true);
    run[1]->setEnabled(false);
    run[1]->setValue(true);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
