#pragma once
// The user-interface language file "TVLv3_UI.dat": translations of the designer's captions,
// tool tips and messages, kept in the recordset file form so that the language file editor can
// open, fill in and save it with the same data layer.
//
// Layout: 20 text columns at fixed positions (kLanguageFileColumns). Each row is one of
//   "Control"  caption and tool tip of a control, a tab (Index = tab number) or the window
//              (Control_Name "Form"); the Execute button's rows carry UI_Item "Execute_Query_Button"
//   "Font"     marks a control that takes the user-interface font
//   "Message"  title and three parts of a message, keyed by Form, Procedure and optional Index
//   "Join"     Control_Name "JoinGridField": local name of one join grid column
// A displayed text is the local column when it is not empty, else the English one.
//
// Where the file is: nowhere while gUseUILanguage is False (so nothing is translated before the
// first designer window loads); else gLanguageDatFileLocation when set; else "TVLv3_UI.dat" in
// the folder of the library that holds this code (found with dladdr on one of its functions, so
// it is libTVLv3.so's folder, or the program's folder when the code is linked statically; the
// application's folder when that fails).
//
// The rows of the file in use are read once and kept (per thread) until the path or the file
// itself changes (another size, time stamp or inode), so a changed setting or a file saved anew
// takes effect at the next lookup.
#include "platform/runtime/Error.h"

#include <QString>
#include <array>
#include <memory>
#include <vector>

namespace tvl {

inline constexpr const char* kLanguageFileName = "TVLv3_UI.dat";

// Column names at their positions.
inline constexpr std::array<const char*, 20> kLanguageFileColumns = {
    "Index",           "Form",          "Control_Name",  "Form_Name",   "UI_Item",      "Caption_English",
    "ToolTip_English", "Caption_Local", "ToolTip_Local", "Procedure",   "Message_Item", "Title_English",
    "P1_English",      "P2_English",    "P3_English",    "Title_Local", "P1_Local",     "P2_Local",
    "P3_Local",        "Type"};

// One row, every value as text (Null reads as the empty text).
struct LanguageRow {
    QString Index, Form, Control_Name, Form_Name, UI_Item;
    QString Caption_English, ToolTip_English, Caption_Local, ToolTip_Local;
    QString Procedure, Message_Item;
    QString Title_English, P1_English, P2_English, P3_English;
    QString Title_Local, P1_Local, P2_Local, P3_Local;
    QString Type;

    QString caption() const { return Caption_Local.isEmpty() ? Caption_English : Caption_Local; }
    QString toolTip() const { return ToolTip_Local.isEmpty() ? ToolTip_English : ToolTip_Local; }
    QString title() const { return Title_Local.isEmpty() ? Title_English : Title_Local; }
    QString p1() const { return P1_Local.isEmpty() ? P1_English : P1_Local; }
    QString p2() const { return P2_Local.isEmpty() ? P2_English : P2_Local; }
    QString p3() const { return P3_Local.isEmpty() ? P3_English : P3_Local; }

    // The row's values in column order, and the row made from them.
    std::array<QString, 20> values() const;
    static LanguageRow fromValues(const std::array<QString, 20>& v);
};

// The folder of the library that holds this code (see above).
QString LibraryFolder();

// The file's path as the lookups work it out now; empty while gUseUILanguage is False.
QString LanguageFilePath();

// Reads every row in file order. A file that does not exist gives no rows; a file that exists
// but cannot be read, or lacks the 20 columns at their positions, is an error.
Result<std::vector<LanguageRow>> ReadLanguageFile(const QString& path);

using LanguageRows = std::shared_ptr<const std::vector<LanguageRow>>;

// The rows of the file at LanguageFilePath() (never null); no rows when there is no path or no
// file. Kept from the last read while the path and the file's size, time stamps and inode stay
// the same; a file that cannot be read is read again at the next call.
Result<LanguageRows> ReadCurrentLanguageFile();

// Writes rows in the language file form (replacing the file only when the write succeeded).
Status WriteLanguageFile(const QString& path, const std::vector<LanguageRow>& rows);

// Whether two values of a key column match; the file's keys compare without regard to case.
bool SameKey(const QString& a, const QString& b);

}  // namespace tvl
