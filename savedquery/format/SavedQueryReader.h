#pragma once
// Reading a saved query for an open: the archive, or the older loose-file layout (the ".tvl"
// file is itself the master recordset and the part files lie beside it), which the read
// converts into an archive first.
//
// Where files are read: an archive is unpacked into a private folder (mode 0700) and every
// member is read there; the query's own folder gains no file. A loose query's master and part
// files are copied into such a folder first and read there, so what is read is what is packed.
// The folder goes when the read ends.
//
// Which files: a master column's value is reduced to its text after the last '/' or '\', which
// must be that part's member name (IsPartMemberNameFor); anything else is refused, never looked
// for. A column that is empty, Null or absent means the part was not stored. The master is the
// query's file name followed by ".dat" inside an archive.
//
// Converting the loose layout (once: the next open finds an archive): the master, as
// "<name>.dat", and every part file the master names or that is named after the query
// ("<name>rs<Part>.dat") are packed into a new archive that replaces the ".tvl" file in one
// rename; only then are the part files named after the query deleted. Part files named after
// another query (a query renamed after saving) are packed but left where they are, since they
// may still belong to that query. A conversion that fails leaves every loose file as it was, so
// the next open tries again; the query is still read from the copies. A part the master names
// is found under another letter case too (salesrswhere.dat for SalesrsWhere.dat) and packed
// under the name the master gives. A part that cannot be taken (missing, unreadable, over the
// size limits, not a regular file, or more than one file differing only in case) stops the
// conversion, since the archive would lose it: the query is read without that part, whose
// reading says why and that the files were left as they were.
//
// Reasons name the user's files (a loose query's own file, or the archive and its member),
// never the private folder, which is gone when the user reads them.
//
// What is refused: a path that names no regular file (a folder, a link, nothing), a file that is
// neither a recordset file with the column rsTVLQueryValues nor an archive that holds the
// master, an archive with unsafe member names or sizes (archive::UnpackFiles). Parts that are
// missing, unreadable or fail their checks (PartChecks.h) are left out, each with the reason.
#include "core/SqlNames.h"
#include "platform/archive/Archive.h"
#include "savedquery/format/QueryArchiveLayout.h"
#include "savedquery/format/QueryRecords.h"

#include <QStringList>
#include <array>
#include <functional>
#include <optional>

namespace tvl::savedquery {

enum class PartOutcome { NotStored, Read, Missing, Refused };

struct PartReading {
    PartOutcome outcome = PartOutcome::NotStored;
    QString member;  // the member name the master gave (as reduced)
    QString reason;  // why a stored part was not read
};

struct OpenedQuery {
    QString archivePath;                           // absolute
    bool converted = false;                        // this read converted the loose layout into an archive
    RecordsetPtr master;                           // open, on its first record
    std::array<RecordsetPtr, kPartCount> parts;    // by kParts; set for the parts read
    std::array<PartReading, kPartCount> readings;  // by kParts
    StoredQueryValues values;                      // empty when the query values part was not read
    // The stored connection; failed when a sealed value does not unseal for this user.
    Result<StoredConnection> connection = StoredConnection{};

    // One line per stored part that was not read: "rsGroupBy: <reason>".
    QStringList partProblems() const;
};

// Called with "packed" when a conversion's new archive is complete, just before it replaces
// the ".tvl" file (tests stop a conversion there).
using ReadStepHook = std::function<void(const QString& step)>;

// Reads the saved query at queryPath (a relative path is taken from the current folder; the
// ".tvl" is not added here). q are the quoting characters alias map names are checked with;
// without them only the maps' layout is checked here, and their names by CheckStoredMapNames.
Result<OpenedQuery> ReadSavedQuery(const QString& queryPath, const std::optional<QuoteChars>& q,
                                   const ReadStepHook& step = {}, const archive::UnpackLimits& limits = {});

// Refuses the alias maps read whose database names are not identifiers as read with the quoting
// characters q (PartChecks.h): each such part is left out, its reading saying why. An open judges
// them once it knows the engine that will run them.
void CheckStoredMapNames(OpenedQuery& query, const QuoteChars& q);

}  // namespace tvl::savedquery
