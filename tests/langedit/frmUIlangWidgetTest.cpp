// The editor's window offscreen: opening, the two views of the grid, edits, saving, and the save
// question on every way of leaving a file with unsaved edits.
#include "LangEditFixture.h"
#include "GridAssertions.h"

#include "langedit/LanguageViews.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/Twips.h"

#include <QHeaderView>
#include <QLabel>
#include <vector>

using namespace tvl;
using namespace tvl::langedit;
using tvltest::LangEdit;

namespace {

// The exact prompt shown whenever unsaved edits are about to be left. Several tests compare it
// with the first message box the script recorded.
const QString kQuestion = QStringLiteral("Do you want to save any changes before exiting?");

// Returns the shown columns in ascending order. Callers compare whole vectors such as {3, 4, 5, 6,
// 7, 8}, so the order matters.
std::vector<int> visibleColumns(const ui::DataGrid& grid)
{
    std::vector<int> shown;
    for (int c = 0; c < grid.ColumnCount(); ++c)
        if (grid.ColumnVisible(c)) shown.push_back(c);
    return shown;
}

// Reads the flags of row 0 only, so it takes every row of a column to share that column's
// editability.
std::vector<int> editableColumns(const ui::DataGrid& grid)
{
    std::vector<int> editable;
    for (int c = 0; c < grid.ColumnCount(); ++c)
        if (grid.model()->flags(grid.model()->index(0, c)) & Qt::ItemIsEditable) editable.push_back(c);
    return editable;
}

// The value of a column in the first row of the file on disk that matches criteria.
QString valueInFile(const QString& path, const QString& criteria, int column)
{
    // Opens a separate recordset on the file, so the value is the one on disk and not the editor's
    // copy.
    RecordsetPtr rs = Recordset::create();
    // Any failure, or no matching row, gives "<no row>". That text never equals an expected
    // caption, so a missing row fails the comparison instead of stopping the test.
    if (rs->OpenFile(path).failed() || rs->Find(criteria).failed() || rs->EOF()) return QStringLiteral("<no row>");
    return rs->Value(column).toString();
}

// The UI_Item value, column 4, of the row the edit tests change. It is used both to find the grid
// row and in Find criteria.
const QString kBuildQueryTab = QStringLiteral("Main Tab 3 - Build Query");

}  // namespace

TEST_F(LangEdit, CancelledOpenAtTheStartGivesAnEmptyWindowThatClosesWithoutAQuestion)
{
    // A null text makes the scripted open dialog cancel, so the window starts without a file.
    load(QString());
    ASSERT_EQ(files.asked().size(), 1u);
    const ui::FileDialogRequest& asked = files.asked().front();
    EXPECT_EQ(asked.title, QStringLiteral("Open TVL language Dat file"));
    EXPECT_EQ(asked.folder, dir.path());
    EXPECT_EQ(asked.fileName, QString());
    // The dialog suggests no file name, starts in the folder given to the editor, and offers only
    // .dat files.
    EXPECT_EQ(asked.nameFilters, QStringList{QStringLiteral("dat (*.dat)")});

    const frmUIlang& f = *form;
    EXPECT_EQ(rs(), nullptr);
    EXPECT_FALSE(f.ui().cmdSave->isEnabled());
    EXPECT_EQ(f.ui().lblDatFile->text(), QString());
    EXPECT_TRUE(f.ui().optUIMsg[0]->Value());
    EXPECT_EQ(grid().ColumnCount(), 0);
    form->show();
    // Switching views with no file open must not build any columns.
    f.ui().optUIMsg[1]->click();
    f.ui().optUIMsg[0]->click();
    EXPECT_EQ(grid().ColumnCount(), 0);
    // Nothing has been edited, so leaving the window asks no question.
    f.ui().cmdCancel->click();
    EXPECT_TRUE(msg.asked().empty());
    EXPECT_FALSE(form->isVisible());
}

// Both lists hold column indexes in ascending order.
struct ViewCase {
    int view;
    std::vector<int> visible;
    std::vector<int> editable;
};

TEST_F(LangEdit, EachViewShowsItsColumnsAndOnlyTheLocalTextsAcceptTyping)
{
    load(path);
    EXPECT_EQ(form->ui().lblDatFile->text(), QStringLiteral("Dat File: ") + path);
    EXPECT_TRUE(form->ui().cmdSave->isEnabled());
    EXPECT_TRUE(form->document().mSaved);
    // All 20 fields of the file become columns; the views only hide columns, they never remove
    // them.
    EXPECT_EQ(grid().ColumnCount(), 20);
    // Row height is 800 twips, converted with the grid's own pixel scale.
    EXPECT_EQ(grid().split(0)->verticalHeader()->defaultSectionSize(), ui::twipsToPixelsY(800, &grid()));

    const std::vector<ViewCase> cases = {
        {kUITextView, {3, 4, 5, 6, 7, 8}, {7, 8}},
        {kMessagesView, {3, 10, 11, 12, 13, 14, 15, 16, 17, 18}, {15, 16, 17, 18}},
        {kUITextView, {3, 4, 5, 6, 7, 8}, {7, 8}},  // locks stay, the view shows the same again
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const ViewCase& c = cases[i];
        SCOPED_TRACE(i);
        // The first case checks the view set by loading, without a click; later cases switch views
        // by clicking the option button.
        if (i > 0) form->ui().optUIMsg[size_t(c.view)]->click();
        const std::vector<int> shown = visibleColumns(grid());
        EXPECT_EQ(shown, c.visible);
        std::vector<int> editableShown;
        // Editability is checked only among visible columns, so hidden columns that accept typing
        // do not affect the result.
        for (int col : editableColumns(grid()))
            if (grid().ColumnVisible(col)) editableShown.push_back(col);
        EXPECT_EQ(editableShown, c.editable);
        for (int col : shown) EXPECT_TRUE(grid().ColumnWrapText(col)) << col;
        // The recordset carries exactly the view's filter, and the model's row count follows the
        // filtered recordset.
        EXPECT_EQ(rs()->Filter(), LanguageViewFor(c.view)->filter);
        EXPECT_EQ(grid().model()->rowCount(), int(rs()->RecordCount()));
        // The identifying column keeps the width of the "UI Text" view in both views.
        EXPECT_NEAR(grid().ColumnWidth(3), 1200, 15);
        if (c.view == kUITextView) {
            // Widths are compared with a tolerance of 15 in the grid's width units.
            EXPECT_NEAR(grid().ColumnWidth(7), 2500, 15);
            EXPECT_NEAR(grid().ColumnWidth(8), 2500, 15);
        }
    }
    // None of the view switches shows a message box.
    EXPECT_TRUE(msg.asked().empty());
}

TEST_F(LangEdit, ATypedCaptionMarksTheFileUnsavedAndIsFoundAfterSaveAndReopen)
{
    load(path);
    form->show();
    // The row is found by its item text rather than by index, so the test does not depend on the
    // order of rows in the file.
    const int row = tvltest::gridRowOf(grid(), 4, kBuildQueryTab);
    ASSERT_GE(row, 0);
    // Typed through the cell's editor, so this checks that a real user edit clears mSaved.
    tvltest::typeIntoCell(grid(), row, 7, QStringLiteral("Abfrage"));
    EXPECT_FALSE(form->document().mSaved);

    form->ui().cmdSave->click();
    // The only message is the "File Saved" confirmation.
    ASSERT_EQ(msg.asked().size(), 1u);
    EXPECT_EQ(msg.asked()[0].prompt, QStringLiteral("Dat File: ") + path + QStringLiteral(" Saved."));
    EXPECT_EQ(msg.asked()[0].title, QStringLiteral("File Saved"));
    EXPECT_EQ(msg.asked()[0].style, ui::vbInformation | ui::vbOKOnly);
    EXPECT_TRUE(form->document().mSaved);
    // The save showed every row; the view selects its rows again.
    EXPECT_EQ(rs()->Filter(), LanguageViewFor(kUITextView)->filter);
    // The caption is read back from the file on disk by its UI_Item criteria.
    EXPECT_EQ(valueInFile(path, QStringLiteral("UI_Item='") + kBuildQueryTab + "'", 7), QStringLiteral("Abfrage"));

    answerOpen(path);
    form->ui().cmdOpenDat->click();
    // Reopening a file that was just saved asks nothing, so the count is still 1.
    EXPECT_EQ(msg.asked().size(), 1u) << "a saved file is left without a question";
    const int again = tvltest::gridRowOf(grid(), 4, kBuildQueryTab);
    ASSERT_GE(again, 0);
    EXPECT_EQ(grid().model()->value(again, 7).toString(), QStringLiteral("Abfrage"));

    // Cancel with nothing unsaved closes the window with no further message.
    form->ui().cmdCancel->click();
    EXPECT_EQ(msg.asked().size(), 1u);
    EXPECT_FALSE(form->isVisible());
}

enum class Leave { CloseButton, CloseBox, OpenAnother };

struct QuestionCase {
    Leave how;
    int answer;
};

TEST_F(LangEdit, LeavingUnsavedEditsAsksTheSaveQuestionEveryWay)
{
    // Every way of leaving is paired with every answer, giving nine cases.
    const std::vector<QuestionCase> cases = {
        {Leave::CloseButton, ui::vbYes}, {Leave::CloseButton, ui::vbNo}, {Leave::CloseButton, ui::vbCancel},
        {Leave::CloseBox, ui::vbYes},    {Leave::CloseBox, ui::vbNo},    {Leave::CloseBox, ui::vbCancel},
        {Leave::OpenAnother, ui::vbYes}, {Leave::OpenAnother, ui::vbNo}, {Leave::OpenAnother, ui::vbCancel},
    };
    const QString second = copyOfDefault(QStringLiteral("second.dat"));
    const QString criteria = QStringLiteral("UI_Item='") + kBuildQueryTab + "'";
    for (size_t i = 0; i < cases.size(); ++i) {
        const QuestionCase& c = cases[i];
        SCOPED_TRACE(i);
        // The file is reset for each case, because a Yes answer writes the edit into it.
        ASSERT_TRUE(tvltest::writeBytes(path, pristine));
        // A fresh script drops the answers and questions left over from the case before.
        msg = ui::ScriptedMessageBox();
        // Loading replaces form, so the previous window is destroyed.
        load(path);
        form->show();
        const int row = tvltest::gridRowOf(grid(), 4, kBuildQueryTab);
        ASSERT_TRUE(grid().model()->setData(grid().model()->index(row, 7), QStringLiteral("Abfrage")));
        ASSERT_FALSE(form->document().mSaved);

        // The answer is scripted before the action, because the question is asked inside the
        // action.
        msg.answer(c.answer);
        switch (c.how) {
        case Leave::CloseButton: form->ui().cmdCancel->click(); break;
        case Leave::CloseBox: form->close(); break;
        case Leave::OpenAnother:
            answerOpen(second);
            form->ui().cmdOpenDat->click();
            break;
        }
        // At least one message; more may follow the question.
        ASSERT_GE(msg.asked().size(), 1u);
        EXPECT_EQ(msg.asked()[0].prompt, kQuestion);
        EXPECT_EQ(msg.asked()[0].title, QStringLiteral("Save Language Setting Changes"));
        EXPECT_EQ(msg.asked()[0].style, ui::vbYesNoCancel | ui::vbQuestion | ui::vbDefaultButton1);

        // Yes or No leaves the file, Cancel stays on it.
        const bool left = c.answer != ui::vbCancel;
        // Yes writes "Abfrage". No and Cancel expect an empty text rather than "<no row>": the row
        // is still in the file with its local text empty.
        EXPECT_EQ(valueInFile(path, criteria, 7), c.answer == ui::vbYes ? QStringLiteral("Abfrage") : QString());
        if (c.answer == ui::vbNo) {
            // No leaves the file byte for byte as it was.
            EXPECT_EQ(tvltest::readBytes(path), pristine);
        }
        if (c.how == Leave::OpenAnother) {
            EXPECT_TRUE(form->isVisible());
            EXPECT_EQ(form->document().mDatFile, left ? second : path);
            // After Yes or No the second file is open and has no unsaved edits; after Cancel the
            // first file stays unsaved.
            EXPECT_EQ(form->document().mSaved, left);
        } else {
            // The two close actions hide the window unless the answer was Cancel.
            EXPECT_EQ(form->isVisible(), !left);
        }
        if (!left) {
            // Cancel: the same file, its edit still in the grid.
            EXPECT_EQ(form->document().mDatFile, path);
            // The row index found before the question still points at the edited row, because
            // nothing was reloaded.
            EXPECT_EQ(grid().model()->value(row, 7).toString(), QStringLiteral("Abfrage"));
            EXPECT_EQ(form->ui().lblDatFile->text(), QStringLiteral("Dat File: ") + path);
        }
    }
}

TEST_F(LangEdit, AFileThatCannotBeOpenedIsRefusedAndThePreviousFileStays)
{
    const QString text = dir.filePath(QStringLiteral("notes.dat"));
    ASSERT_TRUE(tvltest::writeBytes(text, "Type\tForm\r\nControl\tfrmDesigner\r\n"));
    const QString archive = dir.filePath(QStringLiteral("archive.dat"));
    ASSERT_TRUE(tvltest::writeBytes(archive, QByteArray("PK\x03\x04\x14\x00\x00\x00", 8)));
    const QString empty = dir.filePath(QStringLiteral("empty.dat"));
    ASSERT_TRUE(tvltest::writeBytes(empty, QByteArray()));
    // Four unusable files: a tab-separated text file, a file of a few binary bytes, an empty file
    // and a name that does not exist.
    const std::vector<QString> broken = {text, archive, empty, dir.filePath(QStringLiteral("typed-name.dat"))};

    // At the start: the window stays empty.
    load(broken[0]);
    // At the start there is nothing to save, so the only message is the error.
    ASSERT_EQ(msg.asked().size(), 1u);
    EXPECT_EQ(msg.asked()[0].title, QStringLiteral("Error"));
    EXPECT_EQ(msg.asked()[0].style, ui::vbCritical);
    EXPECT_EQ(rs(), nullptr);
    EXPECT_FALSE(form->ui().cmdSave->isEnabled());
    EXPECT_EQ(form->ui().lblDatFile->text(), QString());

    // With a file open and edited (the edit kept by answering No, then the open fails).
    answerOpen(path);
    form->ui().cmdOpenDat->click();
    form->ui().optUIMsg[1]->click();
    const int row = 0;
    // Column 15 accepts typing in the Messages view.
    ASSERT_TRUE(grid().model()->setData(grid().model()->index(row, 15), QStringLiteral("Titel")));
    for (const QString& bad : broken) {
        SCOPED_TRACE(bad.toStdString());
        const QByteArray badBytes = tvltest::readBytes(bad);
        msg = ui::ScriptedMessageBox();
        // No answers the save question, so the edit is not written and the open goes on and fails.
        msg.answer(ui::vbNo);
        answerOpen(bad);
        form->ui().cmdOpenDat->click();
        // Exactly two messages, in order: the save question, then the error.
        ASSERT_EQ(msg.asked().size(), 2u);
        EXPECT_EQ(msg.asked()[0].prompt, kQuestion);
        EXPECT_EQ(msg.asked()[1].title, QStringLiteral("Error"));
        EXPECT_FALSE(msg.asked()[1].prompt.isEmpty());
        EXPECT_EQ(form->document().mDatFile, path);
        EXPECT_EQ(form->ui().lblDatFile->text(), QStringLiteral("Dat File: ") + path);
        EXPECT_FALSE(form->document().mSaved);
        // The Messages view's filter is still applied after the failed open.
        EXPECT_EQ(rs()->Filter(), LanguageViewFor(kMessagesView)->filter);
        EXPECT_EQ(grid().model()->value(row, 15).toString(), QStringLiteral("Titel"));
        // A failed open never writes to the file it could not read.
        EXPECT_EQ(tvltest::readBytes(bad), badBytes);
    }
    // The next save writes the file that stayed open.
    msg = ui::ScriptedMessageBox();
    form->ui().cmdSave->click();
    EXPECT_TRUE(form->document().mSaved);
    EXPECT_NE(tvltest::readBytes(path), pristine);
    // The save went to the file that stayed open, and the text file is untouched.
    EXPECT_EQ(tvltest::readBytes(text), QByteArray("Type\tForm\r\nControl\tfrmDesigner\r\n"));
}

TEST_F(LangEdit, AFailedSaveIsReportedAndKeepsTheWindowAndItsEdits)
{
    load(path);
    form->show();
    ASSERT_TRUE(grid().model()->setData(grid().model()->index(0, 7), QStringLiteral("Neu")));
    // The path became a folder: the written file cannot take its place.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkdir(path));

    // The save fails because a folder now stands where the file was.
    form->ui().cmdSave->click();
    ASSERT_EQ(msg.asked().size(), 1u);
    EXPECT_EQ(msg.asked()[0].title, QStringLiteral("Error"));
    // Only the start of the prompt is checked: the path, then "was not saved".
    EXPECT_TRUE(msg.asked()[0].prompt.startsWith(QStringLiteral("Dat File: ") + path + " was not saved"));
    EXPECT_FALSE(form->document().mSaved);
    EXPECT_EQ(rs()->Filter(), LanguageViewFor(kUITextView)->filter) << "the view is applied again after a failure";

    // Yes to the question, and the save fails again: the window stays with its edits.
    msg.answer(ui::vbYes);
    // Cancel asks the question, Yes tries to save and fails again, so three messages in all.
    form->ui().cmdCancel->click();
    ASSERT_EQ(msg.asked().size(), 3u);
    EXPECT_EQ(msg.asked()[1].prompt, kQuestion);
    EXPECT_EQ(msg.asked()[2].title, QStringLiteral("Error"));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(grid().model()->value(0, 7).toString(), QStringLiteral("Neu"));

    // No closes the window without saving.
    msg.answer(ui::vbNo);
    form->close();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(LangEdit, ASecondFileOpensInTheUITextViewAndTheNextSaveAppliesTheChosenView)
{
    load(path);
    form->ui().optUIMsg[1]->click();
    const QString second = copyOfDefault(QStringLiteral("second.dat"));
    answerOpen(second);
    // The second file opens in the UI Text view while the option button still shows Messages.
    form->ui().cmdOpenDat->click();
    EXPECT_EQ(form->document().mDatFile, second);
    EXPECT_TRUE(form->ui().optUIMsg[1]->Value());
    EXPECT_EQ(rs()->Filter(), LanguageViewFor(kUITextView)->filter);
    EXPECT_EQ(visibleColumns(grid()), (std::vector<int>{3, 4, 5, 6, 7, 8}));

    form->ui().cmdSave->click();
    // The save applies the view the option button shows.
    EXPECT_EQ(rs()->Filter(), LanguageViewFor(kMessagesView)->filter);
    // A save without edits leaves the file byte for byte as it was.
    EXPECT_EQ(tvltest::readBytes(second), pristine);
}

TEST_F(LangEdit, CancellingTheOpenDialogKeepsTheOpenFileAndItsEdits)
{
    load(path);
    ASSERT_TRUE(grid().model()->setData(grid().model()->index(1, 8), QStringLiteral("Hinweis")));
    answerOpen(QString());
    // Cancelling the dialog shows no message and keeps the open file together with its edits.
    form->ui().cmdOpenDat->click();
    EXPECT_TRUE(msg.asked().empty());
    EXPECT_EQ(form->document().mDatFile, path);
    EXPECT_FALSE(form->document().mSaved);
    form->ui().cmdSave->click();
    EXPECT_TRUE(form->document().mSaved);
    EXPECT_NE(tvltest::readBytes(path), pristine);
}

// A recordset file that is not a complete language file: with fewer columns the view stops quietly
// at the first column the file lacks; without the row kind column the view's error is shown.
TEST_F(LangEdit, AShorterRecordsetEndsTheViewQuietlyOneWithoutTypeShowsTheError)
{
    struct Case {
        QStringList fields;
        bool errorShown;
    };
    // The first file ends with Type as field 5; the second has no Type field.
    const std::vector<Case> cases = {
        {{"Index", "Form", "Control_Name", "Form_Name", "UI_Item", "Type"}, false},
        {{"Index", "Form", "Control_Name", "Form_Name", "UI_Item"}, true},
    };
    // Loads with the dialog cancelled, so each case opens into an empty window.
    load(QString());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        RecordsetPtr small = Recordset::create();
        for (const QString& f : cases[i].fields) ASSERT_TRUE(small->AppendField(f, adVarChar).isOk());
        ASSERT_TRUE(small->Open().isOk());
        ASSERT_TRUE(small->AddNew().isOk());
        // A value in column 3, the column both views show.
        ASSERT_TRUE(small->SetValue(3, QStringLiteral("Designer")).isOk());
        ASSERT_TRUE(small->Update().isOk());
        const QString file = dir.filePath(QStringLiteral("small%1.dat").arg(i));
        ASSERT_TRUE(small->Save(file).isOk());

        msg = ui::ScriptedMessageBox();
        answerOpen(file);
        form->ui().cmdOpenDat->click();
        EXPECT_EQ(form->document().mDatFile, file);
        // Only the file without Type produces an error message.
        EXPECT_EQ(msg.asked().size(), cases[i].errorShown ? 1u : 0u);
        if (cases[i].errorShown) {
            EXPECT_EQ(msg.asked()[0].title, QStringLiteral("Error"));
            continue;
        }
        // Columns 0 to 2 were hidden; the step for column 9 found no column and ended the view.
        EXPECT_EQ(visibleColumns(grid()), (std::vector<int>{3, 4, 5}));
        // Column 3 is not locked when opening this shorter file.
        EXPECT_FALSE(grid().ColumnLocked(3));
    }
}

// The close box takes no focus from a cell being typed in: the typed text still counts as an edit.
TEST_F(LangEdit, TextStillBeingTypedInACellIsAskedAboutAtTheCloseBox)
{
    load(path);
    form->show();
    const int row = tvltest::gridRowOf(grid(), 4, kBuildQueryTab);
    ASSERT_GE(row, 0);
    QTableView* pane = grid().split(0);
    grid().setCurrentCell(row, 7);
    // Opens the cell's editor and types without pressing Enter, so the text is not yet committed.
    pane->edit(grid().model()->index(row, 7));
    auto* editor = pane->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("Abfrage"));
    // Nothing is committed yet, so the document still counts as saved.
    ASSERT_TRUE(form->document().mSaved);

    msg.answer(ui::vbYes);
    // Even so, the close box asks the question, and Yes saves the pending text.
    form->close();
    ASSERT_GE(msg.asked().size(), 1u);
    EXPECT_EQ(msg.asked()[0].prompt, kQuestion);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(valueInFile(path, QStringLiteral("UI_Item='") + kBuildQueryTab + "'", 7), QStringLiteral("Abfrage"));
}

// A text longer than its cell shows (cut after the lines the row holds) is readable by its tool
// tip in the "Messages" view; a short one gives none. The file's path, cut at the label's end,
// is the label's tool tip.
TEST_F(LangEdit, CutTextsAreReadableByToolTip)
{
    load(path);
    form->show();
    // Waits until the window is shown on screen, so the cells have the sizes that decide whether a
    // text is cut.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QTest::mouseClick(form->ui().optUIMsg[1], Qt::LeftButton);
    ASSERT_TRUE(form->ui().optUIMsg[1]->Value());

    int cut = -1, whole = -1;
    // Searches the first 7 rows for a text in column 12 longer than 60 characters and for one
    // shorter than 12.
    for (int r = 0; r < grid().model()->rowCount() && r < 7 && (cut < 0 || whole < 0); ++r) {
        const QString p1 = grid().model()->value(r, 12).toString();
        if (p1.size() > 60 && cut < 0) cut = r;
        if (!p1.isEmpty() && p1.size() < 12 && whole < 0) whole = r;
    }
    // A long text is required; the short one is checked only if one turns up.
    ASSERT_GE(cut, 0) << "no long text in the first rows";
    // Scrolls to the cell so that it is laid out before its tool tip is read.
    grid().split(0)->scrollTo(grid().model()->index(cut, 12));
    EXPECT_EQ(tvltest::cellToolTip(grid(), cut, 12), grid().model()->value(cut, 12).toString());
    if (whole >= 0) {
        grid().split(0)->scrollTo(grid().model()->index(whole, 12));
        EXPECT_EQ(tvltest::cellToolTip(grid(), whole, 12), QString());
    }
    EXPECT_EQ(form->ui().lblDatFile->toolTip(), path);
}

// The window's controls stand at fixed places: no maximise button, and a maximise by the window
// manager all the same ends back at the designed size.
TEST_F(LangEdit, TheWindowKeepsItsDesignedSize)
{
    load(path);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // The designed size is converted from twips with the window's own pixel scale.
    const QSize designed(ui::twipsToPixelsX(kFormWidthTwips, form.get()),
                         ui::twipsToPixelsY(kFormHeightTwips, form.get()));
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(form->minimumSize(), designed);
    EXPECT_EQ(form->maximumSize(), designed);

    // Asks for a maximised window even though the window offers no maximise button.
    form->setWindowState(form->windowState() | Qt::WindowMaximized);
    QCoreApplication::processEvents();
    // A second pass lets events queued during the first pass run before the size is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->isMaximized());
    EXPECT_EQ(form->size(), designed);
}
