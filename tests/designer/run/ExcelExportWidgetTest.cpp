// The export of the results: the dialog's load rule and options, the export button with the
// host's ExportData and the switch that turns the built-in export off, the control's
// TVLExportResultsToExcel, OK building a new workbook from the rows fetched (read back) and
// closing the dialog, the failure box that leaves it open, the box for missing results, no secret in any file, and a screenshot.
#include "RunFixture.h"

#include "WorkbookReadBack.h"
#include "core/DesignerGlobalDeclarations.h"
#include "core/widgets/DesignerStatus.h"
#include "designer/run/export/ResultsExport.h"
#include "designer/run/export/frmTVLExcelExport.h"
#include "designer/run/rules/ExportRules.h"
#include "designer/run/rules/WorkbookCopy.h"
#include "platform/data/RecordsetRows.h"
#include "platform/ui/DesktopOpener.h"
#include "platform/ui/DocumentFolder.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/ProgressBar.h"
#include "platform/xlsx/WorkbookExport.h"
#include "tests/support/FakeOpener.h"
#include "tests/support/MessageBoxShots.h"
#include "tests/support/OwnHome.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTest>

using namespace tvl;
using tvl::run::frmTVLExcelExport;

namespace {

// The name recorded in events each time the control emits ExportData.
const QString kExportData = QStringLiteral("ExportData");

// Results of n rows of one integer field.
RecordsetPtr numbers(long n)
{
    // The field must be appended before Open. EXPECT is used rather than ASSERT because the
    // function returns a value.
    RecordsetPtr rs = Recordset::create();
    EXPECT_TRUE(rs->AppendField("N", adInteger));
    EXPECT_TRUE(rs->Open());
    Recordset::RowWriter writer(*rs);
    for (long i = 0; i < n; ++i) {
        // Row i holds the value i in column 0, and endRow commits it, so n rows hold 0 to n-1.
        writer.setInt(0, i);
        EXPECT_TRUE(writer.endRow());
    }
    return rs;
}

// Acts on the export dialog once it is shown modally; a dialog left open (or one that should not
// have opened, with no action given) fails the test and is closed, so no test waits on it.
class ModalDriver {
public:
    // A timer polls every 5 ms. It fires inside the nested event loop of the dialog's modal run,
    // which is how the test acts on a dialog whose exec has not returned. With no action given,
    // any opening is a failure.
    explicit ModalDriver(std::function<void(frmTVLExcelExport*)> drive = {}) : drive_(std::move(drive))
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // Guarded: the action may delete the dialog (the host closing the designer takes it along).
            const QPointer<frmTVLExcelExport> dialog =
                qobject_cast<frmTVLExcelExport*>(QApplication::activeModalWidget());
            // While the dialog reports it is building, the tick does nothing, and a later tick
            // retries.
            if (!dialog || dialog->isBuilding()) return;
            // Each acted-on dialog is closed before the tick ends, so shown counts openings, not
            // ticks.
            ++shown;
            if (drive_)
                drive_(dialog);
            else
                ADD_FAILURE() << "the export dialog opened";
            // The QPointer becomes null if the action deleted the dialog, so it is not touched
            // after that.
            if (dialog && dialog->isVisible()) {
                if (drive_) ADD_FAILURE() << "the export dialog was left open";
                // Rejecting ends the modal run, so the click that opened the dialog returns and
                // the test goes on.
                dialog->done(QDialog::Rejected);
            }
        });
        timer_.start();
    }
    int shown = 0;

private:
    std::function<void(frmTVLExcelExport*)> drive_;
    // The timer belongs to the driver, so polling stops when the driver leaves scope. Loops create
    // one driver per opening.
    QTimer timer_;
};

class ExportHost : public tvltest::RunHost {
protected:
    void SetUp() override
    {
        RunHost::SetUp();
        // A direct connection runs the handler inside the emit, before the control goes on. That
        // lets a test see whether a modal dialog is already up, and change properties that the
        // same click then reads.
        QObject::connect(
            ctl.get(), &control::Tarvellv3::ExportData, ctl.get(),
            [this] {
                events << kExportData;
                dialogOpenInHandler = QApplication::activeModalWidget() != nullptr;
                // This hook lets a single test act from inside the handler.
                if (onExportData) onExportData();
            },
            Qt::DirectConnection);
    }

    // The designer with the three shippers as its results, on the results tab.
    window::frmDesigner* withResults()
    {
        window::frmDesigner* f = showShippers();
        if (!f) return nullptr;
        // Running the query fills the results. Events are then cleared, so tests see only what the
        // export emits.
        execute(f);
        events.clear();
        return f;
    }

    void TearDown() override
    {
        // NextWorkbookPath's parent is the folder exports write into. It is removed whole so the
        // next test starts numbering afresh.
        RunHost::TearDown();
        // The workbooks' private folder goes with the test (an export makes a new one).
        if (const Result<QString> next = run::NextWorkbookPath(xlsx::ReportKind::Data))
            QDir(QFileInfo(*next).absolutePath()).removeRecursively();
    }

    QStringList openedFiles() const
    {
        QStringList out;
        // These are the local paths the recording opener was asked to open, one per workbook, in
        // order.
        for (const QUrl& url : opener.opened) out << url.toLocalFile();
        return out;
    }

    ui::RecordingDesktopOpener opener;
    // The override installs the recording opener for the fixture's lifetime. Declared after
    // opener, it is destroyed first.
    ui::ServiceOverride<ui::DesktopOpenerService> openerGuard{opener};
    std::function<void()> onExportData;
    bool dialogOpenInHandler = false;
};

TEST_F(ExportHost, LoadOffersTheDataReportUpTo65535RowsAndThePivotReportOnlyFrom65536)
{
    // 65535 rows still allow the data report and select it. 65536 disables it, leaving only the
    // pivot report (ReportKind 1), with the matching picture shown.
    for (long rows : {65535L, 65536L}) {
        G().rsQueryResults = numbers(rows);
        // Each pass builds a new dialog, because Form_Load reads G().rsQueryResults when it runs.
        frmTVLExcelExport dialog;
        ASSERT_TRUE(dialog.Form_Load());
        const bool pivotOnly = rows == 65536;
        EXPECT_EQ(dialog.optExcel[1]->isEnabled(), !pivotOnly) << rows;
        EXPECT_EQ(dialog.optExcel[1]->Value(), !pivotOnly) << rows;
        EXPECT_EQ(dialog.optExcel[0]->Value(), pivotOnly) << rows;
        EXPECT_TRUE(dialog.optExcel[0]->isEnabled()) << rows;
        EXPECT_EQ(dialog.ReportKind(), pivotOnly ? 1 : 0) << rows;
        EXPECT_EQ(dialog.imgExcel[0]->isVisibleTo(&dialog), !pivotOnly) << rows;
        EXPECT_EQ(dialog.imgExcel[1]->isVisibleTo(&dialog), pivotOnly) << rows;
    }
}

TEST_F(ExportHost, OptionsChooseTheReportAndItsPicture)
{
    G().rsQueryResults = numbers(3);
    frmTVLExcelExport dialog;
    ASSERT_TRUE(dialog.Form_Load());
    dialog.show();
    // Option 0 is the pivot report: kind 1, and picture 1 replaces picture 0.
    QTest::mouseClick(dialog.optExcel[0], Qt::LeftButton);
    EXPECT_EQ(dialog.ReportKind(), 1);
    EXPECT_FALSE(dialog.imgExcel[0]->isVisible());
    EXPECT_TRUE(dialog.imgExcel[1]->isVisible());
    dialog.optExcel_Click(7);  // no such option: nothing changes
    EXPECT_EQ(dialog.ReportKind(), 1);
    // Setting the value swaps the kind and the pictures just as a click does.
    dialog.optExcel[1]->setValue(true);
    EXPECT_EQ(dialog.ReportKind(), 0);
    EXPECT_TRUE(dialog.imgExcel[0]->isVisible());
    EXPECT_FALSE(dialog.imgExcel[1]->isVisible());
}

// OK writes the workbook and closes the dialog; each opening writes a new one.
TEST_F(ExportHost, OkBuildsANewWorkbookFromTheFetchedRowsAndClosesTheDialog)
{
    window::frmDesigner* f = withResults();
    ASSERT_NE(f, nullptr);
    window::DesignerUi& ui = f->ui();
    ASSERT_TRUE(ui.cmdExcel->isEnabled());
    // Three openings write three workbooks. The second data report gets the suffix 2 instead of
    // overwriting the first.
    for (const bool pivot : {false, false, true}) {
        events.clear();
        ModalDriver driver([&](frmTVLExcelExport* dialog) {
            // This runs inside the modal run, so ExportData was already recorded when the dialog
            // appeared.
            EXPECT_EQ(events, QStringList{kExportData});  // the host was told before the dialog opened
            if (pivot) QTest::mouseClick(dialog->optExcel[0], Qt::LeftButton);
            QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
            EXPECT_FALSE(dialog->isVisible());
            EXPECT_EQ(dialog->result(), QDialog::Accepted);
        });
        QTest::mouseClick(ui.cmdExcel, Qt::LeftButton);
        EXPECT_EQ(driver.shown, 1);
        // No modal widget remains once the click returns.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    // The handler never saw a modal widget, confirming that the signal is emitted before the
    // dialog opens.
    EXPECT_FALSE(dialogOpenInHandler);
    EXPECT_EQ(events, QStringList{kExportData});
    EXPECT_TRUE(msg.asked().empty());
    // After the export, the status line is back and the progress frame is hidden.
    EXPECT_EQ(status(f), QStringLiteral(" Ready .."));
    EXPECT_TRUE(ui.fraProgress->isHidden());

    const QStringList files = openedFiles();
    ASSERT_EQ(files.size(), 3);
    EXPECT_EQ(QFileInfo(files[0]).fileName(), "Raw Data.xlsx");
    EXPECT_EQ(QFileInfo(files[1]).fileName(), "Raw Data 2.xlsx");
    EXPECT_EQ(QFileInfo(files[2]).fileName(), "Pivot Table.xlsx");

    // The data report holds the rows the grid shows, every value in its cell and type.
    const RecordsetPtr results = G().rsQueryResults;
    // The first two files are data reports: a header row of field names plus the three shippers
    // makes rowCount 4.
    for (const QString& file : files.mid(0, 2)) {
        const tvltest::ReadWorkbook book = tvltest::readWorkbook(file);
        ASSERT_EQ(book.sheets.size(), 1) << book.error.toStdString();
        const tvltest::ReadSheet& sheet = book.sheets.first();
        EXPECT_EQ(sheet.name, "Raw Data");
        ASSERT_EQ(sheet.rowCount, 4);
        for (int c = 0; c < results->FieldCount(); ++c) {
            EXPECT_EQ(sheet.cells.value({0, c}).value, results->FieldAt(c).name);
            for (long r = 1; r <= 3; ++r) {
                const QVariant v = results->ValueAt(r, c).valueOr(QVariant());
                const tvltest::ReadCell cell = sheet.cells.value({int(r), c});
                // Strings are expected as str cells, other values as n. A Null gives no cell, so
                // both type and value read back empty.
                const QString type = v.isNull() ? QString() : v.typeId() == QMetaType::QString ? "str" : "n";
                EXPECT_EQ(cell.type, type) << r << "," << c;  // Null: no cell
                EXPECT_EQ(cell.value, v.toString()) << r << "," << c;
            }
        }
    }
    // The pivot workbook carries a cache whose fields are the result's three columns and whose
    // records are its three rows.
    const tvltest::ReadWorkbook pivot = tvltest::readWorkbook(files[2]);
    ASSERT_EQ(pivot.sheets.size(), 1);
    EXPECT_EQ(pivot.sheets.first().name, "Pivot Table");
    ASSERT_TRUE(pivot.pivot);
    EXPECT_EQ(pivot.pivot->name, "PMW");
    QStringList fields;
    for (const tvltest::ReadCacheField& field : pivot.pivot->fields) fields << field.name;
    EXPECT_EQ(fields, (QStringList{"ShipperID", "CompanyName", "Phone"}));
    EXPECT_EQ(pivot.pivot->records.size(), 3);
}

TEST_F(ExportHost, HostCanTurnTheBuiltInExportOffInsideItsHandler)
{
    window::frmDesigner* f = withResults();
    ASSERT_NE(f, nullptr);
    // Because the handler runs inside the emit, switching the export off there already stops this
    // click's dialog.
    onExportData = [this] { set("TVLDisableDefaultExportToExcel", true); };
    ModalDriver none;
    f->ui().cmdExcel->click();
    EXPECT_EQ(events, QStringList{kExportData});
    EXPECT_EQ(none.shown, 0);

    // Switched off beforehand: the button still tells the host, once per click.
    onExportData = nullptr;
    // With the switch left on, each click still emits ExportData once, and no dialog or workbook
    // follows.
    f->ui().cmdExcel->click();
    EXPECT_EQ(events, (QStringList{kExportData, kExportData}));
    EXPECT_EQ(none.shown, 0);
    EXPECT_TRUE(openedFiles().isEmpty());
}

TEST_F(ExportHost, ExportResultsToExcelOpensTheDialogWithoutExportDataWhateverTheSwitch)
{
    window::frmDesigner* f = withResults();
    ASSERT_NE(f, nullptr);
    set("TVLDisableDefaultExportToExcel", true);
    ModalDriver driver([](frmTVLExcelExport* dialog) { dialog->cmdCancel->click(); });
    ctl->TVLExportResultsToExcel();
    EXPECT_EQ(driver.shown, 1);
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(ExportHost, TheHostClosingTheDesignerClosesTheDialogWithIt)
{
    window::frmDesigner* f = withResults();
    ASSERT_NE(f, nullptr);
    ModalDriver driver([this](frmTVLExcelExport*) {
        // The designer is closed from inside the modal run. flushDeletes processes the deferred
        // deletions, so the dialog goes with it, and the driver's QPointer then sees null.
        ctl->TVLCloseTarvell(false);
        flushDeletes();
    });
    ctl->TVLExportResultsToExcel();
    EXPECT_EQ(driver.shown, 1);
    EXPECT_EQ(designer(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(ExportHost, ResultsThatCannotBeReadGetABoxInsteadOfTheDialog)
{
    window::frmDesigner* f = showShippers();
    ASSERT_NE(f, nullptr);
    // The field is appended but the recordset is never opened.
    RecordsetPtr closed = Recordset::create();
    ASSERT_TRUE(closed->AppendField("N", adInteger));
    G().rsQueryResults = closed;  // as a run without a connection leaves it
    ModalDriver none;
    ctl->TVLExportResultsToExcel();
    EXPECT_EQ(none.shown, 0);
    ASSERT_EQ(msg.asked().size(), 1u);
    EXPECT_EQ(msg.asked()[0].title, "Export Results to Excel Error");
    EXPECT_EQ(msg.asked()[0].prompt, "Missing Connection and/or SQL Command.\r\nUnable to Export Results to Excel.");
    EXPECT_EQ(msg.asked()[0].icon(), ui::vbCritical);
}

TEST_F(ExportHost, AFailedExportShowsTheErrorBoxAndTheDialogStaysOpen)
{
    window::frmDesigner* f = showShippers();
    ASSERT_NE(f, nullptr);
    RecordsetPtr rs = Recordset::create();
    ASSERT_TRUE(rs->AppendField("Memo", adLongVarChar));
    ASSERT_TRUE(rs->Open());
    // The single row makes writing fail, which triggers the error path.
    ASSERT_TRUE(rows::appendRow(*rs, {QString(40000, QChar('x'))}));  // more than a cell holds
    G().rsQueryResults = rs;
    ModalDriver driver([&](frmTVLExcelExport* dialog) {
        dialog->cmdOK->click();
        // A failed OK leaves the dialog visible with OK enabled for another try. The driver
        // cancels so the run ends.
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(dialog->cmdOK->isEnabled());
        dialog->cmdCancel->click();
    });
    ctl->TVLExportResultsToExcel();
    ASSERT_EQ(msg.asked().size(), 1u);
    EXPECT_EQ(msg.asked()[0].title, "Error exporting data to Excel");
    EXPECT_EQ(msg.asked()[0].icon(), ui::vbCritical);
    EXPECT_TRUE(msg.asked()[0].prompt.startsWith("Error raised by Excel : Row 1, field \"Memo\": "))
        << msg.asked()[0].prompt.toStdString();
    EXPECT_TRUE(msg.asked()[0].prompt.endsWith("have been passed correctly. "));
    EXPECT_TRUE(openedFiles().isEmpty());
    // Status and mouse pointer are restored even though the export failed.
    EXPECT_EQ(status(f), QStringLiteral(" Ready .."));
    EXPECT_EQ(ui::mousePointer(), ui::vbDefault);
}

// A desktop without a program for .xlsx: the opener's answer then (RealDesktopOpener's), with
// each workbook it was asked to open.
struct NoProgramOpener : ui::DesktopOpenerService {
    Status openUrl(const QUrl& target) override
    {
        // Each call records the workbook's path and returns the no-program error, so every opening
        // leads to the question.
        asked << target.toLocalFile();
        return ui::noProgramError(QStringLiteral("No program could open ") + target.toDisplayString());
    }
    QStringList asked;
};

// Written but not opened: the user is told plainly, with the workbook's path, and may save a
// copy; the dialog to save it starts in the documents folder and gives a bare name ".xlsx".
TEST_F(ExportHost, AWorkbookNoProgramOpensIsNamedAndACopyIsSavedWhereTheUserChooses)
{
    // A private home gives a documents folder that only this test writes into. Forgetting the
    // remembered folder makes the save dialog start there.
    const tvltest::OwnHome home;
    ui::ForgetDocumentFolder();
    const QString documents = home.documents();
    window::frmDesigner* f = withResults();
    ASSERT_NE(f, nullptr);
    NoProgramOpener none;
    ui::ServiceOverride<ui::DesktopOpenerService> guard(none);
    struct Case {
        const char* what;
        int answer;      // to the question
        QString chosen;  // in the save dialog (null: cancelled)
        QString copy;    // the file the copy should be (empty: none)
        bool copyFails = false;
    } cases[] = {
        {"No", ui::vbNo, {}, {}},
        {"Yes, then a name without extension", ui::vbYes, QDir(documents).filePath("Sales"),
         QDir(documents).filePath("Sales.xlsx")},
        {"Yes, then Cancel", ui::vbYes, QString(), {}},
        {"Yes, into a folder that is gone", ui::vbYes, QDir(documents).filePath("gone/Sales.xlsx"), {}, true},
    };
    // Answers are queued in case order. Only Yes cases reach the save dialog, so only they queue a
    // file answer, and a null choice queues a cancel.
    for (const Case& c : cases) {
        msg.answer(c.answer);
        if (c.answer == ui::vbYes) {
            if (c.chosen.isNull())
                files.cancel();
            else
                files.answer(c.chosen);
        }
    }
    // The workbook is written: whatever the user answers, the dialog closes.
    for (size_t i = 0; i < std::size(cases); ++i) {
        // One driver per opening clicks OK. The dialog closes whatever answer follows.
        ModalDriver driver([&](frmTVLExcelExport* dialog) {
            QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
            EXPECT_FALSE(dialog->isVisible()) << cases[i].what;
        });
        QTest::mouseClick(f->ui().cmdExcel, Qt::LeftButton);
        EXPECT_EQ(driver.shown, 1);
    }
    // The opener was asked once per case.
    ASSERT_EQ(none.asked.size(), std::size(cases));

    // box and dialogs walk the recorded requests in order. Each case adds a question, a saved copy
    // adds a confirmation, and a failed copy adds a failure box. At the end both must equal the
    // totals, so no extra box or dialog appeared.
    size_t box = 0, dialogs = 0;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // Entry i is case i's workbook, because the openings ran in case order.
        const QString workbook = none.asked[int(i)];
        EXPECT_TRUE(QFileInfo(workbook).isFile()) << c.what;  // kept, whatever the answer
        ASSERT_LT(box, msg.asked().size()) << c.what;
        const ui::MessageBoxRequest& question = msg.asked()[box++];
        EXPECT_EQ(question.title, "Export Data Results to Excel") << c.what;
        EXPECT_EQ(question.style, ui::vbYesNo + ui::vbExclamation) << c.what;
        // The question quotes the opener's error, which ends with the workbook's display URL, and
        // then gives the path on its own line.
        EXPECT_TRUE(question.prompt.contains(": No program could open " +
                                             QUrl::fromLocalFile(workbook).toDisplayString() + ".\r\n"))
            << question.prompt.toStdString();
        EXPECT_TRUE(question.prompt.contains("\r\n" + workbook + "\r\n")) << question.prompt.toStdString();
        EXPECT_FALSE(question.prompt.contains("Excel 2000")) << c.what;
        if (c.answer != ui::vbYes) continue;
        ASSERT_LT(dialogs, files.asked().size()) << c.what;
        const ui::FileDialogRequest& save = files.asked()[dialogs++];
        EXPECT_EQ(save.kind, ui::FileDialogRequest::Save) << c.what;
        EXPECT_EQ(save.folder, documents) << c.what;
        // The save dialog proposes the workbook's own file name, in documents, with overwrite
        // confirmation.
        EXPECT_EQ(save.fileName, QFileInfo(workbook).fileName()) << c.what;
        EXPECT_EQ(save.nameFilters, QStringList{"Excel Workbook (*.xlsx)"}) << c.what;
        EXPECT_TRUE(save.overwritePrompt) << c.what;
        if (!c.copy.isEmpty()) {
            // The copy holds the same bytes as the workbook.
            EXPECT_EQ(tvltest::readFile(c.copy), tvltest::readFile(workbook)) << c.what;
            // The copy is confirmed with its path.
            ASSERT_LT(box, msg.asked().size()) << c.what;
            const ui::MessageBoxRequest& saved = msg.asked()[box++];
            EXPECT_EQ(saved.prompt, "A copy of the workbook was saved as:\r\n" + c.copy) << c.what;
            EXPECT_EQ(saved.icon(), ui::vbInformation) << c.what;
        }
        if (c.copyFails) {
            ASSERT_LT(box, msg.asked().size()) << c.what;
            const ui::MessageBoxRequest& failed = msg.asked()[box++];
            EXPECT_TRUE(failed.prompt.startsWith("The copy could not be saved.")) << failed.prompt.toStdString();
            EXPECT_TRUE(failed.prompt.endsWith(workbook)) << failed.prompt.toStdString();
        }
    }
    EXPECT_EQ(box, msg.asked().size());
    EXPECT_EQ(dialogs, files.asked().size());
    // Only Sales.xlsx is in documents. The bare name Sales got its extension, while the cancelled
    // and failed cases wrote nothing. Hidden files are listed too.
    EXPECT_EQ(QDir(documents).entryList(QDir::Files | QDir::Hidden), QStringList{"Sales.xlsx"});
    EXPECT_EQ(status(f), QStringLiteral(" Ready .."));
    EXPECT_EQ(ui::mousePointer(), ui::vbDefault);
    // The remembered folder is forgotten again so later tests don't start in this home.
    ui::ForgetDocumentFolder();
}

// On the defaults a new user has, with a desktop opener that runs but cannot open the workbook
// (exit status 3, no spreadsheet program): the question says the opener failed, in the words the
// help and the start window use, with the workbook's path, and a copy saved is confirmed with its
// path. An opener that opens it asks nothing. Either way the dialog closes.
TEST_F(ExportHost, AnOpenerThatFailsLeadsToTheCopyOfferAndTheSavedCopyIsConfirmed)
{
    const tvltest::OwnHome home;
    ui::ForgetDocumentFolder();
    window::frmDesigner* f = withResults();
    ASSERT_NE(f, nullptr);
    // The real opener runs whatever xdg-open the PATH finds.
    ui::RealDesktopOpener real;
    ui::ServiceOverride<ui::DesktopOpenerService> realGuard(real);
    const QString copy = QDir(home.documents()).filePath("Shippers.xlsx");
    msg.answer(ui::vbYes);
    files.answer(copy);
    QStringList given;
    QString opener;
    {
        // The failing fake exists only in this scope. The opener's path is taken while it does,
        // from the first PATH entry, because that is the program the question names.
        const tvltest::FakeOpener failing(3);
        ModalDriver driver([](frmTVLExcelExport* dialog) {
            QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
            EXPECT_FALSE(dialog->isVisible());
        });
        QTest::mouseClick(f->ui().cmdExcel, Qt::LeftButton);
        given = failing.arguments();
        opener = QDir(qEnvironmentVariable("PATH").section(u':', 0, 0)).filePath("xdg-open");
    }
    // The opener was called once, with the workbook's URL.
    ASSERT_EQ(given.size(), 1);
    const QString workbook = QUrl(given[0]).toLocalFile();
    EXPECT_TRUE(QFileInfo(workbook).isFile());
    // Two boxes appear: the question, answered Yes, and the confirmation of the copy.
    ASSERT_EQ(msg.asked().size(), 2u);
    EXPECT_EQ(msg.asked()[0].title, "Export Data Results to Excel");
    EXPECT_EQ(msg.asked()[0].style, ui::vbYesNo + ui::vbExclamation);
    EXPECT_TRUE(msg.asked()[0].prompt.startsWith(
        "The workbook was written, but it could not be opened: the program that opens files (" + opener +
        ") failed: it ended with status 3, having found no program for it.\r\n"))
        << msg.asked()[0].prompt.toStdString();
    EXPECT_TRUE(msg.asked()[0].prompt.contains("\r\n" + workbook + "\r\n")) << msg.asked()[0].prompt.toStdString();
    ASSERT_EQ(files.asked().size(), 1u);
    EXPECT_EQ(tvltest::readFile(copy), tvltest::readFile(workbook));
    EXPECT_EQ(msg.asked()[1].prompt, "A copy of the workbook was saved as:\r\n" + copy);
    // The boxes are saved as pictures only when a screenshot folder is set.
    if (const QString shots = tvltest::screenshotFolder(); !shots.isEmpty())
        tvltest::saveMessageBoxes(msg.asked(), shots, QStringLiteral("export-unopened-workbook"));
    EXPECT_EQ(status(f), QStringLiteral(" Ready .."));

    // An opener that opens the workbook: nothing more to say.
    const tvltest::FakeOpener opening(0);
    ModalDriver driver([](frmTVLExcelExport* dialog) {
        QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
        EXPECT_FALSE(dialog->isVisible());
    });
    QTest::mouseClick(f->ui().cmdExcel, Qt::LeftButton);
    EXPECT_EQ(opening.arguments().size(), 1);
    // An opener that exits with 0 adds no box, so the count stays at the first opening's two.
    EXPECT_EQ(msg.asked().size(), 2u);
    ui::ForgetDocumentFolder();
}

TEST_F(ExportHost, NoWorkbookHoldsTheConnectionStringThePasswordOrTheStatement)
{
    const tvltest::SampleCopy copy = tvltest::copySampleDatabase();
    const QString password = QStringLiteral("Pw-7f3a9-secret");
    clsMakeConnection::NewQueryArgs args;
    // The connection string carries a password, and every workbook is later searched for it.
    args.ConnectionString =
        QStringLiteral("Provider=SQLite;Data Source=") + copy.path + QStringLiteral(";Password=") + password;
    args.AutoPopulateTableCollection = true;
    args.TableQualifier = clsMakeConnection::tqNone;
    ASSERT_TRUE(G().gMakeConnection->tryNewQuery(args));
    window::frmDesigner* f = show();
    ASSERT_NE(f, nullptr);
    // The statement's text, including its WHERE clause, is also among the strings no workbook may
    // hold.
    G().gScratchSQL = QStringLiteral("SELECT ShipperID, CompanyName, Phone FROM Shippers WHERE ShipperID < 99");
    execute(f);
    ASSERT_TRUE(rows::hasRows(G().rsQueryResults));
    for (const bool pivot : {false, true}) {
        ModalDriver driver([pivot](frmTVLExcelExport* dialog) {
            // The first pass writes the data report, the second the pivot report.
            if (pivot) dialog->optExcel[0]->setValue(true);
            dialog->cmdOK->click();
        });
        ctl->TVLExportResultsToExcel();
    }
    const QStringList files = openedFiles();
    ASSERT_EQ(files.size(), 2);
    for (const QString& file : files) {
        const QByteArray all = tvltest::allPartBytes(file);
        ASSERT_FALSE(all.isEmpty());
        // This checks that the parts hold the results, so an empty or unread file cannot pass the
        // search below.
        EXPECT_TRUE(all.contains("Speedy Express") || all.contains("ShipperID")) << file.toStdString();
        for (const QString& secret :
             {password, copy.path, QFileInfo(copy.path).fileName(), QStringLiteral("Data Source"),
              QStringLiteral("Provider="), QStringLiteral("WHERE ShipperID < 99")})
            EXPECT_FALSE(all.contains(secret.toUtf8())) << file.toStdString() << " holds " << secret.toStdString();
    }
}

TEST_F(ExportHost, Screenshot)
{
    const QString dir = tvltest::screenshotFolder();
    if (dir.isEmpty()) GTEST_SKIP() << "TVL_SCREENSHOT_DIR not set";
    {
        const QString workbook = QStringLiteral("/tmp/tvl-export-Xq3TzA/Raw Data.xlsx");
        // The question box is built directly from the export's texts, with a fixed path and opener
        // message, without running an export.
        const std::unique_ptr<QMessageBox> box = ui::MakeMessageBox(
            {run::UnopenedWorkbookQuestion(workbook, QStringLiteral("the program that opens files (/usr/bin/xdg-open) "
                                                                    "failed: it ended with status 3, having found no "
                                                                    "program for it")),
             ui::vbYesNo + ui::vbExclamation, run::UnopenedWorkbookTitle(), nullptr});
        box->show();
        tvltest::saveScreenshot(box.get(), dir, QStringLiteral("export-workbook-not-opened"));
    }
    // The dialog is captured with 3 rows and with 65536, where only the pivot report is offered.
    for (long rows : {3L, 65536L}) {
        G().rsQueryResults = numbers(rows);
        frmTVLExcelExport dialog;
        ASSERT_TRUE(dialog.Form_Load());
        dialog.show();
        tvltest::saveScreenshot(&dialog, dir,
                                rows == 3 ? QStringLiteral("frmTVLExcelExport")
                                          : QStringLiteral("frmTVLExcelExport-pivot-only"));
    }
}

}  // namespace
