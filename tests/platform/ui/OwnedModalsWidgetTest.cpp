// Boxes and dialogs a window runs modally, when the window closes or is deleted under them.
#include "platform/ui/MessageBox.h"
#include "platform/ui/OwnedModals.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace tvl::ui;

namespace {

// Runs `act` once the innermost modal dialog of the test shows.
void whenModalShows(const std::function<void(QWidget* modal)>& act)
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        act(modal);
    });
    timer->start(5);
}

// The window closes while its dialog waits, and the dialog's own box inside it: both end rejected,
// innermost first; the window stays until the code after the dialog has run, is deleted then,
// and opens nothing more.
TEST(OwnedModals, AClosingWindowEndsItsDialogsAndIsDeletedOnceTheyReturned)
{
    QPointer<QWidget> window = new QWidget;
    window->show();
    QPointer<QDialog> dialog = new QDialog(window);  // goes with the window
    int boxAnswer = 0;
    bool windowDuringDialog = false;
    bool windowAfterDialog = false;
    whenModalShows([&](QWidget*) {
        // The dialog's own box; the window closes while it waits.
        whenModalShows([&](QWidget*) {
            CloseOwnedModals(window);
            DeleteWhenModalsEnd(window);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            windowDuringDialog = !window.isNull();
        });
        boxAnswer = MsgBox(QStringLiteral("Go on?"), vbYesNoCancel + vbQuestion, QString(), dialog);
    });
    const int result = ExecOwned(*dialog);
    windowAfterDialog = !window.isNull();

    EXPECT_EQ(boxAnswer, vbCancel);  // as Escape answers
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_TRUE(windowDuringDialog);
    EXPECT_TRUE(windowAfterDialog);  // deleted later, not under the code after exec()
    EXPECT_TRUE(OwnerClosed(dialog));
    EXPECT_FALSE(OwnedModalsRunning(window));
    // A closed window shows no more: the box answers at once.
    EXPECT_EQ(MsgBox(QStringLiteral("Again?"), vbYesNo, QString(), window), vbNo);
    EXPECT_EQ(ExecOwned(*dialog), QDialog::Rejected);
    QTest::qWait(1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(dialog.isNull());
}

// A box whose parent is deleted while it waits (a window that does not wait for its boxes) goes
// with its parent and answers as Escape; nothing is deleted twice.
TEST(OwnedModals, ABoxWhoseParentIsDeletedAnswersAsEscape)
{
    QPointer<QWidget> parent = new QWidget;
    parent->show();
    whenModalShows([&](QWidget*) { delete parent.data(); });
    EXPECT_EQ(MsgBox(QStringLiteral("Delete?"), vbYesNo + vbQuestion, QString(), parent), vbNo);
    EXPECT_TRUE(parent.isNull());
}

}  // namespace
