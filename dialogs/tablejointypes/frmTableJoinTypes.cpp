/*
 * Builds the join type dialog and keeps the code of the option chosen. The constructor places one
 * option button and one wrapped label per join kind, connects each button's click to
 * optJoinType_Click, and then runs Form_Load. Form_Load applies the tag captions and selects the
 * option of the incoming code. Each click stores its option's code in mJoinType. OK copies that
 * code into result_ and closes as accepted; Cancel clears result_ and closes as rejected.
 */
#include "dialogs/tablejointypes/frmTableJoinTypes.h"

#include "dialogs/common/DialogForm.h"
#include "dialogs/rules/JoinTypeCodes.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/OptionButton.h"

#include <QGroupBox>
#include <QLabel>

namespace tvl::dialogs {

namespace {

constexpr int kOptionTop = 240;
constexpr int kOptionStep = 630;
constexpr int kLabelHeight = 510;

}  // namespace

frmTableJoinTypes::frmTableJoinTypes(const QString& joinCode, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTableJoinTypes"));
    setWindowTitle(QStringLiteral(" Join Properties"));
    SetTag(this, 155);

    Frame1 = PlaceControl<QGroupBox>(this, "Frame1", 120, 60, 6030, 2100);
    const char* labelNames[] = {"Label4", "Label1", "Label2"};
    const char* texts[] = {"1: All records from right and left Tables that match.",
                           "2: All records from left table and only those records from the right Table that match",
                           "3: All records from right table and only those records from the left Table that match."};
    QLabel** labels[] = {&Label4, &Label1, &Label2};
    for (int i = 0; i < 3; ++i) {
        // Each option row sits kOptionStep below the one before, and its button is set 105 below
        // the label's top.
        const int top = kOptionTop + i * kOptionStep;
        optJoinType[size_t(i)] =
            ui::makePlacedControl<ui::OptionButton>(Frame1, "optJoinType", i, 150, top + 105, 300, 300, QString());
        QLabel* label =
            PlaceControl<QLabel>(Frame1, labelNames[i], 480, top, 5430, kLabelHeight, QString::fromLatin1(texts[i]));
        label->setWordWrap(true);
        // The buddy gives the label's mnemonic to its option button.
        label->setBuddy(optJoinType[size_t(i)]);
        SetTag(label, 152 + i);
        *labels[i] = label;
        // The index is captured by value, so each button reports its own option.
        connect(optJoinType[size_t(i)], &ui::OptionButton::Click, this, [this, i] { optJoinType_Click(i); });
    }

    cmdOK = PlaceControl<ui::CommandButton>(this, "cmdOK", 6285, 180, 1215, 405, QStringLiteral("&OK"));
    SetTag(cmdOK, 231);
    cmdOK->setDefault(true);
    cmdCancel = PlaceControl<ui::CommandButton>(this, "cmdCancel", 6285, 675, 1215, 405, QStringLiteral("&Cancel"));
    SetTag(cmdCancel, 230);
    SetFixedDialogFrame(this, 7620, 2280);

    connect(cmdOK, &ui::CommandButton::Click, this, &frmTableJoinTypes::cmdOK_Click);
    connect(cmdCancel, &ui::CommandButton::Click, this, &frmTableJoinTypes::cmdCancel_Click);
    Form_Load(joinCode);
}

void frmTableJoinTypes::Form_Load(const QString& joinCode)
{
    // Labels and buttons take their captions by tag; the frame and the window keep theirs.
    ApplyTagCaptions(this, TagKind::Labels | TagKind::CommandButtons);
    // A code that names no option gives -1 and leaves every option unchosen.
    if (const int option = JoinTypeOption(joinCode); option >= 0) optJoinType[size_t(option)]->setValue(true);
}

void frmTableJoinTypes::optJoinType_Click(int Index) { mJoinType = JoinTypeCode(Index); }

void frmTableJoinTypes::cmdOK_Click()
{
    // OK accepts even when no click has stored a code, in which case the result is empty.
    result_ = mJoinType;
    done(Accepted);
}

void frmTableJoinTypes::cmdCancel_Click()
{
    // After the reset, result() holds nothing, so callers can tell Cancel apart from an empty
    // accepted code.
    result_.reset();
    done(Rejected);
}

}  // namespace tvl::dialogs
