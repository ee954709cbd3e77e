#pragma once
// Driving the dialogs by their controls offscreen: double-clicking list entries, placing the
// caret, answering message boxes, and reaching a dialog that a launcher shows modally.
#include "DialogModel.h"

#include "core/DesignerInstance.h"
#include "core/widgets/DesignerWindow.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/Services.h"

#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace dialogtest {

inline int rowOf(tvl::ui::ListBox* list, const QString& text)
{
    for (int i = 0; i < list->ListCount(); ++i)
        if (list->List(i) == text) return i;
    ADD_FAILURE() << "no entry " << text.toStdString();
    return -1;
}

// A user's double-click on the entry with that text.
inline void doubleClick(tvl::ui::ListBox* list, const QString& text)
{
    const int row = rowOf(list, text);
    if (row < 0) return;
    const QModelIndex item = list->item(row);
    list->scrollTo(item);
    const QPoint at = list->visualItemRect(item).center();
    // A real double-click: the first click chooses the entry, the second press is the double one.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// A user's click on the entry at that row.
inline void clickRow(tvl::ui::ListBox* list, int row)
{
    const QModelIndex item = list->item(row);
    ASSERT_TRUE(item.isValid()) << "no row " << row;
    list->scrollTo(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(item).center());
}

// The user places the caret (length 0) or selects text in a multi-line box.
inline void select(tvl::ui::RichTextBox* box, int start, int length = 0)
{
    box->setSelStart(start);
    box->setSelLength(length);
}

// Shows a dialog built for a test as a non-modal window and lets it lay out.
inline void showNonModal(QWidget* dialog)
{
    dialog->show();
    QCoreApplication::processEvents();
}

// Runs drive on the dialog of type D once a launcher's modal loop shows it. When drive leaves it
// open, the test fails and the dialog is closed, so a test never waits on a modal window.
template <class D>
void whenShown(std::function<void(D*)> drive)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, drive] {
        // Guarded: drive may delete the dialog (a launcher that deletes it once it is closed).
        const QPointer<D> dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!dialog) return;
        timer->stop();
        timer->deleteLater();
        drive(dialog);
        if (dialog && dialog->isVisible()) {
            ADD_FAILURE() << "the dialog was left open";
            dialog->done(QDialog::Rejected);
        }
    });
    timer->start();
}

// The designer window's controls that the dialogs reach: the criteria grid and the edit
// buttons of the three model lists, on a window registered as the thread's designer.
struct FakeDesigner {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QWidget* dgrSQL = new QWidget(window.get());
    QPushButton* cmdEditGroup = button("cmdEditGroup");
    QPushButton* cmdEditOrder = button("cmdEditOrder");
    QPushButton* cmdEditCalcField = button("cmdEditCalcField");
    FakeDesigner()
    {
        window->setObjectName(QStringLiteral("frmDesigner"));
        tvl::ui::setControlName(dgrSQL, QStringLiteral("dgrSQL"));
        dgrSQL->hide();
        window->show();
        tvl::RegisterDesignerInstance(window.get());
        tvl::SetDesignerControls(window.get(), {.dgrSQL = dgrSQL,
                                                .cmdEditGroup = cmdEditGroup,
                                                .cmdEditOrder = cmdEditOrder,
                                                .cmdEditCalcField = cmdEditCalcField});
    }
    ~FakeDesigner() { tvl::UnregisterDesignerInstance(window.get()); }
    QPushButton* button(const char* name)
    {
        auto* b = new QPushButton(window.get());
        tvl::ui::setControlName(b, QString::fromLatin1(name));
        return b;
    }
};

// Message boxes answered from a script for the life of the object.
struct ScriptedBoxes {
    tvl::ui::ScriptedMessageBox boxes;
    tvl::ui::ServiceOverride<tvl::ui::MessageBoxService> guard{boxes};
};

}  // namespace dialogtest
