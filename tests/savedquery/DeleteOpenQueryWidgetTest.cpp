// The Delete Query button of the real designer, with the control's defaults on the sample
// database: its file dialog's button says Delete, and deleting the file of the query on display
// tells the user that query is no longer saved and takes its name out of the title; deleting
// another query changes neither. A query whose file was deleted while it was open is asked about
// when the designer closes, as a changed query is.
#include "tests/designer/window/DesignerFixture.h"
#include "tests/designer/window/SqlWindowHelpers.h"
#include "tests/dialogs/DialogDriving.h"
#include "tests/support/MessageBoxShots.h"

#include "platform/protect/Protect.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/TabStrip.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace tvl;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

class DeleteOpenQuery : public tvltest::DesignerHost {
protected:
    void SetUp() override
    {
        DesignerHost::SetUp();
        protect::SetKeyFileLocation(keys.path() + q("/protect.key"));
        QObject::connect(
            ctl.get(), &control::Tarvellv3::QueryDeleted, ctl.get(),
            [this](QString* name) { events << q("QueryDeleted(%1)").arg(*name); }, Qt::DirectConnection);
        ctl->InitProperties();  // a new control's settings
        connectBound();
        f = show();
        ASSERT_NE(f, nullptr);
        tvltest::chooseTables(*f, {q("Shippers")});
        f->ui().TabDesigner->setTab(2);
        f->ui().cmdPMWFieldRightAll->click();
        f->ui().TabDesigner->setTab(3);
    }
    void TearDown() override
    {
        DesignerHost::TearDown();
        protect::SetKeyFileLocation(QString());
    }

    // The Save Query button, the file named in its (scripted) dialog.
    void saveAs(const QString& stem)
    {
        files.answer(stem);
        QTest::mouseClick(f->ui().cmdSaveQuery, Qt::LeftButton);
    }

    // The Delete Query button with the real file dialog, in which the user types the file's path
    // and presses the button that takes it; the dialog's button caption comes back.
    QString deleteThroughTheDialog(const QString& file)
    {
        ui::RealFileDialog real;
        ui::ServiceOverride<ui::FileDialogService> realGuard(real);
        QString caption;
        dialogtest::whenShown<QDialog>([&](QDialog* d) {
            if (!qobject_cast<QFileDialog*>(d)) return;
            auto* buttons = d->findChild<QDialogButtonBox*>();
            auto* name = d->findChild<QLineEdit*>(q("fileNameEdit"));
            if (!buttons || !name) return;
            QPushButton* take = nullptr;
            for (QAbstractButton* b : buttons->buttons())
                if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole) take = qobject_cast<QPushButton*>(b);
            if (!take) return;
            caption = take->text();
            name->setText(file);
            if (const QString shots = tvltest::screenshotFolder(); !shots.isEmpty())
                tvltest::saveScreenshot(d, shots, q("delete-query-dialog"));
            QTest::mouseClick(take, Qt::LeftButton);
        });
        QTest::mouseClick(f->ui().cmdDeleteQuery, Qt::LeftButton);
        return caption;
    }

    QTemporaryDir dir, keys;
    window::frmDesigner* f = nullptr;
};

TEST_F(DeleteOpenQuery, TheQueryOnDisplayLosesItsNameAndTheUserIsToldItsFileIsGone)
{
    const QString sales = dir.path() + q("/Sales");
    const QString other = dir.path() + q("/Other");
    saveAs(other);
    saveAs(sales);
    const QString caption = G().gRunTimeControlCaption;
    ASSERT_EQ(f->windowTitle(), q("Sales - ") + caption.trimmed());

    // Another query: deleted, and nothing else changes.
    msg.answer(ui::vbYes);
    EXPECT_EQ(deleteThroughTheDialog(other + q(".tvl")), q("Delete"));
    EXPECT_FALSE(QFileInfo::exists(other + q(".tvl")));
    ASSERT_EQ(msg.asked().size(), 1u);
    EXPECT_EQ(msg.asked()[0].prompt, q("Please confirm that you wish to delete Query: %1.tvl").arg(other));
    EXPECT_EQ(f->windowTitle(), q("Sales - ") + caption.trimmed());

    // The query on display: deleted, the user told, the title without its name.
    events.clear();
    msg.answer(ui::vbYes);
    EXPECT_EQ(deleteThroughTheDialog(sales + q(".tvl")), q("Delete"));
    EXPECT_FALSE(QFileInfo::exists(sales + q(".tvl")));
    EXPECT_EQ(events, QStringList{q("QueryDeleted(%1.tvl)").arg(sales)});
    ASSERT_EQ(msg.asked().size(), 3u);
    EXPECT_EQ(msg.asked()[2].prompt, q("The Query %1.tvl has been deleted.\r\nThe query on display stays open, but "
                                       "it is no longer saved: Save Query saves it again.")
                                         .arg(sales));
    EXPECT_EQ(msg.asked()[2].icon(), ui::vbInformation);
    EXPECT_EQ(msg.asked()[2].title, caption);
    EXPECT_EQ(f->windowTitle(), caption);

    // A save no longer offers the deleted file.
    files.cancel();
    QTest::mouseClick(f->ui().cmdSaveQuery, Qt::LeftButton);
    ASSERT_FALSE(files.asked().empty());
    EXPECT_EQ(files.asked().back().fileName, QString());
    if (const QString shots = tvltest::screenshotFolder(); !shots.isEmpty()) {
        tvltest::saveScreenshot(f, shots, q("delete-open-query-designer"));
        tvltest::saveMessageBoxes({msg.asked()[2]}, shots, q("delete-open-query-message"));
    }
}

// Deleted by the user's button or by the host's TVLDeleteQuery, the query on display exists only
// in the window: the Exit button asks whether to save it (Cancel keeps the designer open), as
// for a new query with changes, until it is saved again.
TEST_F(DeleteOpenQuery, ExitAsksAboutSavingAQueryWhoseFileWasDeleted)
{
    const QString sales = dir.path() + q("/Sales");
    const QString caption = G().gRunTimeControlCaption;
    const QString question = q("You have chosen to close %1.\r\nDo you want to Save the Query before closing ?");
    saveAs(sales);

    // The user's Delete Query, then Exit: asked; Cancel keeps the designer.
    msg.answer(ui::vbYes);
    deleteThroughTheDialog(sales + q(".tvl"));
    ASSERT_FALSE(QFileInfo::exists(sales + q(".tvl")));
    const size_t before = msg.asked().size();
    msg.answer(ui::vbCancel);
    QTest::mouseClick(f->ui().cmdExit, Qt::LeftButton);
    ASSERT_EQ(msg.asked().size(), before + 1);
    EXPECT_EQ(msg.asked().back().prompt, question.arg(caption));
    EXPECT_TRUE(IsDesignerLoaded());

    // Saved again, then deleted by the host: asked again; No closes without saving.
    saveAs(sales);
    ASSERT_TRUE(QFileInfo::exists(sales + q(".tvl")));
    QObject* host = ctl.get();
    QMetaObject::invokeMethod(host, "TVLDeleteQuery", Q_ARG(QString, sales + q(".tvl")));
    ASSERT_FALSE(QFileInfo::exists(sales + q(".tvl")));
    events.clear();
    const size_t beforeHost = msg.asked().size();
    msg.answer(ui::vbNo);
    QTest::mouseClick(f->ui().cmdExit, Qt::LeftButton);
    ASSERT_EQ(msg.asked().size(), beforeHost + 1);
    EXPECT_EQ(msg.asked().back().prompt, question.arg(caption));
    EXPECT_FALSE(IsDesignerLoaded());
    EXPECT_FALSE(QFileInfo::exists(sales + q(".tvl")));
    EXPECT_EQ(events, QStringList({q("TVLQueryUnload(False)"), q("TVLUnloaded()")}));
}

}  // namespace
