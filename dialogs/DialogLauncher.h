#pragma once
// How the designer's windows open the model dialogs: one small interface, so a test can drive a
// dialog alone or replace all of them with scripted answers.
//
// Each Show... call opens one dialog modally over owner and returns when it has closed. Inputs
// and results travel through the shared state's exchange variables (tvl::G()), read when the
// dialog opens and written when it closes, the same way for the real and the scripted launcher:
//
//   ShowCalcFields       in:  gCalcEditExpression (empty: a new field; else the field to edit,
//                             with gCalcEditAlias and gCalcEditOutput 0/1)
//                        Accepted: the field is in rsCalcFields (an edited field as its last
//                             row) and rsAlias, gCalcExpression holds its expression, gCalcEditOK is
//                             True, the three edit inputs are cleared and the designer's
//                             cmdEditCalcField is enabled as gAllowCalcFieldOption says.
//                        Cancelled (Cancel, close box): nothing written, gCalcEditOK False, the
//                             edit inputs cleared.
//                        The real editor shows the designer's criteria grid while it is open.
//   ShowCalcUpdate       in:  gCalcExpression (the SET cell's text), maxLength (the size of the
//                             cell's column, 0 for none).
//                        Accepted: gCalcExpression holds the value (leading blanks removed; it may
//                             be empty). Cancelled: gCalcExpression is left as the opener set it.
//   ShowCriteriaBuilder  in:  gCriteriaText (the criteria cell's text).
//                        Accepted (OK): gCriteriaChanged True and gCriteriaText the new text when
//                             the text differs from the one passed in, else gCriteriaChanged
//                             False. Cancelled: gCriteriaChanged False, gCriteriaText unchanged.
//   ShowFieldOrder       in:  gEditMode ("Group", "Order" or "Calc": rsGroupBy, rsOrderBy or
//                             rsCalcFields), the designer frozen with its criteria grid hidden.
//                        Accepted (OK): the list's order written into the mode's recordset.
//                        Either way: output flags, deletes and edits are in the model as made;
//                             the edit buttons of lists left empty are disabled; the designer is
//                             frozen again and its criteria grid hidden, for the opener to
//                             refresh and release.
//   ShowTableJoinTypes   in:  joinCode ("=", "=>" or "<=" chooses its option; other texts none).
//                        Accepted (OK): joinCode holds the code of the option chosen last (empty
//                             when none). Cancelled: joinCode unchanged.
//
// Thread: the user-interface thread; each thread starts with the real launcher.
#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace tvl::dialogs {

class FieldListEditor;

enum class DialogOutcome { Accepted, Cancelled };

class DialogLauncher {
public:
    virtual ~DialogLauncher() = default;
    virtual DialogOutcome ShowCalcFields(QWidget* owner) = 0;
    virtual DialogOutcome ShowCalcUpdate(QWidget* owner, long maxLength) = 0;
    virtual DialogOutcome ShowCriteriaBuilder(QWidget* owner) = 0;
    virtual DialogOutcome ShowFieldOrder(QWidget* owner) = 0;
    virtual DialogOutcome ShowTableJoinTypes(QWidget* owner, QString& joinCode) = 0;
};

// The calling thread's launcher. Openers call Dialogs().ShowCalcFields(this) and so on.
DialogLauncher& Dialogs();

// nullptr restores the real launcher. The caller keeps ownership.
void setDialogLauncher(DialogLauncher* launcher);

// Installs a launcher for the life of the guard and puts the previous one back afterwards.
class DialogLauncherOverride {
public:
    explicit DialogLauncherOverride(DialogLauncher& launcher);
    ~DialogLauncherOverride();
    DialogLauncherOverride(const DialogLauncherOverride&) = delete;
    DialogLauncherOverride& operator=(const DialogLauncherOverride&) = delete;

private:
    DialogLauncher* previous_;
};

// Shows the real dialogs modally.
class RealDialogLauncher : public DialogLauncher {
public:
    DialogOutcome ShowCalcFields(QWidget* owner) override;
    DialogOutcome ShowCalcUpdate(QWidget* owner, long maxLength) override;
    DialogOutcome ShowCriteriaBuilder(QWidget* owner) override;
    DialogOutcome ShowFieldOrder(QWidget* owner) override;
    DialogOutcome ShowTableJoinTypes(QWidget* owner, QString& joinCode) override;
};

// Answers from queues instead of showing anything, and keeps what each call was given. An answer
// goes through the same exchange as a real dialog's result: a calculated field is checked and
// written as OK would (a refused one counts as Cancel, as a user who gives up would leave it).
// A field list answer works on the list as the dialog would (FieldListEditor: moves, output
// flags, deletes, edits through Dialogs().ShowCalcFields, Accept for OK) and says how it closed;
// the opening and closing effects on the designer are the dialog's. With its queue empty a call
// answers Cancel (a field list: closed without a change).
class ScriptedDialogLauncher : public DialogLauncher {
public:
    struct CalcField {
        QString expression;
        QString alias;
        bool show = true;
    };
    // nullopt answers Cancel.
    void answerCalcFields(std::optional<CalcField> answer) { calcFields_.push_back(std::move(answer)); }
    void answerCalcUpdate(std::optional<QString> value) { calcUpdates_.push_back(std::move(value)); }
    void answerCriteriaBuilder(std::optional<QString> text) { criteria_.push_back(std::move(text)); }
    using FieldOrderAnswer = std::function<DialogOutcome(FieldListEditor&)>;
    void answerFieldOrder(FieldOrderAnswer answer) { fieldOrders_.push_back(std::move(answer)); }
    // nullopt answers Cancel.
    void answerTableJoinTypes(std::optional<QString> code) { joinTypes_.push_back(std::move(code)); }

    // One opening: which dialog, its owner and the exchange inputs it found.
    struct Call {
        enum Kind { CalcFields, CalcUpdate, CriteriaBuilder, FieldOrder, TableJoinTypes } kind;
        QWidget* owner = nullptr;
        // gCalcEditExpression, gCalcExpression, gCriteriaText, gEditMode or the join code
        QString text;
        QString alias;       // gCalcEditAlias (CalcFields)
        int output = 0;      // gCalcEditOutput (CalcFields)
        long maxLength = 0;  // CalcUpdate
    };
    const std::vector<Call>& calls() const { return calls_; }

    DialogOutcome ShowCalcFields(QWidget* owner) override;
    DialogOutcome ShowCalcUpdate(QWidget* owner, long maxLength) override;
    DialogOutcome ShowCriteriaBuilder(QWidget* owner) override;
    DialogOutcome ShowFieldOrder(QWidget* owner) override;
    DialogOutcome ShowTableJoinTypes(QWidget* owner, QString& joinCode) override;

private:
    std::deque<std::optional<CalcField>> calcFields_;
    std::deque<FieldOrderAnswer> fieldOrders_;
    std::deque<std::optional<QString>> joinTypes_;
    std::deque<std::optional<QString>> calcUpdates_;
    std::deque<std::optional<QString>> criteria_;
    std::vector<Call> calls_;
};

}  // namespace tvl::dialogs
