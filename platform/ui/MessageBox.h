#pragma once
// Message boxes. Every box the system shows goes through MsgBox, which asks the message box
// service of the current thread; tests put a ScriptedMessageBox there so no test waits on a real
// window.
#include <QString>
#include <deque>
#include <memory>
#include <vector>

class QMessageBox;
class QWidget;

namespace tvl::ui {

// Buttons, icons and default button, added together into one style number.
inline constexpr int vbOKOnly = 0;
inline constexpr int vbOKCancel = 1;
inline constexpr int vbAbortRetryIgnore = 2;
inline constexpr int vbYesNoCancel = 3;
inline constexpr int vbYesNo = 4;
inline constexpr int vbRetryCancel = 5;
inline constexpr int vbCritical = 16;
inline constexpr int vbQuestion = 32;
inline constexpr int vbExclamation = 48;
inline constexpr int vbInformation = 64;
inline constexpr int vbDefaultButton1 = 0;
inline constexpr int vbDefaultButton2 = 256;
inline constexpr int vbDefaultButton3 = 512;

// Answers.
inline constexpr int vbOK = 1;
inline constexpr int vbCancel = 2;
inline constexpr int vbAbort = 3;
inline constexpr int vbRetry = 4;
inline constexpr int vbIgnore = 5;
inline constexpr int vbYes = 6;
inline constexpr int vbNo = 7;

struct MessageBoxRequest {
    QString prompt;
    int style = vbOKOnly;
    QString title;  // empty: the application's name
    QWidget* parent = nullptr;
    // False: a notice beside a modeless window. The box stands over its parent alone (the rest
    // of the program stays usable), the call returns at once with the default answer, and the
    // box goes when the user closes it or with its parent. For one-button notices only.
    bool waits = true;

    int buttons() const { return style & 0x0F; }
    int icon() const { return style & 0x70; }
    int defaultButton() const { return (style & 0x300) >> 8; }  // 0-based
    // The answers of the buttons in the order shown, e.g. {vbYes, vbNo, vbCancel}.
    std::vector<int> answers() const;
    // The answer of the default button, and the one Escape or the close box gives.
    int defaultAnswer() const;
    int escapeAnswer() const;
};

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    virtual int show(const MessageBoxRequest& request) = 0;
};

// The box a request shows (title, text, icon, buttons, default and escape button), not yet shown:
// the real service runs it, and a test may render it to look at it.
std::unique_ptr<QMessageBox> MakeMessageBox(const MessageBoxRequest& request);

// Shows a modal QMessageBox.
class RealMessageBox : public MessageBoxService {
public:
    int show(const MessageBoxRequest& request) override;
};

// Answers from a queue and keeps every request. With the queue empty it answers the default
// button, as a user pressing Enter would.
class ScriptedMessageBox : public MessageBoxService {
public:
    void answer(int a) { answers_.push_back(a); }
    int show(const MessageBoxRequest& request) override;
    const std::vector<MessageBoxRequest>& asked() const { return asked_; }
    int pending() const { return int(answers_.size()); }

private:
    std::deque<int> answers_;
    std::vector<MessageBoxRequest> asked_;
};

// Asks the current thread's message box service.
int MsgBox(const QString& prompt, int style = vbOKOnly, const QString& title = {}, QWidget* parent = nullptr);
// The same for a notice that does not wait (MessageBoxRequest::waits false).
void MsgBoxWithoutWaiting(const QString& prompt, int style, const QString& title, QWidget* parent);

}  // namespace tvl::ui
