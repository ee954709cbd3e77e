#pragma once
// The language file the editor has open, and its save state.
//
// The file ("TVLv3_UI.dat" beside the control library, or a translator's copy) is one recordset
// file: one row per interface text or message, 20 text columns by position (Index, Form,
// Control_Name, Form_Name, UI_Item, Caption_English, ToolTip_English, Caption_Local, ToolTip_Local,
// Procedure, Message_Item, Title_English, P1..P3_English, Title_Local, P1..P3_Local, Type). The
// editor keeps the rows as the file holds them and writes every row and column back; it only
// changes the values the grid edits.
//
// Widget-free: the window shows the questions and messages; this holds what is open and does the
// opening and saving.
#include "platform/data/Recordset.h"

#include <QString>

namespace tvl::langedit {

class LanguageDocument {
public:
    LanguageDocument() = default;
    ~LanguageDocument() { Release(); }
    LanguageDocument(const LanguageDocument&) = delete;
    LanguageDocument& operator=(const LanguageDocument&) = delete;

    // Opens the file at path as an editable recordset and makes it the open file (saved). A file
    // that cannot be opened changes nothing: the open file, its edits and its path stay.
    Status Open(const QString& path);
    // Writes every row (the filter is removed first; the sort stays) and all columns to mDatFile,
    // through a temporary file renamed into place. On success the file counts as saved; a failure
    // keeps the previous file on disk, the edits and the unsaved mark.
    Status Save();
    // The grid has written an edit into the recordset.
    void MarkEdited() { mSaved = false; }
    // Closes and drops the recordset (failures do not matter here).
    void Release();

    bool IsOpen() const { return rsUILanguage && rsUILanguage->State() == adStateOpen; }

    RecordsetPtr rsUILanguage;  // the open file; none until a file has been opened
    QString mDatFile;           // its full path; empty while none is open
    bool mSaved = true;         // no edit since the open or the last save
};

}  // namespace tvl::langedit
