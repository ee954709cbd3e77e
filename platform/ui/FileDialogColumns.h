#pragma once
// The columns of the file dialog's detail view (name, size, type, date modified) shown whole:
// each time a folder has been read, every column is made as wide as its widest entry and its
// heading, and the dialog widens, within its screen, to show them side by side. A name longer
// than the room left on the screen is the one column that may be cut.
//
// Only the dialog's own widgets are fitted; a dialog of the desktop's has none and is left alone.
//
// Thread: the user-interface thread.
class QFileDialog;

namespace tvl::ui {

// Fits the columns now and after each folder the dialog reads; call it before the dialog shows.
void FitFileDialogColumns(QFileDialog& dialog);

}  // namespace tvl::ui
