#pragma once
// Completes an .xlsx package written by libxlsxwriter with the parts this system streams itself:
// the first sheet's rows, and a pivot table with its cache on the first sheet (the three parts,
// their relationships: workbook to cache, cache to records, sheet to table, table to cache,
// their content types and the workbook's list of pivot caches).
//
// The streamed parts come compressed (PartFile.h) and are stored as they are; the small parts are
// added at the fastest deflate level, like them: a higher level costs many times the time (thirty
// times at libzip's default) for a few per cent of size. The package is rewritten through a
// temporary file (libzip), so a failure leaves it as it was.
#include "platform/runtime/Error.h"
#include "platform/xlsx/PartFile.h"

#include <QString>
#include <optional>
#include <string>

namespace tvl::xlsx {

// The relationship id from the cache definition to its records part.
inline constexpr const char* kRecordsRelId = "rId1";

// The two large parts are streamed into files beforehand.
struct PivotParts {
    const PartFile* definition = nullptr;  // the cache definition; names its records by kRecordsRelId
    const PartFile* records = nullptr;
    std::string pivotTable;
    int cacheId = 1;
};

// The part files are read from where finish() left them; they must stay open during the call.
struct PackageParts {
    const PartFile* sheet = nullptr;  // replaces the first sheet when set
    std::optional<PivotParts> pivot;  // added to the first sheet
};

Status CompletePackage(const QString& packagePath, const PackageParts& parts);

}  // namespace tvl::xlsx
