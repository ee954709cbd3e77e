#pragma once
// The saved-query store's entry points (one archive file per query, extension "tvl"; the format
// is format/QueryArchive.h).
//
// Callers create a new object for each call. Everything runs on the designer's user-interface
// thread; the store reports its own errors (message boxes) and never raises to its caller, but
// for the host's calls without a dialog (SaveQueryForHost, DeleteQueryForHost), which show
// nothing and give the failure back.
//
// Saving: the archive is written whole or not at all (a failed save keeps the previous file and
// tells the user); the host hears QuerySaved, and gSavedSQL changes, only once the archive
// stands. The delete dialog removes a regular file (not a link) with the saved-query extension,
// whether or not it can be read (a damaged query can be deleted), and checks that before it asks
// for confirmation. The host's delete, which asks nothing, removes the same files, and hears
// QueryDeleted when the file was removed or was not there; a file it may not or cannot remove
// (a folder, a link, a read-only folder) stays, and the failure comes back to the caller.
//
// Opening: reads the archive (or converts the older loose-file layout) through
// format/SavedQueryReader.h, connects to the stored database (or the host's alternative),
// restores the model through format/QueryRestore.h and gives back what the loading window shows
// of it (its lists and settings) and what could not be restored. A file that cannot be read as a saved query is told to the user, with the
// reason (unless the designer is modeless: such a show never waits on a box), and the
// designer then closes without further questions; the host gets the same text
// (the "not a valid Query" message and the reason on its last line) with TVLUnloaded. Parts
// that could not be read and a connection that failed or was refused are told to the user in
// one message, which also says when the older layout was converted, and the query opens without
// them (a modeless designer tells it in a box that blocks no other window); the host hears how
// the connection went with ConnectionComplete. A connection string
// stored in clear is untrusted (format/QueryRecords.h): only the builder's pairs are used, and
// one naming a key that loads code or runs statements is not used at all.
//
// Only a final ".tvl" (exact case) is the extension, for save, open and delete alike.
#include "savedquery/format/QueryRecords.h"
#include "savedquery/format/QueryRestore.h"
#include "savedquery/format/QuerySnapshot.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tvl::savedquery {

// What a save came to; the designer's close keeps the window open unless it is Saved or
// Announced (the host overrides saving and was told).
enum class SaveOutcome { Saved, Cancelled, Failed, Announced };

// What a save reads of the designer window, filled by the window from its controls.
struct SaveFormView {
    // Distinct (chkDistinct), DeleteTable (cmbDelTable's ListIndex), MakeTable (txtMakeTable),
    // AppendTable (cmbAppendTable's ListIndex), SQLCom (the optSQLCom option that is True),
    // UnselTables (lstPMWTableSelection) and UnselFields (lstPMWFieldFrom), top to bottom.
    QueryValues form;
    QString txtSQL;         // the SELECT text, which becomes gSavedSQL
    QString statementText;  // the chosen statement kind's box, CR LF kept
    // The query's own archive, the one it was opened from or last saved to ("" for a new query):
    // the save dialog offers it.
    QString queryFile;
};

// What an open gives the loading window: the lists and settings it shows on its controls, then
// the parts and the connection that could not be restored, told with TellOpenProblems.
struct OpenedQueryView {
    RestoredForm form;
    QStringList problems;
    bool converted = false;  // the older loose-file layout became an archive
};

class clsQuery {
public:
    // Restores a saved query into the model of the designer that is loading (UserDialog: ask for
    // the file first; AltConnection: the host's connection string to use instead of the stored
    // one, "" for none) and returns what its window shows. A bare or relative name is taken from
    // the current folder. On success gQueryPath holds the archive's absolute path; on failure or
    // cancel it is empty, gSilentUnload is set (gQueryLoadError too on failure) and nothing is
    // returned.
    std::optional<OpenedQueryView> OpenQuery(const QString& QueryName, bool UserDialog, const QString& AltConnection);
    // Saves the open designer's model (UserDialog: ask for the file; else under QueryName). A
    // failed write is told to the user in a box.
    SaveOutcome SaveQuery(const QString& QueryName, bool UserDialog, const SaveFormView& view);
    // TVLSaveQuery without the dialog: saves under QueryName and shows nothing, since the host is
    // calling and no user may be there. A failure comes back with the number the host reads: 5
    // for a name that names no file (no file name: "", ".tvl", "folder/"), 61 when there was no
    // room (in the query's folder or in the temporary folder), 75 for any other file that could not
    // be written, each with the reason; the previous file stays as it was and QuerySaved is not
    // raised.
    Status SaveQueryForHost(const QString& QueryName, const SaveFormView& view);
    // The archive the last save of this object wrote ("" before one succeeded).
    const QString& savedArchive() const { return savedArchive_; }
    // UserDialog False: DeleteQueryForHost. True: the delete dialog, the confirmation, and the
    // chosen file's path to the host; a deletion that fails is shown to the user.
    Status DeleteQuery(const QString& QueryName, bool UserDialog);
    // The file the delete dialog of this object deleted ("" when it deleted none).
    const QString& deletedFile() const { return deletedFile_; }
    // Deletes the saved query QueryName (".tvl" added) without asking and gives the query stem
    // that the host is told of with QueryDeleted (the caller tells it: the control that was
    // asked, whether a designer is open or not); "" when the name names nothing (".tvl"). A
    // deletion that fails comes back, naming the file.
    Result<QString> DeleteQueryForHost(const QString& QueryName);

private:
    // The file the user chose ("" when cancelled); sets gQueryFileTitle.
    QString OpenQuery_Dialog();
    // The stem the user chose ("" when cancelled); the dialog offers the query's own archive.
    QString SaveQuery_Dialog(const QString& queryFile);
    // The file deleted, "" when none was.
    QString DeleteQuery_Dialog();
    // Writes the archive under stem and, once it stands, takes it as the saved query and tells
    // the host (QuerySaved). byName: a name the host gave, whose folder the file dialogs offer.
    Status writeArchive(const QString& stem, const QuerySnapshot& snapshot, const SaveFormView& view, bool byName);

    QString savedArchive_;
    QString deletedFile_;
};

// Where the Save Query handler saves: through the save dialog (the Save Query button), or back
// to the query's own archive when it has one (the Yes of the close check; a new query still
// gets the dialog).
enum class SaveTarget { Dialog, QueryFile };

// The Save Query button (and the Yes of the close check): announces the save to the host when
// it overrides saving, otherwise saves where `target` says. The hourglass shows meanwhile. After
// a save, savedArchive (when given) holds the archive written.
SaveOutcome cmdSaveQuery_Click(const SaveFormView& view, SaveTarget target = SaveTarget::Dialog,
                               QString* savedArchive = nullptr);

// The Delete Query button: announces the deletion to the host when it overrides deleting,
// otherwise deletes through the delete dialog. When the file deleted is the archive of the
// query on display (openQueryFile), the user is told that this query is no longer saved, and
// true comes back: the window no longer names it.
bool cmdDeleteQuery_Click(const QString& openQueryFile);

// Tells the user, in one message, that an open converted the older loose-file layout and what
// it could not restore (nothing when it converted nothing and restored all).
void TellOpenProblems(const QStringList& problems, bool converted = false);
// The same for the query at queryPath, for a message told after the open (gQueryPath cleared).
// waits false: a modeless designer's notice, which blocks no other window of the program and
// returns at once (the host heard of the connection through ConnectionComplete already).
void TellOpenProblems(const QStringList& problems, bool converted, const QString& queryPath, bool waits = true);

// The archive path for a query name: its stem (less a final ".tvl") followed by ".tvl".
QString QueryFilePath(const QString& queryName);
// Whether two paths name one file, also through a linked folder; the file itself may be gone.
bool SameQueryFile(const QString& a, const QString& b);

}  // namespace tvl::savedquery
