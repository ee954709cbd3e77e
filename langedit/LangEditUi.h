#pragma once
// The controls of the editor's window frmUIlang, each named as documented (objectName, and
// "Index" for the members of optUIMsg), built by BuildLangWindow.
#include "platform/ui/FileDialog.h"

#include <array>

class QFrame;
class QGroupBox;
class QLabel;
class QWidget;

namespace tvl::ui {
class CommandButton;
class DataGrid;
class OptionButton;
}  // namespace tvl::ui

namespace tvl::langedit {

// The window's client area in twips.
inline constexpr int kFormWidthTwips = 12075;
inline constexpr int kFormHeightTwips = 7515;
// Every row of the grid is this high, so wrapped texts show several lines.
inline constexpr int kGridRowHeightTwips = 800;

struct LangEditUi {
    QFrame* shpTables = nullptr;  // the header band
    QLabel* Image1 = nullptr;
    QLabel* lblTablesMaster = nullptr;
    QLabel* lblTablesSlave = nullptr;
    QLabel* Image2 = nullptr;
    QGroupBox* Frame1 = nullptr;
    std::array<ui::OptionButton*, 2> optUIMsg{};  // 0 "UI Text", 1 "Messages"
    QFrame* Line1 = nullptr;
    ui::DataGrid* dgrLang = nullptr;
    ui::CommandButton* cmdOpenDat = nullptr;
    QLabel* lblDatFile = nullptr;
    ui::CommandButton* cmdSave = nullptr;
    ui::CommandButton* cmdCancel = nullptr;
    ui::CommonDialog cdlgTVLDat;  // the open dialog
};

// Makes, names and places the controls on form (handlers are connected by the window).
void BuildLangWindow(QWidget& form, LangEditUi& ui);

}  // namespace tvl::langedit
