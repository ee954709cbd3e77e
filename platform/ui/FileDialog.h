#pragma once
// The common file dialog (`cdlg...`): an object whose properties stay set between uses, as the
// callers expect (the next Open starts in the folder and with the filter of the last one).
//
// Filter is given as "description|pattern|description|pattern" (patterns of one entry separated by
// ';'); FilterIndex is 1-based. Cancel is its own outcome: ShowOpen/ShowSave return
// DialogOutcome::Cancelled and leave FileName and FileTitle as they were. Callers that report a
// cancel as an error use kCancelError as its number.
//
// The dialog itself is the file dialog service of the current thread, which tests replace with a
// ScriptedFileDialog.
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

class QFileDialog;
class QWidget;

namespace tvl::ui {

inline constexpr long kCancelError = 32755;  // "Cancel was selected"

// Flags.
inline constexpr int cdlOFNReadOnly = 0x1;
inline constexpr int cdlOFNOverwritePrompt = 0x2;
inline constexpr int cdlOFNHideReadOnly = 0x4;
inline constexpr int cdlOFNPathMustExist = 0x800;
inline constexpr int cdlOFNFileMustExist = 0x1000;

enum class DialogOutcome { Chosen, Cancelled };

struct FileDialogRequest {
    enum Kind { Open, Save } kind = Open;
    QString title;
    QString folder;           // initial folder
    QString fileName;         // proposed name
    QStringList nameFilters;  // in Qt's "Description (*.a *.b)" form
    int filterIndex = 0;      // 0-based
    bool overwritePrompt = false;
    bool fileMustExist = false;
    // A name typed without an extension gets that of the filter chosen (see filterExtension).
    bool addFilterExtension = false;
    QString acceptLabel;  // the button that takes the choice; "" for the dialog's own (Open, Save)
    QWidget* parent = nullptr;
};

class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<QString> choose(const FileDialogRequest& request) = 0;
};

class RealFileDialog : public FileDialogService {
public:
    std::optional<QString> choose(const FileDialogRequest& request) override;

private:
    static std::optional<QString> choose(QFileDialog& dialog, const FileDialogRequest& request);
};

// Answers from a queue (a path, or cancel) and keeps every request; with the queue empty it cancels.
class ScriptedFileDialog : public FileDialogService {
public:
    void answer(const QString& path) { answers_.push_back(path.isNull() ? QStringLiteral("") : path); }
    void cancel() { answers_.push_back(QString()); }  // a null string stands for Cancel
    std::optional<QString> choose(const FileDialogRequest& request) override;
    const std::vector<FileDialogRequest>& asked() const { return asked_; }

private:
    std::deque<QString> answers_;
    std::vector<FileDialogRequest> asked_;
};

// "Text (*.txt)|*.txt|All Files|*.*" -> {"Text (*.txt)", "All Files (*.*)"}: the patterns are
// added in parentheses unless the description already ends with them.
QStringList toNameFilters(const QString& filter);
// The extension (without the dot) of a name filter's first pattern: "Sql (*.sql)" -> "sql"; empty
// when that pattern is no "*.ext" ("All Files (*.*)", "*").
QString filterExtension(const QString& nameFilter);

class CommonDialog {
public:
    QString DialogTitle;
    QString Filter;
    int FilterIndex = 1;
    QString InitDir;
    QString FileName;    // full path of the last choice (or the proposed name)
    QString FileTitle;   // its name without the folder
    QString DefaultExt;  // added to a chosen name that has no extension (without the dot)
    int Flags = 0;
    // A dialog for the user's documents: it starts in DocumentStartFolder() (InitDir is not used)
    // and remembers the folder of the file chosen there (platform/ui/DocumentFolder.h).
    bool DocumentDialog = false;
    // A name chosen without an extension gets the extension of the filter chosen.
    bool AddFilterExtension = false;
    // The caption of the button that takes the choice, when the dialog is for something other
    // than opening or saving ("Delete"); "" keeps the dialog's own.
    QString AcceptLabel;

    DialogOutcome ShowOpen(QWidget* parent = nullptr);
    DialogOutcome ShowSave(QWidget* parent = nullptr);

private:
    DialogOutcome show(FileDialogRequest::Kind kind, QWidget* parent);
};

}  // namespace tvl::ui
