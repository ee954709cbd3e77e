#pragma once
// A workbook the export wrote that no program could open: the question that names it and offers
// to save a copy where the user chooses, and the copy itself.
#include "platform/runtime/Error.h"

#include <QString>

namespace tvl::run {

// The filter of the dialog that asks where the copy goes.
inline constexpr const char* kWorkbookFileFilter = "Excel Workbook (*.xlsx)|*.xlsx";

// The title of the question and of the boxes that follow it.
QString UnopenedWorkbookTitle();
// The question (Yes: choose where to save a copy) for the workbook at path that could not be
// opened. failure is the desktop opener's description of why (platform/ui/DesktopOpener.h), the
// words the other windows that open a file or a page use too.
QString UnopenedWorkbookQuestion(const QString& path, const QString& failure);
// A copy that was saved: where it is.
QString WorkbookCopySavedText(const QString& copy);
// A copy that could not be written: why, and where the workbook still is.
QString WorkbookCopyFailureText(const QString& workbook, const Status& failure);

// Copies the workbook from to to, through a temporary file in to's folder renamed into place: a
// copy that fails leaves a file already at to as it was. A new file gets the modes the user's
// umask gives; a file replaced keeps its own.
Status CopyWorkbook(const QString& from, const QString& to);

}  // namespace tvl::run
