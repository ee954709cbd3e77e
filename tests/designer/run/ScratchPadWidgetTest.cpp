// The SQL scratch pad of the real designer: opening and closing it, the enabling of Execute and
// Save, copies of the chosen statement, save and open round trips through the scripted file
// dialog with the questions before changed text is replaced, and the pad as the run source.
#include "ActionFixture.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/clsTableAndField.h"
#include "core/clsMapFieldToDBField.h"
#include "core/clsMapTableToDBTable.h"
#include "core/clsField.h"
#include "core/clsTable.h"
#include "designer/run/rules/ScratchPadText.h"
#include "platform/ui/DocumentFolder.h"
#include "platform/ui/FileDialog.h"
#include "tests/demo/ModalScript.h"
#include "tests/support/OwnHome.h"

#include <QDir>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QStringEncoder>
#include <QTest>
#include <QLabel>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace tvl;
using tvltest::ActionHost;
using tvltest::q;

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Pad : public ActionHost {
protected:
    void SetUp() override
    {
        ActionHost::SetUp();
        ASSERT_NO_FATAL_FAILURE(showOrders());
        pad().cmdEditSQL_Click(0);
    }

    run::ScratchPad& pad() { return f->scratchPad(); }
    QString text() { return ui().txtSQLScratchPad->text(); }
    void type(const QString& s) { ui().txtSQLScratchPad->setText(s); }
    QString label() { return ui().lblQueryName->text(); }
    bool executeEnabled() { return ui().cmdRunQuery[0]->isEnabled(); }
    bool saveEnabled() { return ui().cmdSQLScratchPadOptions[1]->isEnabled(); }
    QString path(const char* name) { return QDir(dir.path()).filePath(q(name)); }
    void save() { pad().cmdSQLScratchPadOptions_Click(1); }
    void open() { pad().cmdSQLScratchPadOptions_Click(0); }
    void newCopy() { pad().cmdSQLScratchPadOptions_Click(2); }

    QTemporaryDir dir;
};

TEST_F(Pad, OpensEmptyAsTheRunSourceWithExecuteAndSaveDisabled)
{
    EXPECT_TRUE(ui().TabSQL->TabVisible(6));
    EXPECT_EQ(ui().TabSQL->Tab(), 6);
    EXPECT_EQ(text(), QString());
    EXPECT_FALSE(executeEnabled());
    EXPECT_FALSE(saveEnabled());
    EXPECT_EQ(label(), q("[Query1.sql]"));
    EXPECT_EQ(G().gQueryFileTitle, q("Query1.sql"));
    EXPECT_TRUE(ui().cmdEditSQL[0]->isHidden());
    EXPECT_FALSE(ui().cmdEditSQL[1]->isHidden());
    EXPECT_EQ(f->formState().mScratchSavedSQL, ui().txtSQL->text());  // the reference: the chosen statement
}

TEST_F(Pad, ExecuteAndSaveNeedACharacterOtherThanBlanks)
{
    const struct {
        const char* text;
        bool enabled;
    } cases[] = {{" ", false}, {"  \t\r\n", false}, {"\r\nSELECT 1", true}, {" x", true}, {"", false}};
    for (const auto& c : cases) {
        type(q(c.text));
        EXPECT_EQ(executeEnabled(), c.enabled) << c.text;
        EXPECT_EQ(saveEnabled(), c.enabled) << c.text;
        EXPECT_EQ(G().gScratchSQL, ui().txtSQLScratchPad->text());
    }
}

TEST_F(Pad, ANewCopyTakesTheChosenStatement)
{
    newCopy();  // an empty pad: nothing to ask
    EXPECT_TRUE(msg.asked().empty());
    EXPECT_EQ(text(), ui().txtSQL->text());
    EXPECT_TRUE(executeEnabled());

    ASSERT_NO_FATAL_FAILURE(chooseDeleteTable("Orders"));
    ASSERT_TRUE(ui().TabSQL->setTab(6));
    newCopy();  // unchanged since the last copy: still nothing to ask
    EXPECT_TRUE(msg.asked().empty());
    EXPECT_EQ(text(), ui().txtSQLDelete->text());
    EXPECT_EQ(label(), q("[Query1.sql]"));
}

TEST_F(Pad, SavedAndOpenedAgainTheTextStaysTheSame)
{
    const QString sql = q("SELECT OrderID -- the number\r\nFROM Orders WHERE ShipCountry = 'Zoë'");
    type(sql);
    files.answer(path("Query1"));
    save();

    ASSERT_EQ(files.asked().size(), 1u);
    const ui::FileDialogRequest& saved = files.asked()[0];
    EXPECT_EQ(saved.kind, ui::FileDialogRequest::Save);
    EXPECT_EQ(saved.title, q("Save SQL to Text"));
    EXPECT_EQ(saved.fileName, q("Query1"));
    EXPECT_TRUE(saved.overwritePrompt);
    EXPECT_EQ(saved.nameFilters, QStringList({q("Sql (*.sql)"), q("Text (*.txt)")}));
    EXPECT_EQ(bytesOf(path("Query1.sql")), (sql + q("\r\n")).toUtf8());  // the filter's extension added
    EXPECT_FALSE(QFileInfo::exists(path("Query1")));
    EXPECT_EQ(label(), q("[Query1.sql]"));
    EXPECT_EQ(G().gScratchQueryCounter, 2);

    newCopy();  // the saved text counts as unchanged
    EXPECT_TRUE(msg.asked().empty());
    EXPECT_EQ(label(), q("[Query2.sql]"));

    // The copy is unchanged too: the file opens without a question, as it was saved.
    files.answer(path("Query1.sql"));
    open();
    ASSERT_EQ(files.asked().size(), 2u);
    EXPECT_EQ(files.asked()[1].kind, ui::FileDialogRequest::Open);
    EXPECT_EQ(files.asked()[1].title, q("Open SQL Text File"));
    EXPECT_TRUE(msg.asked().empty());
    EXPECT_EQ(text(), sql);
    EXPECT_EQ(label(), q("[Query1.sql]"));
    EXPECT_EQ(G().gScratchQueryCounter, 2);

    // Saved and opened once more: still the same text.
    files.answer(path("Query1"));
    save();
    files.answer(path("Query1.sql"));
    open();
    EXPECT_EQ(text(), sql);
    EXPECT_TRUE(msg.asked().empty());
}

// The real dialogs, as the user meets them: the save dialog starts in the documents folder and
// proposes Query1, which is saved as Query1.sql; the open dialog then starts in that folder, where
// its "Sql (*.sql)" filter shows the file.
TEST_F(Pad, TheRealDialogsStartInTheDocumentsFolderAndSaveWithTheFiltersExtension)
{
    const tvltest::OwnHome home;
    ui::ForgetDocumentFolder();
    const QString documents = home.documents();
    ui::RealFileDialog real;
    ui::ServiceOverride<ui::FileDialogService> useReal(real);
    type(q("SELECT OrderID FROM Orders"));

    struct Seen {
        QString folder, name, filter;
    };
    // Looks at the dialog, then presses its accept button with the name it proposes or `name`.
    const auto answer = [](Seen& seen, const QString& name) {
        return [&seen, name](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            auto* edit = dialog->findChild<QLineEdit*>(q("fileNameEdit"));
            auto* buttons = dialog->findChild<QDialogButtonBox*>(q("buttonBox"));
            ASSERT_TRUE(edit && buttons);
            seen = {dialog->directory().absolutePath(), edit->text(), dialog->selectedNameFilter()};
            if (!name.isEmpty()) {
                edit->clear();
                QTest::keyClicks(edit, name);
            }
            QPushButton* accept = buttons->button(
                dialog->acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save : QDialogButtonBox::Open);
            ASSERT_NE(accept, nullptr);
            QTest::mouseClick(accept, Qt::LeftButton);
        };
    };

    Seen saved;
    tvltest::ModalScript saving;
    saving.on(tvltest::fileDialog(), answer(saved, QString()), q("the save dialog"));
    saving.run([&] { QTest::mouseClick(ui().cmdSQLScratchPadOptions[1], Qt::LeftButton); });
    EXPECT_TRUE(saving.failures().isEmpty()) << saving.failures().join(q("; ")).toStdString();
    EXPECT_EQ(saved.folder, documents);
    EXPECT_EQ(saved.name, q("Query1"));
    EXPECT_EQ(saved.filter, q("Sql (*.sql)"));
    EXPECT_EQ(bytesOf(QDir(documents).filePath(q("Query1.sql"))), QByteArray("SELECT OrderID FROM Orders\r\n"));
    EXPECT_EQ(label(), q("[Query1.sql]"));

    Seen opened;  // the pad holds the saved text: no question before the open
    tvltest::ModalScript opening;
    opening.on(tvltest::fileDialog(), answer(opened, q("Query1.sql")), q("the open dialog"));
    opening.run([&] { QTest::mouseClick(ui().cmdSQLScratchPadOptions[0], Qt::LeftButton); });
    EXPECT_TRUE(opening.failures().isEmpty()) << opening.failures().join(q("; ")).toStdString();
    EXPECT_TRUE(msg.asked().empty());
    EXPECT_EQ(opened.folder, documents);
    EXPECT_EQ(opened.filter, q("Sql (*.sql)"));
    EXPECT_TRUE(QDir(documents).entryList({q("*.sql")}).contains(q("Query1.sql")));
    EXPECT_EQ(text(), q("SELECT OrderID FROM Orders"));
    ui::ForgetDocumentFolder();
}

struct Ask {
    const char* name;
    int answer;  // to the save question
    bool saveDialogCancels;
    bool saveFails;
    bool opened;  // the other file is in the pad afterwards
};

class AskBeforeOpen : public Pad, public ::testing::WithParamInterface<Ask> {};

TEST_P(AskBeforeOpen, ChangedTextIsSavedFirstOrKept)
{
    const Ask& a = GetParam();
    ASSERT_TRUE(tvl::run::WriteSqlTextFile(path("other.sql"), q("SELECT 2")).isOk());
    type(q("SELECT 1"));
    msg.answer(a.answer);
    if (a.answer == ui::vbYes) {
        if (a.saveDialogCancels)
            files.cancel();
        else
            files.answer(a.saveFails ? path("missing folder/mine.sql") : path("mine.sql"));
    }
    files.answer(path("other.sql"));

    open();

    ASSERT_GE(msg.asked().size(), 1u);
    EXPECT_EQ(msg.asked()[0].prompt, q("Do you wish to Save your Scratch SQL before opening another file?"));
    EXPECT_EQ(msg.asked()[0].style, ui::vbYesNoCancel | ui::vbQuestion);
    EXPECT_EQ(msg.asked()[0].title, q("Save SQL Text"));
    EXPECT_EQ(text(), a.opened ? q("SELECT 2") : q("SELECT 1"));
    EXPECT_EQ(label(), a.opened ? q("[other.sql]") : q("[Query1.sql]"));
    EXPECT_EQ(QFile::exists(path("mine.sql")), a.answer == ui::vbYes && !a.saveDialogCancels && !a.saveFails);
    if (a.saveFails) {
        ASSERT_EQ(msg.asked().size(), 2u);
        EXPECT_TRUE(msg.asked()[1].prompt.contains(q("missing folder"))) << msg.asked()[1].prompt.toStdString();
        EXPECT_EQ(msg.asked()[1].title, q("Save SQL to Text"));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AskBeforeOpen,
                         ::testing::Values(Ask{"Cancel", ui::vbCancel, false, false, false},
                                           Ask{"No", ui::vbNo, false, false, true},
                                           Ask{"Yes", ui::vbYes, false, false, true},
                                           Ask{"YesThenCancelledSave", ui::vbYes, true, false, true},
                                           Ask{"YesThenFailedSave", ui::vbYes, false, true, false}),
                         [](const ::testing::TestParamInfo<Ask>& info) { return std::string(info.param.name); });

TEST_F(Pad, ANewCopyOverChangedTextAsksOnThreeLines)
{
    type(q("SELECT 1"));
    msg.answer(ui::vbCancel);
    newCopy();
    ASSERT_EQ(msg.asked().size(), 1u);
    EXPECT_EQ(msg.asked()[0].prompt,
              q("A new Query will replace the Scratch SQL with a copy of the\r\ncurrent Query SQL.\r\n"
                "Do you wish to Save your Scratch SQL before proceeding?"));
    EXPECT_EQ(text(), q("SELECT 1"));

    msg.answer(ui::vbNo);
    newCopy();
    EXPECT_EQ(text(), ui().txtSQL->text());
}

TEST_F(Pad, AnEmptyFileOpensAsAnEmptyPadAndAMissingOneChangesNothing)
{
    ASSERT_TRUE(QFile(path("empty.sql")).open(QIODevice::WriteOnly));
    type(q("SELECT 1"));
    msg.answer(ui::vbNo);
    files.answer(path("empty.sql"));
    open();
    EXPECT_EQ(text(), QString());
    EXPECT_EQ(label(), q("[empty.sql]"));
    EXPECT_FALSE(executeEnabled());

    type(q("SELECT 1"));
    msg.answer(ui::vbNo);
    files.answer(path("missing.sql"));
    open();
    EXPECT_EQ(text(), q("SELECT 1"));
    EXPECT_EQ(label(), q("[empty.sql]"));
    ASSERT_EQ(msg.asked().size(), 3u);
    EXPECT_TRUE(msg.asked()[2].prompt.contains(q("missing.sql")));
    EXPECT_EQ(msg.asked()[2].title, q("Open SQL Text File"));
}

TEST_F(Pad, AFifoOrABinaryFileIsRefusedAndChangesNothing)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo.sql")).constData(), 0600), 0);
    QFile binary(path("binary.sql"));
    ASSERT_TRUE(binary.open(QIODevice::WriteOnly));
    binary.write(QByteArray("SELECT\0\x7f", 8));
    binary.close();
    int asked = 0;
    for (const char* name : {"fifo.sql", "binary.sql"}) {
        type(q("SELECT 1"));
        msg.answer(ui::vbNo);
        files.answer(path(name));
        open();
        EXPECT_EQ(text(), q("SELECT 1")) << name;
        asked += 2;
        ASSERT_EQ(msg.asked().size(), size_t(asked)) << name;
        EXPECT_TRUE(msg.asked().back().prompt.contains(q(name))) << msg.asked().back().prompt.toStdString();
        EXPECT_EQ(msg.asked().back().title, q("Open SQL Text File"));
    }
}

// A file another editor saved as "Unicode" (UTF-16 after a byte order mark) opens as its text.
TEST_F(Pad, AUtf16FileWithAByteOrderMarkOpensAsItsText)
{
    const QString sql = q("SELECT * FROM Orders WHERE ShipCity = 'M\xc3\xbcnchen'");
    QFile file(path("unicode.sql"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    file.write(utf16.encode(sql + q("\r\n")));
    file.close();
    files.answer(path("unicode.sql"));
    QTest::mouseClick(ui().cmdSQLScratchPadOptions[0], Qt::LeftButton);
    EXPECT_EQ(text(), sql);
    EXPECT_EQ(label(), q("[unicode.sql]"));
    EXPECT_TRUE(executeEnabled());
    EXPECT_TRUE(msg.asked().empty());
}

// A lone surrogate in a UTF-16 file is no text: a driver would join it with the apostrophe after
// it, so the file that reads as one string would run a DELETE. The file is refused, the pad keeps
// its text and the table its rows.
TEST_F(Pad, AUtf16FileHoldingALoneSurrogateIsRefusedWithItsReason)
{
    const QString sql = q("SELECT 'a") + QChar(0xD800) + q("'' ; DELETE FROM Orders; --'");
    QByteArray bytes("\xff\xfe", 2);
    for (QChar c : sql) bytes.append(char(c.unicode() & 0xff)).append(char(c.unicode() >> 8));
    QFile file(path("lone.sql"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    const long orders = count("SELECT COUNT(*) FROM Orders");
    type(q("SELECT 1"));
    msg.answer(ui::vbNo);
    files.answer(path("lone.sql"));
    QTest::mouseClick(ui().cmdSQLScratchPadOptions[0], Qt::LeftButton);
    EXPECT_EQ(text(), q("SELECT 1"));
    ASSERT_EQ(msg.asked().size(), 2u);
    EXPECT_TRUE(msg.asked().back().prompt.contains(q("lone surrogate, U+D800")))
        << msg.asked().back().prompt.toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Orders"), orders);
}

// A file that starts with UTF-8's byte order mark is UTF-8: a byte that is not UTF-8 refuses it
// with that reason, instead of the pad showing the whole file read as Latin-1 ("\u00ef\u00bb\u00bfSELECT").
TEST_F(Pad, AMarkedUtf8FileWithBytesThatAreNotUtf8IsRefusedWithItsReason)
{
    QFile file(path("marked.sql"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xef\xbb\xbfSELECT 'M\xfcller'\r\n");
    file.close();
    type(q("SELECT 1"));
    msg.answer(ui::vbNo);
    files.answer(path("marked.sql"));
    QTest::mouseClick(ui().cmdSQLScratchPadOptions[0], Qt::LeftButton);
    EXPECT_EQ(text(), q("SELECT 1"));
    ASSERT_EQ(msg.asked().size(), 2u);
    EXPECT_TRUE(msg.asked().back().prompt.contains(q("not valid UTF-8 text, as its byte order mark says")))
        << msg.asked().back().prompt.toStdString();
}

TEST_F(Pad, ClosingAsksOverChangedTextAndGoesBackToTheChosenStatement)
{
    ASSERT_NO_FATAL_FAILURE(chooseDeleteTable("Orders"));
    ASSERT_TRUE(ui().TabSQL->setTab(6));
    type(q(" "));  // a blank differs from the reference: the close asks
    msg.answer(ui::vbNo);
    pad().cmdEditSQL_Click(1);
    ASSERT_EQ(msg.asked().size(), 1u);
    EXPECT_EQ(msg.asked()[0].prompt,
              q("Closing the SQL Scratch Pad will discard it's contents.\r\nAre you sure that you want to proceed?"));
    EXPECT_EQ(msg.asked()[0].style, ui::vbYesNo | ui::vbQuestion);
    EXPECT_EQ(msg.asked()[0].title, q("Close SQL Scratch Pad"));
    EXPECT_EQ(ui().TabSQL->Tab(), 6);

    msg.answer(ui::vbYes);
    pad().cmdEditSQL_Click(1);
    EXPECT_FALSE(ui().TabSQL->TabVisible(6));
    EXPECT_EQ(ui().TabSQL->Tab(), indexOf(StatementKind::Delete));
    EXPECT_EQ(G().gScratchSQL, QString());
    EXPECT_TRUE(executeEnabled());  // a DELETE table is chosen
    EXPECT_FALSE(ui().cmdEditSQL[0]->isHidden());
    EXPECT_TRUE(ui().cmdEditSQL[1]->isHidden());
}

TEST_F(Pad, ExecuteRunsThePadWhileItsTabIsSelected)
{
    type(q("SELECT * FROM Shippers"));
    execute(f);
    ASSERT_EQ(executed.size(), 1u);
    EXPECT_EQ(executed[0].records, 3);

    ASSERT_TRUE(ui().TabSQL->setTab(0));  // the pad stays open, the built statement runs
    execute(f);
    ASSERT_EQ(executed.size(), 2u);
    EXPECT_EQ(executed[1].records, 10);

    ASSERT_TRUE(ui().TabSQL->setTab(6));
    execute(f);
    ASSERT_EQ(executed.size(), 3u);
    EXPECT_EQ(executed[2].records, 3);
}

}  // namespace

// Alias mode, unbound: the host's catalogs hold the names its users know, the maps lead to the
// database's. The pad's copy is in the database's names, ready to run as typed.
TEST_F(ActionHost, InAliasModeTheCopyIsInTheDatabasesNames)
{
    set("TVLUseAliasTablesAndFields", true);
    const QSharedPointer<clsTableAndField> root = ctl->TVLTablesAndFields();
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(root->Table()->tryAdd(q("Sales")).isOk());
    ASSERT_TRUE(root->MapTableToDBTable()->tryAdd(q("Sales"), q("Orders")).isOk());
    for (const auto& [alias, field] : {std::pair{"SaleNo", "OrderID"}, std::pair{"Sold", "OrderDate"}}) {
        ASSERT_TRUE(root->Field()->tryAdd(q(alias), q("Sales")).isOk());
        ASSERT_TRUE(root->MapFieldToDBField()->tryAdd(q(alias), q("Sales"), q(field), q("Orders")).isOk());
    }
    f = show();
    ASSERT_NE(f, nullptr);
    ASSERT_NO_FATAL_FAILURE(tvltest::chooseTables(ui(), {q("Sales")}));
    ASSERT_NO_FATAL_FAILURE(tvltest::chooseFields(ui(), {q("Sales.SaleNo"), q("Sales.Sold")}));
    ASSERT_TRUE(ui().TabDesigner->setTab(3));
    ASSERT_EQ(ui().txtSQL->text(), q("SELECT Sales.SaleNo, Sales.Sold\r\nFROM Sales\r\n"));

    f->scratchPad().cmdEditSQL_Click(0);
    f->scratchPad().cmdSQLScratchPadOptions_Click(2);

    EXPECT_EQ(ui().txtSQLScratchPad->text(),
              q("SELECT Orders.OrderID AS SaleNo, Orders.OrderDate AS Sold \r\nFROM Orders\r\n"));
    EXPECT_EQ(G().gScratchSnapshotSQL, ui().txtSQL->text());
}
