#pragma once
// frmUIlang, the window of the language file editor: a translator opens a language file, sees its
// interface texts ("UI Text") or its messages ("Messages") in a grid bound to the file's recordset,
// types the translated texts into the local columns (the only editable ones) and saves the whole
// file back to the path it came from.
//
// Leaving a file with unsaved edits (Close, the close box, opening another file) asks whether to
// save them first; Cancel keeps the file open, and a save that fails keeps it open too, edits
// and all. A file that cannot be opened is reported and changes nothing.
//
// Message boxes and the open dialog go through the UI services, so tests script their answers.
#include "langedit/LangEditUi.h"
#include "langedit/LanguageDocument.h"

#include <QWidget>

namespace tvl::langedit {

inline constexpr const char* kFormObjectName = "frmUIlang";

class frmUIlang : public QWidget {
    Q_OBJECT
public:
    // installFolder: where the open dialog starts (the folder the control library is installed in).
    explicit frmUIlang(const QString& installFolder = {}, QWidget* parent = nullptr);
    ~frmUIlang() override;

    const LangEditUi& ui() const { return ui_; }
    const LanguageDocument& document() const { return doc_; }

    // The window's load: asks for the file to open before the window is first shown.
    void Form_Load();
    void cmdOpenDat_Click() { OpenDatFile(); }
    void OpenDatFile();
    // The chosen path, or the empty text when no file was chosen.
    QString ChooseDatFile();
    // Applies the view of optUIMsg(Index): 0 "UI Text", 1 "Messages", any other value nothing.
    // The option buttons are not changed.
    void optUIMsg_Click(int Index);
    // The grid has written an edited row into the recordset.
    void dgrLang_AfterUpdate() { doc_.MarkEdited(); }
    void cmdSave_Click() { (void)SaveDatFile(); }
    void cmdCancel_Click() { close(); }
    // Closes and releases the recordset; the window is going away.
    void Form_Unload();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void connectHandlers();
    // Saves, applies the selected view again and tells the outcome; true when the file was written.
    bool SaveDatFile();
    // The save question before the open file is left; true when it may be left (nothing unsaved,
    // Yes and a successful save, or No).
    bool MayLeaveFile();
    void setGridRowHeight(int twips);
    // Writes a cell edit still open in the grid (the close box takes no focus from it), so that it
    // counts as an edit before the file is saved or left.
    void commitPendingEdit();

    LangEditUi ui_;
    LanguageDocument doc_;
    QString installFolder_;
    bool unloaded_ = false;
};

}  // namespace tvl::langedit
