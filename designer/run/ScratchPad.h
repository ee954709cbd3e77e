#pragma once
// The SQL scratch pad: tab 6 of the SQL window, where the user writes or edits SQL by hand.
//
// The open button (cmdEditSQL 0) shows the pad's tab, empty, and makes the pad the run source
// (the tab handler of TabSQL does that); the close button (1) hides it again, asking first when
// the text changed. The three pad buttons take a copy of the chosen statement (in database
// names in alias mode), open a .sql or .txt file and save the pad into one; opening or copying
// over changed text asks whether to save it first. Execute and Save are enabled while the pad
// holds anything but blanks. The query model is never changed by the pad.
//
// The pad counts as changed when its text differs from the text last copied in, opened or
// saved (mScratchSavedSQL); after the pad is opened that reference is the chosen statement's
// text, while the pad itself starts empty.
//
// A file that cannot be written or read is named in a box and changes nothing (a failed save
// keeps the file it would have replaced); after a failed save the open or copy that asked for
// it does not go on, so the unsaved text stays.
#include "designer/form/DesignerFormState.h"
#include "designer/form/DesignerUi.h"
#include "platform/ui/FileDialog.h"

class QWidget;

namespace tvl::run {

class ScratchPad {
public:
    ScratchPad(QWidget& form, window::DesignerUi& ui, window::DesignerFormState& state)
        : form_(form), ui_(ui), state_(state)
    {}

    // Connects the buttons and the pad's change notification to the handlers below.
    void connect();

    // 0 opens the pad, 1 closes it.
    void cmdEditSQL_Click(int Index);
    // 0 opens a file into the pad, 1 saves the pad, 2 takes a new copy of the chosen statement.
    void cmdSQLScratchPadOptions_Click(int Index);
    void txtSQLScratchPad_Change();

    // The open and save dialog; its properties stay set between uses.
    ui::CommonDialog& cmdlgOpenSaveSQL() { return cmdlgOpenSaveSQL_; }

private:
    enum class SaveOutcome { Saved, Cancelled, Failed };
    SaveOutcome SaveSQLScratchQuery_Dialog(const QString& Text);
    void OpenSQLScratchQuery_Dialog();

    // Asks whether to save changed text first: false when the user cancelled or the save failed.
    bool saveFirstIfChanged(int messageIndex);
    bool changed() const;
    QString defaultName() const;
    void showName(const QString& title);
    void openPad();
    void closePad();
    void newCopy();

    QWidget& form_;
    window::DesignerUi& ui_;
    window::DesignerFormState& state_;
    ui::CommonDialog cmdlgOpenSaveSQL_;
};

}  // namespace tvl::run
