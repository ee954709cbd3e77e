#pragma once
// The layout of a saved query: one archive file "<stem>.tvl" holding one master file and up to
// thirteen part files, each one whole recordset in the recordset file form (RecordsetFile.h).
//
// Names, for the query stem "/q/Sales" (the archive's path less its final ".tvl"):
//   archive      /q/Sales.tvl
//   master       Sales.dat                 (a member; beside the archive it would be /q/Sales.dat)
//   part         Sales<part name>.dat      e.g. SalesrsWhere.dat, SalesrsQueryValues.dat
// Members are plain file names inside the archive. The master's path columns hold the path the
// part had beside the archive ("/q/SalesrsWhere.dat"), or the bare member name when that path is
// longer than the column; a reader uses only the text after the last '/' or '\'.
//
// Only a final ".tvl", in exactly that case, is the extension: "/q/Sales.TVL" is its own stem
// (archive "/q/Sales.TVL.tvl") and "/q/old.tvl/Sales" keeps its folder.
#include <QString>

#include <array>
#include <string_view>

namespace tvl::savedquery {

// When a part is written (besides: its recordset is open and has fields).
enum class PartCondition { Always, WhenOpen, WhenRows };

struct PartSpec {
    const char* partName;      // in the member's file name
    const char* masterColumn;  // the master column that records the part's path
    PartCondition condition;
};

inline constexpr int kPartCount = 13;
// The parts in the order the save writes them.
inline constexpr std::array<PartSpec, kPartCount> kParts = {{
    {"rsUpdate", "rsUpdate", PartCondition::Always},
    {"rsAppend", "rsAppend", PartCondition::WhenOpen},
    {"rsWhere", "rsWhere", PartCondition::Always},
    {"rsGroupBy", "rsGroupBy", PartCondition::WhenRows},
    {"rsOrderBy", "rsOrderBy", PartCondition::WhenRows},
    {"rsCalcFields", "rsCalcFields", PartCondition::WhenRows},
    {"rsQueryValues", "rsTVLQueryValues", PartCondition::Always},
    {"rsJoins", "rsJoins", PartCondition::WhenRows},
    {"rsJoinTable", "rsJoinTable", PartCondition::WhenRows},
    {"rsJoinTablesUsed", "rsJoinTablesUsed", PartCondition::WhenRows},
    {"rsAlias", "rsAlias", PartCondition::WhenRows},
    {"rsAliasTables", "rsAliasTables", PartCondition::WhenRows},
    {"rsAliasFields", "rsAliasFields", PartCondition::WhenRows},
}};
// The index of a part in kParts (-1 for a name that is none).
constexpr int PartIndex(std::string_view partName)
{
    for (int p = 0; p < kPartCount; ++p)
        if (partName == kParts[size_t(p)].partName) return p;
    return -1;
}
inline constexpr int kQueryValuesPart = PartIndex("rsQueryValues");

struct ColumnSpec {
    const char* name;
    int type;          // a field type number (DataTypes.h)
    long definedSize;  // 0 for numbers
};

// The master record (rsQueryMaster): one row of eighteen text columns, attributes unspecified.
inline constexpr int kMasterColumnCount = 18;
extern const std::array<ColumnSpec, kMasterColumnCount> kMasterColumns;
inline constexpr long kPathColumnSize = 2000;

// The query values record (rsQueryValues): fourteen columns, attributes unspecified.
inline constexpr int kQueryValuesColumnCount = 14;
extern const std::array<ColumnSpec, kQueryValuesColumnCount> kQueryValuesColumns;

// The query stem of a name or path: less a final ".tvl" (exact case).
QString QueryStem(const QString& queryName);
// stem + ".tvl"
QString ArchivePathOf(const QString& stem);
// The query's file name: the stem's text after its last '/'.
QString QueryFileNameOf(const QString& stem);
// Member file names inside the archive.
QString MasterMemberName(const QString& queryFileName);
QString PartMemberName(const QString& queryFileName, const char* partName);
// The member name a stored path column points to: the text after its last '/' or '\' (the
// whole text when it has neither); "" for an empty value.
QString MemberNameOfStoredPath(const QString& stored);
// Whether an archive member name can belong to a saved query (a ".dat" file).
bool IsQueryMemberName(const QString& name);
// Whether a member name read from a master column can be that part's file: a plain file name
// ending in the part's name and ".dat" (e.g. "SalesrsWhere.dat" for rsWhere), so a column can
// never name the master, another part or a file of any other kind.
bool IsPartMemberNameFor(int part, const QString& name);
// The part whose master column this is (-1 for none; without regard to case).
int PartOfMasterColumn(const QString& column);

}  // namespace tvl::savedquery
