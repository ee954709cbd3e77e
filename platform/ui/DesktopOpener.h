#pragma once
// Opens a file or a web address with the desktop's own program. The desktop's opener program
// ("xdg-open", found on PATH) is started with the target's address (a file: URL for a file) as
// its one argument, never through a shell command line, and its exit status is read: an opener
// that is missing, cannot start or reports a failure makes the open fail. Only local files and
// http/https addresses are opened; anything else (mailto, javascript, custom schemes, a file that
// does not exist) is refused with an error.
#include "platform/runtime/Error.h"

#include <QString>
#include <QUrl>
#include <vector>

namespace tvl::ui {

// The error number of a target that exists but that no program on this desktop opened: the
// opener program is missing or cannot start, or it ran and found no program for the target's
// type (its status 3), so that callers can say so instead of reporting a missing file. The
// description says which, in words that follow "could not be opened: ".
inline constexpr long kNoProgramError = 429;
inline Status noProgramError(const QString& text) { return {kNoProgramError, QStringLiteral("Open"), text}; }

class DesktopOpenerService {
public:
    virtual ~DesktopOpenerService() = default;
    // target is already checked: a file: URL of an existing file or an http/https URL. When no
    // program takes it, the error is noProgramError.
    virtual Status openUrl(const QUrl& target) = 0;
};

class RealDesktopOpener : public DesktopOpenerService {
public:
    // The opener program, looked for on PATH.
    static constexpr const char* kOpenerProgram = "xdg-open";
    // How long the opener is given to say whether it opened the target. An opener that is still
    // running then has started a program that stays in the foreground: the open counts as done,
    // and the opener is left to run on.
    static constexpr int kAnswerMs = 5000;
    // The opener's exit status when no program is set up for the target.
    static constexpr int kNoProgramStatus = 3;

    // Waits for the opener's answer without taking user input meanwhile (the window repaints).
    Status openUrl(const QUrl& target) override;
};

// Records what would be opened; opens nothing.
class RecordingDesktopOpener : public DesktopOpenerService {
public:
    Status openUrl(const QUrl& target) override
    {
        opened.push_back(target);
        return {};
    }
    std::vector<QUrl> opened;
};

// What `target` (a path or an address) would open as, or the reason it is refused.
Result<QUrl> checkedOpenTarget(const QString& target);
// Checks the target and hands it to the current thread's opener.
Status OpenDocument(const QString& target);

}  // namespace tvl::ui
