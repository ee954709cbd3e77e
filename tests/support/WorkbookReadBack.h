#pragma once
// Reads an .xlsx workbook back for tests: its parts, its sheets with every cell and its type, and
// a pivot table with its cache, each found through the package's relationships as a spreadsheet
// program finds it. Also runs a headless spreadsheet program (soffice) to convert a workbook.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace tvltest {

struct ReadCell {
    QString type;    // "n" number, "b" boolean, "str" text (inline, shared or formula text)
    QString value;   // as stored; text decoded (_xHHHH_ escapes resolved)
    QString format;  // the number format's code ("" for General)
};

struct ReadSheet {
    QString name;
    QString part;                           // e.g. "xl/worksheets/sheet1.xml"
    QMap<QPair<int, int>, ReadCell> cells;  // (row, column), 0-based
    int rowCount = 0;                       // highest row + 1
};

struct ReadCacheItem {
    QString kind;   // "s", "n", "b", "d" or "m"
    QString value;  // the v attribute (decoded), "" for m
};

struct ReadCacheField {
    QString name;
    QMap<QString, QString> sharedItemsAttributes;
    QList<ReadCacheItem> items;
};

struct ReadPivot {
    QString tablePart;
    QString name;
    QString cacheId;
    QString location;  // the location's ref
    int pivotFieldCount = 0;
    QMap<QString, QString> cacheAttributes;  // of pivotCacheDefinition
    QString cacheSourceType;
    QList<ReadCacheField> fields;
    QList<QList<int>> records;                 // per record, the item index of each field; -1 for a value held inline
    QList<QList<ReadCacheItem>> recordValues;  // per record, each field's value: its item or its own
    QString recordsCount;                      // the records part's count attribute
};

struct ReadWorkbook {
    QString error;  // empty when the workbook was read
    QStringList parts;
    QMap<QString, QString> contentTypes;  // part name (with leading '/') -> content type
    QList<ReadSheet> sheets;
    std::optional<ReadPivot> pivot;  // the first sheet's pivot table, when it has one
    QByteArray part(const QString& name) const;
    QString path;
};

ReadWorkbook readWorkbook(const QString& path);

// Every part of a package, concatenated (for searches through everything the file holds).
QByteArray allPartBytes(const QString& path);

// One part of a zip package (a workbook, or a document the spreadsheet program wrote); "" when
// the package or the part cannot be read.
QByteArray packagePart(const QString& path, const QString& name);

// The path of soffice, or "" when it is not installed.
QString sofficePath();

// Converts a workbook with soffice run headless into outDir with a filter such as
// "csv:Text - txt - csv (StarCalc):44,34,76,1" or "ods"; returns the output file, or "" with
// the program's output in `log` on failure.
QString convertWithSoffice(const QString& workbook, const QString& outDir, const QString& filter, QString* log);

}  // namespace tvltest
