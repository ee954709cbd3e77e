#pragma once
// The saved-query store's entry points (one archive file per query, extension "tvl").
//
// Callers create a new object for each call. Everything runs on the designer's user-interface
// thread; the store reports its own errors and never raises to its caller.
//
// State of this version: reading and writing the archive is not built yet. OpenQuery runs its
// dialog and then takes the failure path (the message in gQueryLoadError, gSilentUnload True,
// gQueryPath empty), exactly as for a file that is not a valid query; SaveQuery runs its dialog
// and answers Failed. DeleteQuery deletes and tells the host.
#include <QString>

namespace tvl::savedquery {

// What a save came to; the designer's close keeps the window open unless it is Saved or
// Announced (the host overrides saving and was told).
enum class SaveOutcome { Saved, Cancelled, Failed, Announced };

class clsQuery {
public:
    // Restores a saved query into the designer that is loading (UserDialog: ask for the file
    // first). On success gQueryPath holds the path; on failure or cancel it is empty.
    void OpenQuery(const QString& QueryName, bool UserDialog, QString& AltConnection);
    // Saves the open designer's model (UserDialog: ask for the file; else QueryName).
    SaveOutcome SaveQuery(const QString& QueryName, bool UserDialog);
    // UserDialog False: deletes QueryName + ".tvl" and tells the host (QueryDeleted).
    void DeleteQuery(const QString& QueryName, bool UserDialog);
};

// The Save Query button: announces the save to the host when it overrides saving, otherwise
// saves through the save dialog. The hourglass shows meanwhile.
SaveOutcome cmdSaveQuery_Click();

// The archive path for a query name: a trailing ".tvl" (any case) removed, then ".tvl" added.
QString QueryFilePath(const QString& queryName);

}  // namespace tvl::savedquery
