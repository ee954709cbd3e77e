/*
 * Reads an xlsx package (a zip, through libzip) back into plain structures that tests compare, and
 * converts workbooks with a headless soffice. readParts loads every entry into memory by name;
 * readWorkbook finds the workbook part through _rels/.rels, reads its styles and shared strings
 * first because readSheet needs both to give format codes and string texts, then reads each sheet
 * through the workbook's relationships. A pivot table is looked for among the first sheet's
 * relationships, and readPivot follows it from table to cache definition to cache records. Every
 * element walk goes through eachElement, which hands each start element to a lambda.
 */
#include "WorkbookReadBack.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>
#include <zip.h>

namespace tvltest {

namespace {

QMap<QString, QByteArray> readParts(const QString& path, QString* error)
{
    QMap<QString, QByteArray> parts;
    int code = 0;
    // On failure code receives libzip's error number, which goes into the message.
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!za) {
        *error = QStringLiteral("not a zip package (%1)").arg(code);
        return parts;
    }
    const zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        // An entry whose stat fails is skipped, so its name is absent from the map.
        if (zip_stat_index(za, zip_uint64_t(i), 0, &st) != 0) continue;
        // The buffer is sized from the entry's uncompressed size; an entry that cannot be opened
        // stays that many zero bytes.
        QByteArray bytes(qsizetype(st.size), '\0');
        zip_file_t* f = zip_fopen_index(za, zip_uint64_t(i), 0);
        if (f) {
            zip_fread(f, bytes.data(), st.size);
            zip_fclose(f);
        }
        // Names as stored, e.g. "xl/worksheets/sheet1.xml"; a repeated name keeps the later entry.
        parts.insert(QString::fromUtf8(st.name), bytes);
    }
    zip_close(za);
    return parts;
}

QString decode(const QString& text)
{
    // Each "_xHHHH_" escape becomes the UTF-16 unit with that hex value, e.g. "a_x0041_b" gives
    // "aAb"; text between escapes is copied unchanged.
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString out;
    qsizetype at = 0;
    auto it = escape.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(at, m.capturedStart() - at);
        out += QChar(char16_t(m.captured(1).toUInt(nullptr, 16)));
        at = m.capturedEnd();
    }
    // The text after the last escape, or all of it when there was none.
    return out + text.mid(at);
}

// Walks every start element of a part.
template <class F>
void eachElement(const QByteArray& bytes, F&& f)
{
    QXmlStreamReader xml(bytes);
    // A parse error also makes atEnd() true, so malformed or empty bytes end the walk without a
    // call.
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement) f(xml);
    }
}

// The targets of a part's relationships by id, as part names.
QMap<QString, QString> relationshipsOf(const QMap<QString, QByteArray>& parts, const QString& part)
{
    // The rels part sits in _rels beside the part: "xl/workbook.xml" gives
    // "xl/_rels/workbook.xml.rels", and a root part "x.xml" (path ".") gives "_rels/x.xml.rels".
    const QFileInfo info(part);
    const QString folder = info.path() == QStringLiteral(".") ? QString() : info.path();
    const QString relsName = (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + QStringLiteral("_rels/") +
                             info.fileName() + QStringLiteral(".rels");
    QMap<QString, QString> out;
    // A part without relationships gives empty bytes and so an empty map.
    eachElement(parts.value(relsName), [&](QXmlStreamReader& xml) {
        if (xml.name() != QLatin1String("Relationship")) return;
        const QString target = xml.attributes().value(QLatin1String("Target")).toString();
        // Targets are relative to the part's folder: "xl/worksheets" with
        // "../pivotTables/pivotTable1.xml" cleans to "xl/pivotTables/pivotTable1.xml".
        const QString resolved = QDir::cleanPath(folder.isEmpty() ? target : folder + QLatin1Char('/') + target);
        out.insert(xml.attributes().value(QLatin1String("Id")).toString(), resolved);
    });
    return out;
}

QMap<QString, QString> attributesOf(const QXmlStreamReader& xml)
{
    QMap<QString, QString> out;
    for (const QXmlStreamAttribute& a : xml.attributes())
        out.insert(a.qualifiedName().toString(), a.value().toString());
    return out;
}

QPair<int, int> cellPosition(const QString& ref)
{
    int col = 0, i = 0;
    // Letters count in base 26 with no zero: "AB12" gives column 1*26+2 = 28 and row 12, returned
    // zero-based as {11, 27}.
    for (; i < ref.size() && ref[i].isLetter(); ++i) col = col * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
    return {ref.mid(i).toInt() - 1, col - 1};
}

// Number format codes by cell style index.
QList<QString> styleFormats(const QByteArray& styles)
{
    // Only formats listed under numFmt land here; a built-in id gives an empty code. They must
    // come before cellXfs, as they do in styles.xml.
    QMap<QString, QString> codes;
    QList<QString> byStyle;
    bool inCellXfs = false;
    QXmlStreamReader xml(styles);
    while (!xml.atEnd()) {
        const auto t = xml.readNext();
        if (t == QXmlStreamReader::StartElement) {
            if (xml.name() == QLatin1String("numFmt"))
                codes.insert(xml.attributes().value(QLatin1String("numFmtId")).toString(),
                             xml.attributes().value(QLatin1String("formatCode")).toString());
            else if (xml.name() == QLatin1String("cellXfs"))
                inCellXfs = true;
            else if (inCellXfs && xml.name() == QLatin1String("xf"))
                byStyle << codes.value(xml.attributes().value(QLatin1String("numFmtId")).toString());
        } else if (t == QXmlStreamReader::EndElement && xml.name() == QLatin1String("cellXfs")) {
            inCellXfs = false;
        }
    }
    return byStyle;
}

QStringList sharedStrings(const QByteArray& bytes)
{
    QStringList out;
    QXmlStreamReader xml(bytes);
    QString current;
    bool inItem = false;
    while (!xml.atEnd()) {
        const auto t = xml.readNext();
        // One string per si, so a cell's shared string index is a list index; the text of every t
        // inside it, rich text runs included, is joined before decoding.
        if (t == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si")) {
            inItem = true;
            current.clear();
        } else if (t == QXmlStreamReader::StartElement && inItem && xml.name() == QLatin1String("t")) {
            current += xml.readElementText();
        } else if (t == QXmlStreamReader::EndElement && xml.name() == QLatin1String("si")) {
            out << decode(current);
            inItem = false;
        }
    }
    return out;
}

ReadSheet readSheet(const QByteArray& bytes, const QList<QString>& formats, const QStringList& strings)
{
    ReadSheet sheet;
    QXmlStreamReader xml(bytes);
    // A row or cell without a reference stands right after the one before it, as a spreadsheet
    // program reads it.
    QPair<int, int> pos;
    // Starts at -1 so a first row without r counts as row 0.
    int row = -1;
    ReadCell cell;
    bool inCell = false;
    while (!xml.atEnd()) {
        const auto t = xml.readNext();
        if (t == QXmlStreamReader::StartElement) {
            if (xml.name() == QLatin1String("row")) {
                const QStringView r = xml.attributes().value(QLatin1String("r"));
                // r is one-based: r="3" gives row 2.
                row = r.isEmpty() ? row + 1 : r.toInt() - 1;
                pos = {row, -1};
            } else if (xml.name() == QLatin1String("c")) {
                inCell = true;
                const QStringView r = xml.attributes().value(QLatin1String("r"));
                // pos.second is reset to -1 for each row, so a row's first cell without r lands in
                // column 0.
                pos = r.isEmpty() ? QPair<int, int>(row, pos.second + 1) : cellPosition(r.toString());
                const QString type = xml.attributes().value(QLatin1String("t")).toString();
                cell = ReadCell();
                // No type or "n" gives "n", "b" and "e" stay, every other type, "str" and
                // "inlineStr" among them, reads as "str"; "s" is set next so the index is looked
                // up when the cell ends.
                cell.type = type.isEmpty() || type == QLatin1String("n") ? QStringLiteral("n")
                            : type == QLatin1String("b")                 ? QStringLiteral("b")
                            : type == QLatin1String("e")                 ? QStringLiteral("e")
                                                                         : QStringLiteral("str");
                // A missing s reads as style 0; an index beyond the list gives an empty format.
                const int style = xml.attributes().value(QLatin1String("s")).toInt();
                cell.format = style < formats.size() ? formats[style] : QString();
                if (type == QLatin1String("s")) cell.type = QStringLiteral("s");
            } else if (inCell && (xml.name() == QLatin1String("v") || xml.name() == QLatin1String("t"))) {
                // v holds the value and t the text of an inline string; both are collected.
                cell.value += xml.readElementText();
            }
        } else if (t == QXmlStreamReader::EndElement && xml.name() == QLatin1String("c")) {
            if (cell.type == QLatin1String("s")) {
                cell.type = QStringLiteral("str");
                // A shared string index out of range gives an empty text.
                cell.value = strings.value(cell.value.toInt());
            } else if (cell.type == QLatin1String("str")) {
                // Shared strings were decoded in sharedStrings, so only other texts are decoded
                // here, and nothing twice.
                cell.value = decode(cell.value);
            }
            // A position given twice keeps the later cell.
            sheet.cells.insert(pos, cell);
            // One past the highest row that holds a cell: trailing empty rows do not count, gaps
            // inside do.
            sheet.rowCount = std::max(sheet.rowCount, pos.first + 1);
            inCell = false;
        }
    }
    return sheet;
}

ReadPivot readPivot(const QMap<QString, QByteArray>& parts, const QString& tablePart)
{
    ReadPivot pivot;
    pivot.tablePart = tablePart;
    eachElement(parts.value(tablePart), [&](QXmlStreamReader& xml) {
        if (xml.name() == QLatin1String("pivotTableDefinition")) {
            pivot.name = xml.attributes().value(QLatin1String("name")).toString();
            pivot.cacheId = xml.attributes().value(QLatin1String("cacheId")).toString();
        } else if (xml.name() == QLatin1String("location")) {
            pivot.location = xml.attributes().value(QLatin1String("ref")).toString();
        } else if (xml.name() == QLatin1String("pivotField")) {
            ++pivot.pivotFieldCount;
        }
    });
    // The table's relationship rId1 is taken as its cache definition.
    const QString definitionPart = relationshipsOf(parts, tablePart).value(QStringLiteral("rId1"));
    QString recordsId;
    eachElement(parts.value(definitionPart), [&](QXmlStreamReader& xml) {
        if (xml.name() == QLatin1String("pivotCacheDefinition")) {
            pivot.cacheAttributes = attributesOf(xml);
            // The records part is found through this id in the definition's own relationships.
            recordsId = pivot.cacheAttributes.value(QStringLiteral("r:id"));
        } else if (xml.name() == QLatin1String("cacheSource")) {
            pivot.cacheSourceType = xml.attributes().value(QLatin1String("type")).toString();
        } else if (xml.name() == QLatin1String("cacheField")) {
            pivot.fields.append(
                ReadCacheField{decode(xml.attributes().value(QLatin1String("name")).toString()), {}, {}});
        } else if (xml.name() == QLatin1String("sharedItems")) {
            pivot.fields.last().sharedItemsAttributes = attributesOf(xml);
        } else if (!pivot.fields.isEmpty() && QStringList{"s", "n", "b", "d", "m"}.contains(xml.name().toString())) {
            pivot.fields.last().items.append(
                ReadCacheItem{xml.name().toString(), decode(xml.attributes().value(QLatin1String("v")).toString())});
        }
    });
    const QString recordsPart = relationshipsOf(parts, definitionPart).value(recordsId);
    eachElement(parts.value(recordsPart), [&](QXmlStreamReader& xml) {
        if (xml.name() == QLatin1String("pivotCacheRecords"))
            pivot.recordsCount = xml.attributes().value(QLatin1String("count")).toString();
        else if (xml.name() == QLatin1String("r")) {
            // records and recordValues grow together, one entry per r element.
            pivot.records.append(QList<int>());
            pivot.recordValues.append(QList<ReadCacheItem>());
        } else if (xml.name() == QLatin1String("x")) {
            const int item = xml.attributes().value(QLatin1String("v")).toInt();
            // The field is the position within the record: the third value of a record with v="2"
            // becomes fields[2].items[2]; an index out of range gives an empty item.
            const qsizetype field = pivot.records.last().size();
            pivot.records.last().append(item);
            pivot.recordValues.last().append(pivot.fields.value(field).items.value(item));
        } else if (!pivot.records.isEmpty() && QStringList{"s", "n", "b", "d", "m"}.contains(xml.name().toString())) {
            // A value written in place has no index: -1 in records, the value itself in
            // recordValues.
            pivot.records.last().append(-1);
            pivot.recordValues.last().append(
                ReadCacheItem{xml.name().toString(), decode(xml.attributes().value(QLatin1String("v")).toString())});
        }
    });
    return pivot;
}

}  // namespace

// Opens and reads the whole package again on each call.
QByteArray ReadWorkbook::part(const QString& name) const { return packagePart(path, name); }

ReadWorkbook readWorkbook(const QString& path)
{
    ReadWorkbook book;
    book.path = path;
    const QMap<QString, QByteArray> parts = readParts(path, &book.error);
    if (!book.error.isEmpty()) return book;
    // QMap keys, so part names in sorted order.
    book.parts = parts.keys();
    eachElement(parts.value(QStringLiteral("[Content_Types].xml")), [&](QXmlStreamReader& xml) {
        // Only Override entries are kept; Default entries, chosen by extension, are not.
        if (xml.name() == QLatin1String("Override"))
            book.contentTypes.insert(xml.attributes().value(QLatin1String("PartName")).toString(),
                                     xml.attributes().value(QLatin1String("ContentType")).toString());
    });
    // The workbook part is the package's office document.
    QString mainPart = QStringLiteral("xl/workbook.xml");
    // Without an officeDocument relationship the default name stays.
    eachElement(parts.value(QStringLiteral("_rels/.rels")), [&](QXmlStreamReader& xml) {
        if (xml.name() == QLatin1String("Relationship") &&
            xml.attributes().value(QLatin1String("Type")).endsWith(QLatin1String("/officeDocument")))
            mainPart = xml.attributes().value(QLatin1String("Target")).toString();
    });
    if (!parts.contains(mainPart)) {
        book.error = QStringLiteral("no workbook part");
        return book;
    }
    const QMap<QString, QString> bookRels = relationshipsOf(parts, mainPart);
    QList<QString> formats;
    QStringList strings;
    // styles.xml and sharedStrings.xml are taken by fixed name beside the workbook part; when
    // missing their lists are empty.
    const QString folder = QFileInfo(mainPart).path();
    formats = styleFormats(parts.value(folder + QStringLiteral("/styles.xml")));
    strings = sharedStrings(parts.value(folder + QStringLiteral("/sharedStrings.xml")));
    eachElement(parts.value(mainPart), [&](QXmlStreamReader& xml) {
        if (xml.name() != QLatin1String("sheet")) return;
        // A sheet whose id has no relationship reads empty bytes and gives a sheet without cells.
        const QString sheetPart = bookRels.value(xml.attributes().value(QLatin1String("r:id")).toString());
        ReadSheet sheet = readSheet(parts.value(sheetPart), formats, strings);
        sheet.name = xml.attributes().value(QLatin1String("name")).toString();
        sheet.part = sheetPart;
        book.sheets.append(sheet);
    });
    if (!book.sheets.isEmpty()) {
        // Only the first sheet is searched; with more than one pivot table the last in id order
        // (as strings, "rId10" before "rId2") is kept.
        for (const QString& target : relationshipsOf(parts, book.sheets.first().part))
            if (target.contains(QLatin1String("pivotTables/"))) book.pivot = readPivot(parts, target);
    }
    return book;
}

QByteArray allPartBytes(const QString& path)
{
    QString error;
    QByteArray all;
    // Entries joined in name order; a package that cannot be read gives empty bytes.
    for (const QByteArray& bytes : readParts(path, &error)) all += bytes;
    return all;
}

QByteArray packagePart(const QString& path, const QString& name)
{
    QString error;
    // Empty when the part is missing or the package cannot be read.
    return readParts(path, &error).value(name);
}

// Empty when soffice is not on PATH.
QString sofficePath() { return QStandardPaths::findExecutable(QStringLiteral("soffice")); }

QString convertWithSoffice(const QString& workbook, const QString& outDir, const QString& filter, QString* log)
{
    // A profile of its own, so parallel runs and the user's settings stay apart.
    QTemporaryDir profile;
    QProcess p;
    // Merged channels give the log stdout and stderr in the order written.
    p.setProcessChannelMode(QProcess::MergedChannels);
    // UserInstallation takes a file URL; the profile folder is removed when the function returns.
    p.start(sofficePath(), {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                            QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                            filter, QStringLiteral("--outdir"), outDir, workbook});
    // Waits up to 240000 ms, four minutes.
    const bool finished = p.waitForFinished(240000);
    if (log) *log = QString::fromLocal8Bit(p.readAll());
    // The extension is the filter before any ':', so "pdf:writer_pdf_Export" and "Book.xlsx" give
    // outDir/Book.pdf; completeBaseName keeps inner dots ("a.b.xlsx" gives "a.b").
    const QString extension = filter.section(QLatin1Char(':'), 0, 0);
    const QString out = QDir(outDir).filePath(QFileInfo(workbook).completeBaseName() + QLatin1Char('.') + extension);
    // Empty on timeout, nonzero exit or missing output file, with the log filled in every case.
    if (!finished || p.exitCode() != 0 || !QFile::exists(out)) return QString();
    return out;
}

}  // namespace tvltest
