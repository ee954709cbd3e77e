#pragma once
// A workbook the export wrote that no program could open (none set up for .xlsx, say): the user
// is told where it is and may save a copy in a folder of their choice (the documents dialog,
// platform/ui/DocumentFolder.h); a saved copy is confirmed with its path. Whatever the answer,
// the workbook stays where it was written.
//
// Thread: the user-interface thread.
#include "platform/runtime/Error.h"

#include <QString>

class QWidget;

namespace tvl::run {

// owner: the window the boxes and the dialog belong to; when it goes while a box is open, nothing
// more is asked.
void OfferWorkbookCopy(const QString& workbook, const Status& openFailure, QWidget* owner);

}  // namespace tvl::run
