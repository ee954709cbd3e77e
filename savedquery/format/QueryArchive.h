#pragma once
// Writing a saved-query archive from a snapshot of the query model, and the reader's side:
// unpacking one and recognising a saved-query file.
//
// The save builds every member in a private folder of its own (never beside the archive, so no
// file of the user's is touched), each in a file named after its part (the members' names, which
// hold the query's, may be longer than a file name can be), packs them and replaces the archive
// in one rename. Any member, the pack or the rename failing leaves the previous archive as it was
// and nothing else behind; a failure for want of room, in the temporary folder or the archive's,
// is errors::kDiskFull with the folder and the system's reason.
//
// A part is written when its recordset is open with at least one field and its condition holds
// (kParts); otherwise its master column holds "". So the master never names a member the
// archive lacks.
#include "platform/archive/Archive.h"
#include "platform/data/Recordset.h"
#include "platform/runtime/Error.h"
#include "savedquery/format/QueryArchiveLayout.h"
#include "savedquery/format/QueryRecords.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace tvl::savedquery {

struct QuerySnapshot {
    QueryValues values;
    std::array<RecordsetPtr, kPartCount> parts;  // by kParts; the query values entry is not used
    ConnectionValues connection;
};

struct WrittenQueryArchive {
    RecordsetPtr master;       // the master record written (open)
    RecordsetPtr queryValues;  // the query values record written (open, on its first row)
    QStringList members;       // member names, in the order written
};

// Called after each member is written (its part name, "master" for the master) and with
// "packed" once the new archive's temporary file is complete, just before it replaces the old
// one: lets a test stop a save at every step.
using SaveStepHook = std::function<void(const QString& step)>;

// Writes the archive ArchivePathOf(stem). The stem must name a file in an existing folder.
Result<WrittenQueryArchive> WriteQueryArchive(const QuerySnapshot& snapshot, const QString& stem,
                                              const SaveStepHook& step = {});

// Unpacks the ".dat" members of an archive into a private folder (archive::UnpackFiles); the
// folder goes when the last reference does.
Result<archive::UnpackedFolderPtr> UnpackQueryArchive(const QString& archivePath,
                                                      const archive::UnpackLimits& limits = {});

// Opens a member file (or any recordset file) as a recordset, without a connection; read-only
// unless editable (a restored model recordset takes edits like one made in memory).
Result<RecordsetPtr> OpenMemberRecordset(const QString& path, bool editable = false);

// A regular file (not a link) that opens as a saved-query archive (members all ".dat" files),
// or as the master record of the older loose-file layout (a recordset file with the column
// rsTVLQueryValues).
bool IsSavedQueryFile(const QString& path);

}  // namespace tvl::savedquery
