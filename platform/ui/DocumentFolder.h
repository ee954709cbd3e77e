#pragma once
// The folder where the file dialogs for the user's documents (saved queries, the scratch pad's SQL
// files, copies of exported workbooks) start: the folder of the document last chosen in one of
// them, or named with its folder by the host, during this session; before that, the user's
// documents folder (the home folder when there is none). A remembered folder that has gone since
// is dropped, so a dialog never starts in a folder that does not exist.
//
// Thread: the user-interface thread; each such thread remembers its own folder.
#include <QString>

namespace tvl::ui {

QString DocumentStartFolder();
// Remembers the folder of filePath, a document's path; a relative path (no folder named) is
// ignored, because it says nothing about where the user keeps documents.
void RememberDocumentFolder(const QString& filePath);
// Forgets the remembered folder: the next dialog starts in the documents folder again.
void ForgetDocumentFolder();

}  // namespace tvl::ui
