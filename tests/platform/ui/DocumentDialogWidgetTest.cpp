// The file dialogs for the user's documents: they start in the documents folder (the home folder
// without one), then in the folder last chosen or named during the session, never in one that has
// gone; and a save dialog that adds the chosen filter's extension to a name typed without one,
// checked in the real file dialog typed into as a user does.
#include "platform/ui/DocumentFolder.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Services.h"
#include "tests/support/OwnHome.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace tvl::ui;

namespace {

// Each test with a home of its own and nothing remembered.
class OwnHome : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        ForgetDocumentFolder();
    }
    void TearDown() override { ForgetDocumentFolder(); }
    QString folder(const char* name) { return home.folder(QString::fromLatin1(name)); }

    tvltest::OwnHome home;
};

TEST(FileDialog, TheExtensionOfAFilterIsThatOfItsFirstPattern)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Sql (*.sql)", "sql"},   {"Text (*.txt *.log)", "txt"},
        {"tvl(*.tvl)", "tvl"},    {"Excel Workbook (*.xlsx)", "xlsx"},
        {"All Files (*.*)", ""},  {"All (*)", ""},
        {"Backups (*.bak?)", ""}, {"Plain", ""},
    };
    for (const auto& [filter, extension] : cases)
        EXPECT_EQ(filterExtension(QString::fromLatin1(filter)), extension) << filter;
}

using DocumentDialog = OwnHome;

TEST_F(DocumentDialog, StartsInTheDocumentsFolderThenWhereTheLastDocumentWasChosen)
{
    ScriptedFileDialog fake;
    ServiceOverride<FileDialogService> use(fake);
    const auto startOf = [&fake](CommonDialog& dialog) {
        dialog.DocumentDialog = true;
        (void)dialog.ShowOpen();
        return fake.asked().back().folder;
    };
    CommonDialog first;
    first.InitDir = QStringLiteral("/usr");  // a documents dialog does not use it
    EXPECT_EQ(startOf(first), home.path());  // no documents folder: the home folder
    const QString documents = folder("Documents");
    CommonDialog second;
    EXPECT_EQ(startOf(second), documents);

    // A file chosen in one dialog sets where the next one starts, whichever dialog it is.
    const QString queries = folder("work/queries");
    fake.answer(queries + QStringLiteral("/Sales.tvl"));
    CommonDialog save;
    save.DocumentDialog = true;
    ASSERT_EQ(save.ShowSave(), DialogOutcome::Chosen);
    CommonDialog third;
    EXPECT_EQ(startOf(third), queries);

    // A relative name says nothing about a folder; a folder that has gone is not used.
    RememberDocumentFolder(QStringLiteral("Sales.tvl"));
    CommonDialog fourth;
    EXPECT_EQ(startOf(fourth), queries);
    ASSERT_TRUE(QDir(queries).removeRecursively());
    CommonDialog fifth;
    EXPECT_EQ(startOf(fifth), documents);

    // A dialog of another kind keeps its own start folder and leaves the remembered one alone.
    const QString other = folder("languages");
    fake.answer(other + QStringLiteral("/TVLv3_UI.dat"));
    CommonDialog language;
    language.InitDir = other;
    ASSERT_EQ(language.ShowOpen(), DialogOutcome::Chosen);
    EXPECT_EQ(fake.asked().back().folder, other);
    CommonDialog sixth;
    EXPECT_EQ(startOf(sixth), documents);
}

TEST_F(DocumentDialog, ANameWithoutExtensionGetsTheChosenFiltersOne)
{
    ScriptedFileDialog fake;
    ServiceOverride<FileDialogService> use(fake);
    const QString dir = folder("Documents");
    const struct {
        const char* answer;
        int filterIndex;
        const char* saved;
    } cases[] = {
        {"Query1", 1, "Query1.sql"},
        {"Query1", 2, "Query1.txt"},
        {"Query1.sql", 2, "Query1.sql"},
        {"notes.text", 1, "notes.text"},
    };
    for (const auto& c : cases) {
        CommonDialog dialog;
        dialog.Filter = QStringLiteral("Sql (*.sql)|*.sql|Text (*.txt)|*.txt");
        dialog.FilterIndex = c.filterIndex;
        dialog.AddFilterExtension = true;
        fake.answer(QDir(dir).filePath(QString::fromLatin1(c.answer)));
        ASSERT_EQ(dialog.ShowSave(), DialogOutcome::Chosen);
        EXPECT_EQ(dialog.FileName, QDir(dir).filePath(QString::fromLatin1(c.saved))) << c.answer;
        EXPECT_EQ(dialog.FileTitle, QString::fromLatin1(c.saved));
        EXPECT_TRUE(fake.asked().back().addFilterExtension);
    }
}

// Acts on the real file dialog once it is the modal window; a dialog left open is closed.
class OnFileDialog {
public:
    explicit OnFileDialog(std::function<void(QFileDialog*)> act) : act_(std::move(act))
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog == handled_) return;
            handled_ = dialog;
            ++shown;
            act_(dialog);
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the file dialog was left open";
                dialog->reject();
            }
        });
        timer_.start();
    }
    int shown = 0;

private:
    std::function<void(QFileDialog*)> act_;
    QTimer timer_;
    QFileDialog* handled_ = nullptr;
};

TEST_F(DocumentDialog, TheRealSaveDialogStartsInTheDocumentsFolderAndAddsTheFiltersExtension)
{
    RealFileDialog real;
    ServiceOverride<FileDialogService> use(real);
    const QString documents = folder("Documents");
    struct Case {
        int filterDown;  // presses of Down in the file type list
        const char* saved;
    } cases[] = {{0, "Query1.sql"}, {1, "Query1.txt"}};
    for (const Case& c : cases) {
        CommonDialog dialog;
        dialog.Filter = QStringLiteral("Sql (*.sql)|*.sql|Text (*.txt)|*.txt");
        dialog.FileName = QStringLiteral("Query1");
        dialog.DocumentDialog = true;
        dialog.AddFilterExtension = true;
        QString startedIn;
        OnFileDialog user([&](QFileDialog* d) {
            startedIn = d->directory().absolutePath();
            auto* types = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            ASSERT_NE(types, nullptr);
            for (int i = 0; i < c.filterDown; ++i) QTest::keyClick(types, Qt::Key_Down);
            auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->clear();
            QTest::keyClicks(name, QStringLiteral("Query1"));
            auto* buttons = d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            ASSERT_NE(buttons, nullptr);
            QTest::mouseClick(buttons->button(QDialogButtonBox::Save), Qt::LeftButton);
        });
        ASSERT_EQ(dialog.ShowSave(), DialogOutcome::Chosen);
        EXPECT_EQ(user.shown, 1);
        EXPECT_EQ(startedIn, documents);
        EXPECT_EQ(dialog.FileName, QDir(documents).filePath(QString::fromLatin1(c.saved))) << c.saved;
    }
}

}  // namespace
