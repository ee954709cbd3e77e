// The real file dialog's detail view shows every column whole (size, type, date modified) in the
// folder it starts in and in a folder the user double-clicks into, with the dialog widened to show
// them side by side; a picture of it goes to TVL_SCREENSHOT_DIR when that is set.
#include "platform/ui/DocumentFolder.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Services.h"
#include "tests/support/OwnHome.h"
#include "tests/support/Screenshots.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace tvl::ui;

namespace {

void touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write("PK\x05\x06", 4);
}

// Whether the view shows the folder's n entries, each with its type.
bool loaded(QTreeView* view, int n)
{
    const QAbstractItemModel* model = view->model();
    if (model->rowCount(view->rootIndex()) != n) return false;
    for (int r = 0; r < n; ++r)
        if (model->index(r, 2, view->rootIndex()).data().toString().isEmpty()) return false;
    return true;
}

// Every column at least as wide as its widest entry and its heading, all within the view.
::testing::AssertionResult columnsWhole(QTreeView* view)
{
    QCoreApplication::processEvents();  // the layout after a resize of the dialog
    QHeaderView* header = view->header();
    int total = 0;
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c)) continue;
        const int needed =
            std::max(static_cast<QAbstractItemView*>(view)->sizeHintForColumn(c), header->sectionSizeHint(c));
        if (header->sectionSize(c) < needed)
            return ::testing::AssertionFailure()
                   << "column " << c << " is " << header->sectionSize(c) << " wide, its entries need " << needed;
        total += needed;
    }
    if (total > view->viewport()->width())
        return ::testing::AssertionFailure()
               << "the columns need " << total << ", the view shows " << view->viewport()->width();
    return ::testing::AssertionSuccess();
}

TEST(FileDialogColumns, EveryColumnShowsWholeAndFollowsTheFolderTheUserOpens)
{
    const tvltest::OwnHome home;
    ForgetDocumentFolder();
    const QString documents = home.documents();
    const QString inner = home.folder(QStringLiteral("Documents/Quarterly reports of the sales team"));
    touch(QDir(documents).filePath(QStringLiteral("Archive.zip")));
    touch(QDir(documents).filePath(QStringLiteral("Sales.tvl")));
    touch(QDir(inner).filePath(QStringLiteral("Orders by shipper and country, first quarter.zip")));

    RealFileDialog real;
    ServiceOverride<FileDialogService> use(real);
    CommonDialog dialog;
    dialog.DialogTitle = QStringLiteral("Open Query");
    dialog.DocumentDialog = true;
    dialog.Filter = QStringLiteral("All Files (*.*)|*.*");
    int shown = 0;
    QTimer timer;
    timer.setInterval(5);
    const auto act = [&](QFileDialog* d) {
        auto* view = d->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return loaded(view, 3); }));
        EXPECT_TRUE(QTest::qWaitFor([&] { return bool(columnsWhole(view)); }, 2000)) << columnsWhole(view).message();
        if (const QString shots = tvltest::screenshotFolder(); !shots.isEmpty())
            tvltest::saveScreenshot(d, shots, QStringLiteral("file-dialog-columns"));

        // The user opens the folder with the long name: its entries are fitted too.
        QModelIndex folder;
        for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r) {
            const QModelIndex i = view->model()->index(r, 0, view->rootIndex());
            if (i.data().toString() == QFileInfo(inner).fileName()) folder = i;
        }
        ASSERT_TRUE(folder.isValid());
        const QPoint at = view->visualRect(folder).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        ASSERT_TRUE(QTest::qWaitFor([&] { return d->directory().absolutePath() == inner && loaded(view, 1); }));
        EXPECT_TRUE(QTest::qWaitFor([&] { return bool(columnsWhole(view)); }, 2000)) << columnsWhole(view).message();
        if (const QString shots = tvltest::screenshotFolder(); !shots.isEmpty())
            tvltest::saveScreenshot(d, shots, QStringLiteral("file-dialog-columns-inner"));
        auto* buttons = d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        ASSERT_NE(buttons, nullptr);
        QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    };
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!d || shown > 0) return;
        ++shown;
        act(d);
        if (d->isVisible()) {
            ADD_FAILURE() << "the file dialog was left open";
            d->reject();
        }
    });
    timer.start();
    EXPECT_EQ(dialog.ShowOpen(), DialogOutcome::Cancelled);
    EXPECT_EQ(shown, 1);
    ForgetDocumentFolder();
}

}  // namespace
