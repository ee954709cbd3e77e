/*
 * Tests the interface services behind message boxes, file dialogs, opening documents and help. It
 * checks how a style number sets the buttons, icon, default and escape answer, how a request
 * becomes a QMessageBox, how filter strings convert, and which targets the opener takes. Each
 * service is replaced for one scope by a ServiceOverride holding a scripted or recording fake, so
 * calls such as MsgBox, ShowSave, OpenDocument and ShowHelp reach the fake until the override
 * leaves scope. The exit-status test installs the real opener instead, with a tvltest::FakeOpener
 * for the opener program.
 */
#include "platform/ui/DesktopOpener.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/HelpViewer.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Services.h"
#include "tests/support/FakeOpener.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tvl::ui;

namespace {

TEST(MessageBox, StyleNumbersGiveButtonsIconAndDefault)
{
    // Expected answers are listed in button order; an icon of 0 means no icon.
    struct Case {
        int style;
        std::vector<int> answers;
        int icon;
        int def;
        int esc;
    };
    // Checked row by row: the escape answer is Cancel wherever there is a Cancel button, No for
    // Yes/No, and OK otherwise; the default is the first button unless a default-button flag moves
    // it, as vbDefaultButton3 does to Cancel.
    const Case cases[] = {
        {vbOKOnly, {vbOK}, 0, vbOK, vbOK},
        {vbCritical, {vbOK}, vbCritical, vbOK, vbOK},
        {vbExclamation, {vbOK}, vbExclamation, vbOK, vbOK},
        {vbInformation, {vbOK}, vbInformation, vbOK, vbOK},
        {vbOKCancel + vbQuestion, {vbOK, vbCancel}, vbQuestion, vbOK, vbCancel},
        {292, {vbYes, vbNo}, vbQuestion, vbNo, vbNo},  // Yes/No, question, No as default
        {vbYesNoCancel + vbQuestion + vbDefaultButton3, {vbYes, vbNo, vbCancel}, vbQuestion, vbCancel, vbCancel},
        {vbYesNoCancel + vbExclamation, {vbYes, vbNo, vbCancel}, vbExclamation, vbYes, vbCancel},
    };
    // Streaming c.style into each expectation labels a failure with the style that caused it.
    for (const Case& c : cases) {
        MessageBoxRequest r{"p", c.style, "t", nullptr};
        EXPECT_EQ(r.answers(), c.answers) << c.style;
        EXPECT_EQ(r.icon(), c.icon) << c.style;
        EXPECT_EQ(r.defaultAnswer(), c.def) << c.style;
        EXPECT_EQ(r.escapeAnswer(), c.esc) << c.style;
    }
}

TEST(MessageBox, TheBoxOfARequestIsTheOneShown)
{
    // MakeMessageBox returns an owned box that is built but not yet shown, as the isVisible check
    // at the end confirms.
    const std::unique_ptr<QMessageBox> box = MakeMessageBox({"Delete 10 rows?", 292, "[DELETE] SQL", nullptr});
    EXPECT_EQ(box->text(), QStringLiteral("Delete 10 rows?"));
    EXPECT_EQ(box->windowTitle(), QStringLiteral("[DELETE] SQL"));
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
    // defaultButton returns a QPushButton* and button returns a QAbstractButton*, so the cast
    // gives both pointers one type for the comparison.
    EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), box->button(QMessageBox::No));
    EXPECT_EQ(box->escapeButton(), box->button(QMessageBox::No));
    EXPECT_FALSE(box->isVisible());
}

// A question that the screen has room for stays on one line, its mark with its last word; a text
// too long for one line still breaks between words, inside the screen.
TEST(MessageBox, AShortQuestionKeepsToOneLine)
{
    const QString question = QStringLiteral("Do you want to include GROUP BY(ShipCountry) as an Output Field ?");
    const std::unique_ptr<QMessageBox> box = MakeMessageBox({question, vbYesNo + vbQuestion, "Designer", nullptr});
    // Showing the box and processing events lets the layout give the label its real size before it
    // is measured.
    box->show();
    QCoreApplication::processEvents();
    // The label is found by the object name QMessageBox gives its text label.
    const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    // A height below two line spacings means the text fits on one line.
    EXPECT_LT(label->height(), 2 * label->fontMetrics().lineSpacing());
    // The space before the question mark must become a no-break space (U+00A0), so the mark cannot
    // wrap away from "Field".
    EXPECT_TRUE(box->text().endsWith(QStringLiteral("Field\u00A0?"))) << box->text().toStdString();
    box->hide();

    QString text;
    // Twelve copies of a 48-character sentence make about 580 characters, too long for one line on
    // any screen.
    for (int i = 0; i < 12; ++i) text += QStringLiteral("One of several issues has occurred in this run. ");
    const std::unique_ptr<QMessageBox> longBox = MakeMessageBox({text, vbInformation, "Designer", nullptr});
    longBox->show();
    QCoreApplication::processEvents();
    const auto* longLabel = longBox->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(longLabel, nullptr);
    EXPECT_GT(longLabel->height(), 2 * longLabel->fontMetrics().lineSpacing());
    EXPECT_LE(longBox->width(), longBox->screen()->availableGeometry().width());
    longBox->hide();
}

TEST(MessageBox, ScriptedAnswersAndRecordedPrompts)
{
    ScriptedMessageBox fake;
    {
        // Answers are consumed in the order they were queued: the first MsgBox gets vbYes and the
        // second vbCancel; the third finds the queue empty.
        ServiceOverride<MessageBoxService> use(fake);
        fake.answer(vbYes);
        fake.answer(vbCancel);
        EXPECT_EQ(MsgBox("Save changes?", vbYesNoCancel + vbQuestion, "Save SQL Text"), vbYes);
        EXPECT_EQ(MsgBox("Again?", vbYesNoCancel + vbQuestion), vbCancel);
        EXPECT_EQ(MsgBox("Delete?", 292), vbNo);  // queue empty: the default button
        // asked() records every prompt in order, including the one answered by default.
        ASSERT_EQ(fake.asked().size(), 3u);
        EXPECT_EQ(fake.asked()[0].prompt, "Save changes?");
        EXPECT_EQ(fake.asked()[0].title, "Save SQL Text");
        EXPECT_EQ(fake.asked()[2].style, 292);
    }
    // Once the override's scope ends, messageBoxService() no longer returns the fake.
    EXPECT_NE(&messageBoxService(), static_cast<MessageBoxService*>(&fake));
}

TEST(FileDialog, FilterFormIsConverted)
{
    // Entries come in description|patterns pairs. A description that already names its patterns in
    // parentheses is kept as is; otherwise the patterns are appended in parentheses, with ';'
    // turned into spaces, so "Text|*.txt;*.log" becomes "Text (*.txt *.log)".
    EXPECT_EQ(toNameFilters("SQL Files (*.sql)|*.sql|Text|*.txt;*.log|All Files (*.*)|*.*"),
              (QStringList{"SQL Files (*.sql)", "Text (*.txt *.log)", "All Files (*.*)"}));
    EXPECT_EQ(toNameFilters("tvl(*.tvl)|*.tvl"), QStringList{"tvl(*.tvl)"});
    // Parentheses that name other patterns than the entry's are not taken for them.
    EXPECT_EQ(toNameFilters("Queries (*.qry)|*.tvl"), QStringList{"Queries (*.qry) (*.tvl)"});
    EXPECT_TRUE(toNameFilters("").isEmpty());
}

TEST(FileDialog, ScriptedChoicesKeepPropertiesAndCancelIsItsOwnOutcome)
{
    ScriptedFileDialog fake;
    ServiceOverride<FileDialogService> use(fake);
    CommonDialog cdlg;
    cdlg.DialogTitle = "Save Scratch SQL";
    cdlg.Filter = "SQL (*.sql)|*.sql|All|*.*";
    // FilterIndex counts from 1 and the request's filterIndex from 0, so 2 here is expected as 1
    // below.
    cdlg.FilterIndex = 2;
    cdlg.InitDir = "/data/start";
    cdlg.DefaultExt = "sql";
    cdlg.Flags = cdlOFNOverwritePrompt;

    // The scripted path has no extension, so DefaultExt adds ".sql"; FileTitle is the name without
    // its folder.
    fake.answer("/data/queries/first");
    ASSERT_EQ(cdlg.ShowSave(), DialogOutcome::Chosen);
    EXPECT_EQ(cdlg.FileName, "/data/queries/first.sql");
    EXPECT_EQ(cdlg.FileTitle, "first.sql");

    fake.cancel();
    cdlg.Flags = cdlOFNFileMustExist;
    EXPECT_EQ(cdlg.ShowOpen(), DialogOutcome::Cancelled);
    EXPECT_EQ(cdlg.FileName, "/data/queries/first.sql");   // a cancel changes nothing
    // With nothing scripted, the fake returns Cancelled at once and still records the request,
    // which makes three in asked().
    EXPECT_EQ(cdlg.ShowOpen(), DialogOutcome::Cancelled);  // nothing scripted: cancel, never a wait

    ASSERT_EQ(fake.asked().size(), 3u);
    const FileDialogRequest& save = fake.asked()[0];
    EXPECT_EQ(save.kind, FileDialogRequest::Save);
    EXPECT_EQ(save.title, "Save Scratch SQL");
    EXPECT_EQ(save.folder, "/data/start");
    EXPECT_EQ(save.filterIndex, 1);
    EXPECT_TRUE(save.overwritePrompt);
    EXPECT_FALSE(save.fileMustExist);
    const FileDialogRequest& open = fake.asked()[1];
    EXPECT_EQ(open.kind, FileDialogRequest::Open);
    // The open request starts in the folder of the last chosen file rather than InitDir, and it
    // carries over that file's name.
    EXPECT_EQ(open.folder, "/data/queries");  // the next use starts where the last one ended
    EXPECT_EQ(open.fileName, "/data/queries/first.sql");
    EXPECT_TRUE(open.fileMustExist);
}

TEST(DesktopOpener, OpensFilesAndWebAddressesOnly)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("help page.html");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    struct Case {
        QString target;
        bool ok;
    };
    // Accepted targets are existing local paths, file URLs and http or https addresses. Missing
    // files, other schemes, command-like text and the empty string are refused.
    const Case cases[] = {
        {file, true},
        {QUrl::fromLocalFile(file).toString(), true},
        {"https://example.org/page?a=1", true},
        {"http://example.org", true},
        {dir.filePath("missing.html"), false},
        {"mailto:someone@example.org", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org/x", false},
        {"calc.exe; rm -rf ~", false},
        {"", false},
    };
    RecordingDesktopOpener fake;
    ServiceOverride<DesktopOpenerService> use(fake);
    for (const Case& c : cases) {
        // Counting before each call checks that an accepted target reaches the opener exactly once
        // and a refused one never does.
        const auto before = fake.opened.size();
        EXPECT_EQ(OpenDocument(c.target).isOk(), c.ok) << c.target.toStdString();
        EXPECT_EQ(fake.opened.size(), before + (c.ok ? 1 : 0)) << c.target.toStdString();
    }
    // The first accepted target, a plain path, reaches the opener as a local-file URL.
    EXPECT_TRUE(fake.opened[0].isLocalFile());
}

// The real opener runs the desktop's opener program with the target as its one argument and
// reads its exit status: 0 opened, 3 it failed, finding no program for it, anything else a
// failure; no opener program at all is no program either.
TEST(DesktopOpener, TheOpenerProgramsExitStatusDecides)
{
    QTemporaryDir dir;
    // The shell characters in the name check that it reaches the opener as one argument, neither
    // split nor expanded.
    const QString file = dir.filePath("Sales; rm -rf ~ $(id).xlsx");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    struct Case {
        const char* what;
        int status;
        bool present;
        bool ok;
        long number;            // of the failure
        const char* describes;  // part of the failure's description
    };
    // Status 3 and a missing opener program both give kNoProgramError. Status 4 gives number 0
    // with its status in the description. A missing program fails even with status 0.
    const Case cases[] = {
        {"opened", 0, true, true, 0, ""},
        {"no program for the file", 3, true, false, kNoProgramError, "failed: it ended with status 3"},
        {"the opener failed", 4, true, false, 0, "ended with status 4"},
        {"no opener program", 0, false, false, kNoProgramError, "xdg-open was not found"},
    };
    RealDesktopOpener real;
    ServiceOverride<DesktopOpenerService> use(real);
    for (const Case& c : cases) {
        // Each case sets up the opener program's exit status and whether it exists; arguments()
        // reports what it was run with.
        const tvltest::FakeOpener opener(c.status, c.present);
        const tvl::Status opened = OpenDocument(file);
        EXPECT_EQ(opened.isOk(), c.ok) << c.what;
        if (!c.ok) {
            EXPECT_EQ(opened.number(), c.number) << c.what;
            EXPECT_TRUE(opened.description().contains(QString::fromLatin1(c.describes)))
                << c.what << ": " << opened.description().toStdString();
        }
        // The file goes to the opener whole, as one argument: its address.
        EXPECT_EQ(opener.arguments(),
                  c.present ? QStringList{QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded)} : QStringList())
            << c.what;
    }
    // A web address goes as it is.
    const tvltest::FakeOpener opener(0);
    EXPECT_TRUE(OpenDocument("https://example.org/a b?x=1&y=2").isOk());
    // The space becomes %20 in the fully encoded form, while the query is passed unchanged.
    EXPECT_EQ(opener.arguments(), QStringList{"https://example.org/a%20b?x=1&y=2"});
}

TEST(HelpViewer, OpensTheLocalHelpFileThroughTheOpener)
{
    QTemporaryDir dir;
    const QString help = dir.filePath("TVLv3.html");
    QFile f(help);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    RecordingDesktopOpener opener;
    ServiceOverride<DesktopOpenerService> use(opener);
    EXPECT_TRUE(ShowHelp(help).isOk());
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(opener.opened[0].toLocalFile(), help);
    // Both a missing local file and a web address are refused, and the opener count stays at one.
    EXPECT_FALSE(ShowHelp(dir.filePath("none.html")).isOk());
    EXPECT_FALSE(ShowHelp("https://example.org/help").isOk());
    EXPECT_EQ(opener.opened.size(), 1u);

    RecordingHelpViewer viewer;
    ServiceOverride<HelpViewerService> useViewer(viewer);
    // With a HelpViewerService override in place, ShowHelp goes to the viewer and succeeds for any
    // target, with no file check.
    EXPECT_TRUE(ShowHelp("anything").isOk());
    EXPECT_EQ(viewer.shown.size(), 1u);
}

}  // namespace
