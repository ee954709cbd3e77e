// The start window and the sample-code viewer: what each button and the link open, the viewer's
// locked list, a missing sample file and a control library that cannot be loaded.
#include "DemoFixture.h"
#include "demo/DemoProgram.h"
#include "demo/DropDownComboBox.h"
#include "demo/frmDemoExampleCode.h"
#include "demo/frmTVLv3Main.h"
#include "demo/rules/SampleFiles.h"
#include "platform/ui/CommandButton.h"
#include "tests/support/FakeOpener.h"
#include "tests/support/MessageBoxShots.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <tuple>

using namespace tvl;
using namespace tvl::demo;
using tvltest::DemoHost;

namespace {

QString fileText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

using StartWindow = DemoHost;

TEST_F(StartWindow, ShowsItsThreeDemonstrationsAndTheLink)
{
    frmTVLv3Main start(context);
    start.show();
    EXPECT_EQ(start.windowTitle(), QStringLiteral(" Tarvell v3.0 Demo App"));
    EXPECT_EQ(start.cmdDemo[1]->text(), QStringLiteral("Internet Explorer (VBScript) Demo"));
    EXPECT_EQ(start.cmdDemo[2]->text(), QStringLiteral("Sample Code (VBScript, VB.NET, C#.NET && ASP.NET)"));
    EXPECT_EQ(start.lblWeb->text(), QStringLiteral("Web Address :"));
    EXPECT_TRUE(start.Label1->text().startsWith(QStringLiteral(" Welcome to the TVLv3.0 ActiveX\nControl demo")));
    EXPECT_EQ(start.lblWebLink->toolTip(), context.settings.WebPageAddress);

    // The sample page and the link open through the desktop.
    QTest::mouseClick(start.cmdDemo[1], Qt::LeftButton);
    QTest::mouseClick(start.lblWebLink, Qt::LeftButton);
    ASSERT_EQ(opener.opened.size(), 2u);
    EXPECT_EQ(opener.opened[0], QUrl::fromLocalFile(context.settings.InstallFolder + QLatin1String(kSamplePageFile)));
    EXPECT_EQ(opener.opened[1], QUrl(context.settings.WebPageAddress));
    EXPECT_TRUE(opener.opened[1].isLocalFile());  // the shipped page: no network needed

    EXPECT_TRUE(msg.asked().empty());

    // An address that may not be opened (not a file or web address) is refused, and said so.
    context.settings.WebPageAddress = QStringLiteral("javascript:alert(1)");
    QTest::mouseClick(start.lblWebLink, Qt::LeftButton);
    EXPECT_EQ(opener.opened.size(), 2u);
    ASSERT_EQ(msg.asked().size(), 1u);
    EXPECT_EQ(msg.asked()[0].title, QStringLiteral("Open Web Page Error"));
    EXPECT_EQ(msg.asked()[0].prompt, QStringLiteral("Unable to open the web page javascript:alert(1):\r\nOnly files "
                                                    "and http or https addresses can be opened: javascript:alert(1)"));
    EXPECT_TRUE(start.isEnabled());
}

struct OpenerCase {
    const char* what;
    int status;       // of the desktop's opener program
    bool present;     // whether there is one
    const char* why;  // what the box says of the opener, after "could not be shown: "
};

// With the demonstration's own settings, on a desktop where nothing opens the page (no opener
// program) or where the opener runs and fails (status 3: it found no program for web pages, or
// any other status), the sample-page button and the web-address link both say that the page
// could not be shown, why, and where it is; the window stays usable.
TEST_F(StartWindow, ThePageButtonAndTheLinkSayWhyThePageCannotBeShown)
{
    frmTVLv3Main start(context);
    start.show();
    const QString page = context.settings.InstallFolder + QLatin1String(kSamplePageFile);
    const QString web = context.settings.WebPageAddress;
    ui::RealDesktopOpener real;
    ui::ServiceOverride<ui::DesktopOpenerService> realGuard(real);
    const OpenerCase cases[] = {
        {"no opener", 0, false, "no program to open files and web addresses is installed (xdg-open was not found)"},
        {"the opener failed, finding no program", 3, true,
         "the program that opens files (%1) failed: it ended with status 3, having found no program for it"},
        {"the opener failed", 4, true, "the program that opens files (%1) ended with status 4"},
    };
    for (const OpenerCase& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = msg.asked().size();
        const tvltest::FakeOpener failing(c.status, c.present);
        const QString openerPath = QDir(qEnvironmentVariable("PATH").section(u':', 0, 0)).filePath("xdg-open");
        const QString why = c.present ? QString::fromLatin1(c.why).arg(openerPath) : QString::fromLatin1(c.why);
        QTest::mouseClick(start.cmdDemo[1], Qt::LeftButton);
        QTest::mouseClick(start.lblWebLink, Qt::LeftButton);
        if (c.present)
            EXPECT_EQ(failing.arguments(), (QStringList{QUrl::fromLocalFile(page).toString(), QUrl(web).toString()}));
        ASSERT_EQ(msg.asked().size(), before + 2);
        const std::vector<ui::MessageBoxRequest> asked(msg.asked().begin() + qsizetype(before), msg.asked().end());
        const std::tuple<const char*, const char*, QString> boxes[] = {{"Open Sample Page Error", "sample page", page},
                                                                       {"Open Web Page Error", "web page", web}};
        for (size_t i = 0; i < 2; ++i) {
            const auto& [title, what, target] = boxes[i];
            EXPECT_EQ(asked[i].title, QString::fromLatin1(title));
            EXPECT_EQ(asked[i].icon(), ui::vbCritical);
            EXPECT_EQ(asked[i].prompt,
                      QStringLiteral("The %1 could not be shown: %2.\r\nThe %1 is %3; it can be opened in a web "
                                     "browser.")
                          .arg(QString::fromLatin1(what), why, target));
        }
        EXPECT_TRUE(start.isEnabled());
        if (const QString shots = tvltest::screenshotFolder(); !shots.isEmpty() && c.status == 3)
            tvltest::saveMessageBoxes(asked, shots, QStringLiteral("demo-start-open-failed"));
    }

    // A page that opens says nothing; a missing page is named.
    const size_t before = msg.asked().size();
    {
        const tvltest::FakeOpener opening(0);
        QTest::mouseClick(start.cmdDemo[1], Qt::LeftButton);
        QTest::mouseClick(start.lblWebLink, Qt::LeftButton);
        EXPECT_EQ(msg.asked().size(), before);
        context.settings.InstallFolder = QStringLiteral("/nonexistent/");
        QTest::mouseClick(start.cmdDemo[1], Qt::LeftButton);
        EXPECT_EQ(opening.arguments(), (QStringList{QUrl::fromLocalFile(page).toString(), QUrl(web).toString()}));
    }
    ASSERT_EQ(msg.asked().size(), before + 1);
    EXPECT_EQ(msg.asked().back().prompt,
              QStringLiteral("Unable to open the sample page /nonexistent/%1:\r\nFile not found: /nonexistent/%1")
                  .arg(QLatin1String(kSamplePageFile)));
    EXPECT_TRUE(start.isEnabled());
    if (const QString shots = tvltest::screenshotFolder(); !shots.isEmpty())
        tvltest::saveScreenshot(&start, shots, QStringLiteral("demo-start-window"));
}

TEST_F(StartWindow, OpensTheHostWindowAndTheViewerModally)
{
    frmTVLv3Main start(context);
    start.show();
    QString hostTitle, viewerItem;
    tvltest::ModalScript script;
    script.on(
        tvltest::named(QStringLiteral("frmDemo")),
        [&](QWidget* w) {
            hostTitle = w->windowTitle();
            w->close();  // its close box
        },
        QStringLiteral("the host window"));
    script.on(
        tvltest::named(QStringLiteral("frmDemoExampleCode")),
        [&](QWidget* w) {
            viewerItem = qobject_cast<frmDemoExampleCode*>(w)->cmbCode->Text();
            w->close();
        },
        QStringLiteral("the viewer"));
    script.run([&] {
        QTest::mouseClick(start.cmdDemo[0], Qt::LeftButton);
        QTest::mouseClick(start.cmdDemo[2], Qt::LeftButton);
    });
    EXPECT_EQ(script.failures(), QStringList());
    EXPECT_EQ(hostTitle, QStringLiteral(" Tarvell v3.0  [Demo Application]"));
    EXPECT_EQ(viewerItem, QStringLiteral("VBScript"));
}

TEST_F(StartWindow, AControlLibraryThatCannotBeLoadedIsReportedAndNoHostWindowOpens)
{
    QTemporaryDir empty;
    const QByteArray registry = qgetenv("TVL_REGISTRY_FILE");
    qputenv("TVL_REGISTRY_FILE", empty.filePath(QStringLiteral("registry.ini")).toUtf8());
    ControlLibrary nowhere(empty.path());
    context.library = &nowhere;
    frmTVLv3Main start(context);
    start.show();
    tvltest::ModalScript script(2000);
    script.run([&] { start.cmdDemo_Click(0); });
    qputenv("TVL_REGISTRY_FILE", registry);
    EXPECT_EQ(script.acted(), 0);
    EXPECT_EQ(script.failures(), QStringList());
    ASSERT_EQ(msg.asked().size(), 1u);
    EXPECT_EQ(msg.asked()[0].title, QStringLiteral("Control Load Error"));
    EXPECT_TRUE(msg.asked()[0].prompt.contains(QStringLiteral("Tarvellv3"))) << msg.asked()[0].prompt.toStdString();
}

TEST_F(StartWindow, TheViewerShowsTheChosenSampleAndOnlyAChosenItem)
{
    frmDemoExampleCode viewer(context.settings.InstallFolder);
    viewer.show();
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral(" TVL v3.0 Sample Code"));
    EXPECT_EQ(viewer.lblCodeType->text(), QStringLiteral("Sample Code : "));
    EXPECT_EQ(viewer.lblCopy->text(), QStringLiteral("(Ctrl + C) to copy highlighted code"));
    EXPECT_TRUE(viewer.cmbCode->font().bold());
    EXPECT_TRUE(viewer.cmbCode->Locked());
    EXPECT_EQ(viewer.cmbCode->Text(), QStringLiteral("VBScript"));
    EXPECT_EQ(viewer.mCodeType, QStringLiteral("VBScript"));
    const QString folder = context.settings.InstallFolder;
    EXPECT_EQ(viewer.rtxtCode->toPlainText(), fileText(folder + QStringLiteral("TVLv3_ASPClassicVBScriptExample.txt")));

    // A choice from the open list loads its sample and locks the box again.
    viewer.cmbCode->showPopup();
    EXPECT_FALSE(viewer.cmbCode->Locked());
    ASSERT_TRUE(tvltest::pickIn(&viewer, "cmbCode", QStringLiteral("C#.Net")));
    EXPECT_TRUE(viewer.cmbCode->Locked());
    EXPECT_EQ(viewer.mCodeType, QStringLiteral("C#.Net"));
    EXPECT_EQ(viewer.rtxtCode->toPlainText(), fileText(folder + QStringLiteral("TVLv3_C#Example.txt")));
    viewer.cmbCode->hidePopup();

    // Text typed while the list is open is put back at once; the sample stays.
    viewer.cmbCode->showPopup();
    QLineEdit* edit = viewer.cmbCode->lineEdit();
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, QStringLiteral("x"));
    EXPECT_EQ(viewer.cmbCode->Text(), QStringLiteral("C#.Net"));
    viewer.cmbCode->hidePopup();
    EXPECT_TRUE(viewer.cmbCode->Locked());
    EXPECT_EQ(viewer.rtxtCode->toPlainText(), fileText(folder + QStringLiteral("TVLv3_C#Example.txt")));

    // Choosing the item on display loads its file again.
    viewer.rtxtCode->setPlainText(QString());
    ASSERT_TRUE(tvltest::pickIn(&viewer, "cmbCode", QStringLiteral("C#.Net")));
    EXPECT_FALSE(viewer.rtxtCode->toPlainText().isEmpty());

    // A new opening starts on "VBScript" again.
    frmDemoExampleCode again(folder);
    EXPECT_EQ(again.cmbCode->Text(), QStringLiteral("VBScript"));
}

TEST_F(StartWindow, AMissingSampleShowsANoteAndTheViewerStaysUsable)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    ASSERT_TRUE(QFile::copy(context.settings.InstallFolder + QStringLiteral("TVLv3_VBDotNetExample.txt"),
                            folder + QStringLiteral("TVLv3_VBDotNetExample.txt")));
    frmDemoExampleCode viewer(folder);
    viewer.show();
    const QString note = viewer.rtxtCode->toPlainText();
    EXPECT_EQ(note,
              QStringLiteral("The sample file %1TVLv3_ASPClassicVBScriptExample.txt is missing or cannot be read.")
                  .arg(folder));
    ASSERT_TRUE(tvltest::pickIn(&viewer, "cmbCode", QStringLiteral("VB.Net")));
    EXPECT_TRUE(viewer.rtxtCode->toPlainText().contains(QStringLiteral("Tarvellv3")));
    EXPECT_EQ(viewer.cmbCode->Text(), QStringLiteral("VB.Net"));
    EXPECT_TRUE(msg.asked().empty());
}

// A program killed while it exported rows into a workbook the user chose leaves its work folder
// beside that workbook and its rows in the temporary folder. When the program starts again, and
// when a program loads the control library again, they are gone, and the user's workbook is as
// it was.
TEST_F(StartWindow, WhatAKilledExportLeftBesideTheWorkbookGoesWhenTheProgramRunsAgain)
{
    QTemporaryDir books;
    const QString workbook = books.filePath(QStringLiteral("sales.xlsx"));
    ASSERT_TRUE(tvltest::writeFile(workbook, "the user's workbook"));
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot;
    const QStringList theWorkbookAlone{QStringLiteral("sales.xlsx")};
    const auto rowsLeft = [&] { return QDir(QDir::tempPath()).entryList({QStringLiteral("tvl-rows-*")}, all); };
    const auto killedDuringTheExport = [&] {
        QProcess helper;
        helper.start(QStringLiteral(TVL_EXPORT_KILL_HELPER), {workbook});
        ASSERT_TRUE(helper.waitForStarted());
        QByteArray line;
        while (!line.endsWith('\n') && helper.waitForReadyRead(30000)) line += helper.readLine();
        ASSERT_EQ(line, QByteArray("WRITING\n"));
        helper.kill();  // SIGKILL
        ASSERT_TRUE(helper.waitForFinished());
        const QStringList left = QDir(books.path()).entryList(all);
        ASSERT_EQ(left.size(), 2) << left.join(u',').toStdString();  // the export's work folder beside it
        ASSERT_EQ(rowsLeft().size(), 1);
    };

    ASSERT_NO_FATAL_FAILURE(killedDuringTheExport());
    {
        tvl::demo::DemoProgram program(tvltest::buildPrograms(), books.filePath(QStringLiteral("settings.ini")));
        program.Start();
        EXPECT_EQ(QDir(books.path()).entryList(all), theWorkbookAlone);
        EXPECT_EQ(rowsLeft(), QStringList());
    }

    ASSERT_NO_FATAL_FAILURE(killedDuringTheExport());
    ASSERT_TRUE(library->factory()) << library->errorString().toStdString();  // the library's first load
    EXPECT_EQ(QDir(books.path()).entryList(all), theWorkbookAlone);
    EXPECT_EQ(rowsLeft(), QStringList());
    EXPECT_EQ(tvltest::readFile(workbook), QByteArray("the user's workbook"));
}

}  // namespace
