#include "platform/ui/MessageBox.h"

#include "platform/ui/Services.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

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
constexpr Kind kKinds[] = {{vbOK, QMessageBox::Ok},       {vbCancel, QMessageBox::Cancel}, {vbAbort, QMessageBox::Abort},
                           {vbRetry, QMessageBox::Retry}, {vbIgnore, QMessageBox::Ignore}, {vbYes, QMessageBox::Yes},
                           {vbNo, QMessageBox::No}};

QMessageBox::StandardButton buttonOf(int answer)
{
    for (const Kind& k : kKinds)
        if (k.answer == answer) return k.button;
    return QMessageBox::Ok;
}

}  // namespace

std::unique_ptr<QMessageBox> MakeMessageBox(const MessageBoxRequest& r)
{
    auto box = std::make_unique<QMessageBox>(r.parent);
    box->setWindowTitle(r.title.isEmpty() ? QCoreApplication::applicationName() : r.title);
    box->setText(r.prompt);
    switch (r.icon()) {
    case vbCritical: box->setIcon(QMessageBox::Critical); break;
    case vbQuestion: box->setIcon(QMessageBox::Question); break;
    case vbExclamation: box->setIcon(QMessageBox::Warning); break;
    case vbInformation: box->setIcon(QMessageBox::Information); break;
    default: break;
    }
    for (int a : r.answers())
        box->addButton(buttonOf(a));
    box->setDefaultButton(buttonOf(r.defaultAnswer()));
    box->setEscapeButton(box->button(buttonOf(r.escapeAnswer())));
    return box;
}

int RealMessageBox::show(const MessageBoxRequest& r)
{
    const std::unique_ptr<QMessageBox> box = MakeMessageBox(r);
    box->exec();
    QAbstractButton* clicked = box->clickedButton();
    for (const Kind& k : kKinds)
        if (clicked && clicked == box->button(k.button))
            return k.answer;
    return r.escapeAnswer();
}

int ScriptedMessageBox::show(const MessageBoxRequest& request)
{
    asked_.push_back(request);
    if (answers_.empty())
        return request.defaultAnswer();
    const int a = answers_.front();
    answers_.pop_front();
    return a;
}

int MsgBox(const QString& prompt, int style, const QString& title, QWidget* parent)
{
    return messageBoxService().show({prompt, style, title, parent});
}

}  // namespace tvl::ui
