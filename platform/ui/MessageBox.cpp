#include "platform/ui/MessageBox.h"

#include "platform/ui/OwnedModals.h"
#include "platform/ui/Services.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

namespace tvl::ui {

std::vector<int> MessageBoxRequest::answers() const
{
    switch (buttons()) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
    }
}

int MessageBoxRequest::defaultAnswer() const
{
    const auto a = answers();
    const int i = defaultButton();
    return i < int(a.size()) ? a[size_t(i)] : a.front();
}

int MessageBoxRequest::escapeAnswer() const
{
    switch (buttons()) {
    case vbOKOnly: return vbOK;
    case vbYesNo: return vbNo;  // the close box is off; Escape answers No
    case vbAbortRetryIgnore: return vbAbort;
    default: return vbCancel;
    }
}

namespace {

struct Kind {
    int answer;
    QMessageBox::StandardButton button;
};
constexpr Kind kKinds[] = {{vbOK, QMessageBox::Ok},         {vbCancel, QMessageBox::Cancel},
                           {vbAbort, QMessageBox::Abort},   {vbRetry, QMessageBox::Retry},
                           {vbIgnore, QMessageBox::Ignore}, {vbYes, QMessageBox::Yes},
                           {vbNo, QMessageBox::No}};

QMessageBox::StandardButton buttonOf(int answer)
{
    for (const Kind& k : kKinds)
        if (k.answer == answer) return k.button;
    return QMessageBox::Ok;
}

// A question or exclamation mark after a blank stays with the word before it.
QString keepMarksWithWords(QString text)
{
    text.replace(QStringLiteral(" ?"), QStringLiteral("\u00A0?"));
    text.replace(QStringLiteral(" !"), QStringLiteral("\u00A0!"));
    return text;
}

// The box wraps a line wider than half the screen; a line that the box can show whole is given
// the room for it, so a short question never breaks before its last word or mark. Longer lines
// still wrap, at word boundaries.
void roomForWholeLines(QMessageBox& box)
{
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label) return;
    label->ensurePolished();
    const QFontMetrics metrics(label->font());
    int widest = 0;
    for (QString line : box.text().split(QLatin1Char('\n'))) {
        line.remove(QLatin1Char('\r'));
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    const QScreen* screen = box.screen();
    const int screenWidth = screen ? screen->availableGeometry().width() : 1024;
    // The widest box the screen allows (a box wider than that breaks lines anywhere), less the
    // icon and the margins.
    const int widestBox = screenWidth <= 1024 ? screenWidth : std::min(screenWidth - 480, 1000);
    const int room = widestBox - 160;
    if (widest > 0 && widest <= room) label->setMinimumWidth(widest + metrics.averageCharWidth());
}

}  // namespace

std::unique_ptr<QMessageBox> MakeMessageBox(const MessageBoxRequest& r)
{
    auto box = std::make_unique<QMessageBox>(r.parent);
    box->setWindowTitle(r.title.isEmpty() ? QCoreApplication::applicationName() : r.title);
    box->setText(keepMarksWithWords(r.prompt));
    roomForWholeLines(*box);
    switch (r.icon()) {
    case vbCritical: box->setIcon(QMessageBox::Critical); break;
    case vbQuestion: box->setIcon(QMessageBox::Question); break;
    case vbExclamation: box->setIcon(QMessageBox::Warning); break;
    case vbInformation: box->setIcon(QMessageBox::Information); break;
    default: break;
    }
    for (int a : r.answers()) box->addButton(buttonOf(a));
    box->setDefaultButton(buttonOf(r.defaultAnswer()));
    box->setEscapeButton(box->button(buttonOf(r.escapeAnswer())));
    return box;
}

int RealMessageBox::show(const MessageBoxRequest& r)
{
    // A box whose owner closes under it is rejected and answers as Escape would; one whose parent
    // is deleted meanwhile goes with it, and is then not deleted here again.
    const QPointer<QMessageBox> box = MakeMessageBox(r).release();
    if (!r.waits) {
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(r.parent ? Qt::WindowModal : Qt::NonModal);
        box->open();
        return r.defaultAnswer();
    }
    (void)ExecOwned(*box);
    if (!box) return r.escapeAnswer();
    if (OwnerClosed(box)) {
        delete box.data();
        return r.escapeAnswer();
    }
    const std::unique_ptr<QMessageBox> owned(box.data());
    QAbstractButton* clicked = box->clickedButton();
    for (const Kind& k : kKinds)
        if (clicked && clicked == box->button(k.button)) return k.answer;
    return r.escapeAnswer();
}

int ScriptedMessageBox::show(const MessageBoxRequest& request)
{
    asked_.push_back(request);
    if (answers_.empty()) return request.defaultAnswer();
    const int a = answers_.front();
    answers_.pop_front();
    return a;
}

int MsgBox(const QString& prompt, int style, const QString& title, QWidget* parent)
{
    return messageBoxService().show({prompt, style, title, parent});
}

void MsgBoxWithoutWaiting(const QString& prompt, int style, const QString& title, QWidget* parent)
{
    (void)messageBoxService().show({prompt, style, title, parent, false});
}

}  // namespace tvl::ui
