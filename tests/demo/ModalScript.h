#pragma once
// Acts on the modal windows a call opens while it runs, as a user would: each step waits until
// the active modal window is the one it names, then acts on it (the act may open further modal
// windows; later steps act on those). A step that does not come within its time is a failure,
// and any modal window left unanswered is closed, so a test never waits on a window.
//
//   ModalScript script;
//   script.on(named("frmNewQuery"), [](QWidget* w) { ... click OK ... });
//   script.on(messageBox(), answer(QMessageBox::No));
//   script.run([&] { window.mnuBound->trigger(); });
//   EXPECT_TRUE(script.failures().isEmpty()) << ...;
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>

namespace tvltest {

class ModalScript {
public:
    using Match = std::function<bool(QWidget*)>;
    using Act = std::function<void(QWidget*)>;

    explicit ModalScript(int stepTimeoutMs = 30000) : timeoutMs_(stepTimeoutMs) {}

    ModalScript& on(Match match, Act act, QString what = {})
    {
        steps_.push_back({std::move(match), std::move(act), std::move(what)});
        return *this;
    }

    // Runs call with the script watching; returns when call has returned.
    void run(const std::function<void()>& call)
    {
        clock_.start();
        watching(call);
        for (const Step& s : steps_) failures_ << QStringLiteral("never came: ") + s.what;
        steps_.clear();
    }

    const QStringList& failures() const { return failures_; }
    int acted() const { return acted_; }

private:
    struct Step {
        Match match;
        Act act;
        QString what;
    };

    // Runs f with a timer of its own looking at the modal windows every few milliseconds.
    void watching(const std::function<void()>& f)
    {
        QTimer timer;
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] { poll(); });
        timer.start();
        f();
    }

    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == handled_) return;
        if (!steps_.empty() && steps_.front().match(modal)) {
            Step step = std::move(steps_.front());
            steps_.pop_front();
            const QPointer<QWidget> outer = handled_;
            handled_ = modal;
            clock_.restart();
            ++acted_;
            // The act may run nested modal loops. A timer does not fire again while its own
            // handler runs, so a fresh one watches during the act.
            watching([&] { step.act(modal); });
            handled_ = outer;
            clock_.restart();
            return;
        }
        if (clock_.elapsed() > timeoutMs_) {
            failures_ << QStringLiteral("unanswered window %1 (\"%2\")%3")
                             .arg(modal->objectName(), modal->windowTitle(),
                                  steps_.empty() ? QString() : QStringLiteral(", waiting for ") + steps_.front().what);
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                box->done(QMessageBox::Cancel);
            else if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
            clock_.restart();
        }
    }

    std::deque<Step> steps_;
    QStringList failures_;
    QElapsedTimer clock_;
    // Guarded: a window an act deletes must not pass for a new window later made at its address.
    QPointer<QWidget> handled_;
    int timeoutMs_;
    int acted_ = 0;
};

// ---- matchers ----
inline ModalScript::Match named(const QString& objectName)
{
    return [objectName](QWidget* w) { return w->objectName() == objectName; };
}
inline ModalScript::Match messageBox()
{
    return [](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; };
}
inline ModalScript::Match fileDialog()
{
    return [](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; };
}

// ---- acts ----
// Presses a button of a message box; its text is kept in *prompt when given.
inline ModalScript::Act press(QMessageBox::StandardButton button, QString* prompt = nullptr)
{
    return [button, prompt](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (prompt) *prompt = box->text();
        if (QAbstractButton* b = box->button(button))
            b->click();
        else
            box->done(QMessageBox::Cancel);
    };
}
// Chooses a file in a file dialog (or cancels with an empty path).
inline ModalScript::Act choose(const QString& path)
{
    return [path](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(path);
        QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);  // protected in QFileDialog
    };
}

}  // namespace tvltest
