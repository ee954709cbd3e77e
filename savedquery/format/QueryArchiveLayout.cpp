/*
 * Defines the column tables of the master and query values records, and the name helpers that map
 * between a query stem, its archive path and its member names. Member names are built forward: a
 * part's name is the query's file name, the part name and ".dat", and the master's is the file
 * name and ".dat" alone. Reading goes the other way, from a stored path column back to a member
 * name and from a master column name to a part index.
 */
#include "savedquery/format/QueryArchiveLayout.h"

#include "platform/archive/Archive.h"
#include "platform/data/DataTypes.h"

namespace tvl::savedquery {

// The column order here is the master's own order, which differs from kParts, so callers look
// columns up by name. Part path columns are kPathColumnSize text, and the connection fields have
// their own sizes.
const std::array<ColumnSpec, kMasterColumnCount> kMasterColumns = {{
    {"rsWhere", adVarChar, kPathColumnSize},
    {"rsGroupBy", adVarChar, kPathColumnSize},
    {"rsOrderBy", adVarChar, kPathColumnSize},
    {"rsCalcFields", adVarChar, kPathColumnSize},
    {"rsJoins", adVarChar, kPathColumnSize},
    {"rsTVLQueryValues", adVarChar, kPathColumnSize},
    {"ConnectionString", adVarChar, 8000},
    {"ConnectionTimeout", adVarChar, 4},
    {"CommandTimeout", adVarChar, 4},
    {"PassWord", adVarChar, 8000},
    {"UserId", adVarChar, 255},
    {"rsAlias", adVarChar, kPathColumnSize},
    {"rsJoinTablesUsed", adVarChar, kPathColumnSize},
    {"rsJoinTable", adVarChar, kPathColumnSize},
    {"rsAliasTables", adVarChar, kPathColumnSize},
    {"rsAliasFields", adVarChar, kPathColumnSize},
    {"rsUpdate", adVarChar, kPathColumnSize},
    {"rsAppend", adVarChar, kPathColumnSize},
}};

const std::array<ColumnSpec, kQueryValuesColumnCount> kQueryValuesColumns = {{
    {"Tables", adVarChar, 2000},
    {"UnselTables", adVarChar, 2000},
    {"RemoveTables", adVarChar, 2000},
    {"Fields", adVarChar, 2000},
    {"SelFields", adVarChar, 2000},
    {"UnselFields", adVarChar, 2000},
    {"Distinct", adSmallInt, 0},
    {"Topx", adVarChar, 2000},
    {"Percent", adSmallInt, 0},
    {"UserAlias", adSmallInt, 0},
    {"DeleteTable", adInteger, 0},
    {"SQLCom", adSmallInt, 0},
    {"MakeTable", adVarChar, 2000},
    {"AppendTable", adInteger, 0},
}};

namespace {
const QString kExtension = QStringLiteral(".tvl");
const QString kMemberExtension = QStringLiteral(".dat");
}  // namespace

QString QueryStem(const QString& queryName)
{
    // Only one suffix is removed: "Sales.tvl.tvl" gives "Sales.tvl".
    return queryName.endsWith(kExtension, Qt::CaseSensitive) ? queryName.chopped(kExtension.size()) : queryName;
}

QString ArchivePathOf(const QString& stem) { return stem + kExtension; }

// With no '/', lastIndexOf gives -1, so the whole stem is taken. A stem ending in '/' gives an
// empty name.
QString QueryFileNameOf(const QString& stem) { return stem.mid(stem.lastIndexOf(QLatin1Char('/')) + 1); }

QString MasterMemberName(const QString& queryFileName) { return queryFileName + kMemberExtension; }

QString PartMemberName(const QString& queryFileName, const char* partName)
{
    return queryFileName + QLatin1String(partName) + kMemberExtension;
}

QString MemberNameOfStoredPath(const QString& stored)
{
    // Both separators are tried. "C:\q\SalesrsWhere.dat" gives "SalesrsWhere.dat", and text with
    // neither separator gives a cut of -1 and so the whole text.
    const qsizetype cut = std::max(stored.lastIndexOf(QLatin1Char('/')), stored.lastIndexOf(QLatin1Char('\\')));
    return stored.mid(cut + 1);
}

bool IsQueryMemberName(const QString& name)
{
    // The name must be longer than ".dat", so ".dat" by itself is refused.
    return name.size() > kMemberExtension.size() && name.endsWith(kMemberExtension, Qt::CaseSensitive);
}

bool IsPartMemberNameFor(int part, const QString& name)
{
    if (part < 0 || part >= kPartCount || !archive::IsPlainMemberName(name)) return false;
    // The part name and extension must end the name exactly, case included, so "Salesrswhere.dat"
    // does not match rsWhere.
    return name.endsWith(QLatin1String(kParts[size_t(part)].partName) + kMemberExtension, Qt::CaseSensitive);
}

int PartOfMasterColumn(const QString& column)
{
    // Names are compared without case, so "RSWHERE" finds rsWhere. The query values part is found
    // by its master column, rsTVLQueryValues, not by its part name.
    for (int p = 0; p < kPartCount; ++p)
        if (column.compare(QLatin1String(kParts[size_t(p)].masterColumn), Qt::CaseInsensitive) == 0) return p;
    return -1;
}

}  // namespace tvl::savedquery
