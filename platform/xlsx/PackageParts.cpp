/*
 * Completes a workbook package already on disk through libzip: changes are staged and written
 * together at commit(), and an early return leaves the Package destructor to discard them all.
 * CompletePackage can replace the first sheet with an already deflated part file and, through
 * addPivot, splice a pivot cache and table into the workbook. For that the workbook, its
 * relationships and the content types are read and edited as text in memory before any part is
 * staged. Text parts stay in Package until commit, while file parts are read through a libzip
 * source callback.
 */
#include "platform/xlsx/PackageParts.h"

#include "platform/runtime/Errors.h"
#include "platform/xlsx/XmlText.h"

#include <QFile>
#include <QRegularExpression>
#include <deque>
#include <functional>
#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace tvl::xlsx {

namespace {

// The part names are fixed, so a pivot is written as cache and table number 1 on sheet1.
constexpr const char* kContentTypes = "[Content_Types].xml";
constexpr const char* kWorkbook = "xl/workbook.xml";
constexpr const char* kWorkbookRels = "xl/_rels/workbook.xml.rels";
constexpr const char* kSheet = "xl/worksheets/sheet1.xml";
constexpr const char* kSheetRels = "xl/worksheets/_rels/sheet1.xml.rels";
constexpr const char* kCacheDefinition = "xl/pivotCache/pivotCacheDefinition1.xml";
constexpr const char* kCacheDefinitionRels = "xl/pivotCache/_rels/pivotCacheDefinition1.xml.rels";
constexpr const char* kCacheRecords = "xl/pivotCache/pivotCacheRecords1.xml";
constexpr const char* kPivotTable = "xl/pivotTables/pivotTable1.xml";
constexpr const char* kPivotTableRels = "xl/pivotTables/_rels/pivotTable1.xml.rels";

// Type suffixes are appended to these: kRelTypeBase + "pivotTable" names the relationship type,
// and kContentTypeBase + "pivotTable" + "+xml" the content type.
constexpr const char* kRelTypeBase = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
constexpr const char* kContentTypeBase = "application/vnd.openxmlformats-officedocument.spreadsheetml.";

Status packageError(const QString& path, const QString& why)
{
    return errors::pathFileAccess(QStringLiteral("Export"),
                                  QStringLiteral("The workbook %1 could not be completed: %2").arg(path, why));
}

// For example, relationship("rId2", "pivotTable", "../pivotTables/pivotTable1.xml") gives one
// Relationship element with Id rId2, the base plus pivotTable as its Type and that Target; the
// values are written as given.
std::string relationship(const std::string& id, const char* type, const char* target)
{
    return "<Relationship Id=\"" + id + "\" Type=\"" + kRelTypeBase + type + "\" Target=\"" + target + "\"/>";
}

std::string relationships(const std::string& body)
{
    return std::string(kXmlDeclaration) +
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" + body +
           "</Relationships>";
}

// The part name gets a leading slash, since an Override's PartName is absolute:
// /xl/pivotTables/pivotTable1.xml.
std::string contentTypeOverride(const char* part, const char* type)
{
    return std::string("<Override PartName=\"/") + part + "\" ContentType=\"" + kContentTypeBase + type + "+xml\"/>";
}

// Inserts text before the first of the closing markers found; false when none is.
bool insertBefore(std::string& xml, std::initializer_list<const char*> markers, const std::string& text)
{
    // Markers are tried in list order, not by where they stand in the text: the first one in the
    // list that occurs anywhere wins, and the text goes before its first occurrence.
    for (const char* marker : markers) {
        const size_t at = xml.find(marker);
        if (at != std::string::npos) {
            xml.insert(at, text);
            return true;
        }
    }
    return false;
}

// A relationship id not yet used in a relationships part.
std::string unusedRelId(const std::string& rels)
{
    static const QRegularExpression ids(QStringLiteral("Id=\"rId(\\d+)\""));
    int highest = 0;
    auto it = ids.globalMatch(QString::fromStdString(rels));
    while (it.hasNext()) highest = std::max(highest, it.next().captured(1).toInt());
    // The number above the highest: rId1 and rId3 give rId4, and a part with no rIdN ids gives
    // rId1; ids of another form are not counted.
    return "rId" + std::to_string(highest + 1);
}

// A raw deflate stream in a file, given to the package as an entry's compressed data: its stat
// names the method, both lengths and the CRC-32, so the package copies the bytes without
// inflating, checking or deflating them again.
struct CompressedPart {
    // Owned by this struct from its construction; FREE closes it.
    std::FILE* file;
    zip_uint64_t size;
    zip_uint64_t compressedSize;
    zip_uint32_t crc;
    // The last failure, which ZIP_SOURCE_ERROR hands back to libzip.
    zip_error_t error{};

    static zip_int64_t callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        auto* part = static_cast<CompressedPart*>(state);
        switch (command) {
        case ZIP_SOURCE_OPEN:
            // Each open rewinds to the file's start, so a source that is opened again reads the
            // whole part anew.
            if (std::fseek(part->file, 0, SEEK_SET) == 0) return 0;
            zip_error_set(&part->error, ZIP_ER_SEEK, errno);
            return -1;
        case ZIP_SOURCE_READ: {
            const size_t got = std::fread(data, 1, size_t(length), part->file);
            // A short read without a stream error is the end of the file: returning fewer bytes,
            // and at last 0, ends the data.
            if (got < length && std::ferror(part->file)) {
                zip_error_set(&part->error, ZIP_ER_READ, errno);
                return -1;
            }
            return zip_int64_t(got);
        }
        case ZIP_SOURCE_CLOSE: return 0;
        case ZIP_SOURCE_STAT: {
            auto* st = static_cast<zip_stat_t*>(data);
            zip_stat_init(st);
            st->size = part->size;
            st->comp_size = part->compressedSize;
            st->comp_method = ZIP_CM_DEFLATE;
            st->crc = part->crc;
            // Only the flagged fields count; the uncompressed length and CRC-32 come from the
            // PartFile, not from reading the bytes.
            st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC;
            return sizeof(*st);
        }
        case ZIP_SOURCE_ERROR: return zip_error_to_data(&part->error, data, length);
        // FREE is the last command a source gets, and the struct deletes itself, so nothing may
        // use part after it.
        case ZIP_SOURCE_FREE:
            std::fclose(part->file);
            zip_error_fini(&part->error);
            delete part;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default: zip_error_set(&part->error, ZIP_ER_OPNOTSUPP, 0); return -1;
        }
    }
};

// za_ stays set from a successful open until commit() succeeds, and while it is set the destructor
// discards every staged change.
class Package {
public:
    explicit Package(const QString& path) : path_(path)
    {
        int code = 0;
        // Flags 0 open an existing archive only; a missing or unreadable file leaves za_ null and
        // keeps libzip's message for opened().
        za_ = zip_open(QFile::encodeName(path).constData(), 0, &code);
        if (!za_) {
            zip_error_t error;
            zip_error_init_with_code(&error, code);
            openError_ = QString::fromUtf8(zip_error_strerror(&error));
            zip_error_fini(&error);
        }
    }
    ~Package()
    {
        if (za_) zip_discard(za_);  // not committed: the file stays as it was
    }
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    // The other members use za_ unchecked, so callers test opened() first, as CompletePackage
    // does.
    Status opened() const { return za_ ? Status() : packageError(path_, openError_); }
    bool has(const char* name) const { return zip_name_locate(za_, name, 0) >= 0; }

    Result<std::string> read(const char* name) const
    {
        const zip_int64_t index = zip_name_locate(za_, name, 0);
        zip_stat_t st;
        // A part that is missing, or whose length libzip cannot tell, is reported as missing.
        if (index < 0 || zip_stat_index(za_, zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            return packageError(path_, QStringLiteral("it has no part %1").arg(QLatin1String(name)));
        std::string bytes(size_t(st.size), '\0');
        zip_file_t* f = zip_fopen_index(za_, zip_uint64_t(index), 0);
        const zip_int64_t got = f ? zip_fread(f, bytes.data(), st.size) : -1;
        if (f) zip_fclose(f);
        // A failed open (-1) and a short read both fail, so a part is returned whole or not at
        // all.
        if (got != zip_int64_t(st.size))
            return packageError(path_, QStringLiteral("its part %1 cannot be read").arg(QLatin1String(name)));
        return bytes;
    }

    // Adds or replaces a part; the text is kept until the package is written.
    Status put(const char* name, std::string text)
    {
        // A deque keeps earlier strings at their addresses as more are added. zip_source_buffer
        // with freep 0 reads the buffer in place at zip_close, so each text must live in texts_
        // until then.
        const std::string& kept = texts_.emplace_back(std::move(text));
        zip_source_t* src = zip_source_buffer(za_, kept.data(), kept.size(), 0);
        return add(name, src);
    }
    // The part is read at commit() through a descriptor of its own, from the file's start; its
    // name may be gone already. The file holds the part compressed (PartFile.h): the entry takes
    // those bytes as they are, with the length and CRC-32 of the text they hold.
    Status putFile(const char* name, const PartFile& part)
    {
        // The duplicate is closed by the source's FREE, which leaves the PartFile's own handle
        // open; a part with no handle fails here.
        const int fd = part.handle() ? ::dup(::fileno(part.handle())) : -1;
        std::FILE* copy = fd >= 0 ? ::fdopen(fd, "rb") : nullptr;
        if (!copy) {
            if (fd >= 0) ::close(fd);
            return packageError(
                path_, QStringLiteral("its part %1 cannot be read from %2").arg(QLatin1String(name), part.path()));
        }
        auto* compressed = new CompressedPart{copy, part.size(), part.compressedSize(), part.crc()};
        zip_source_t* src = zip_source_function(za_, &CompressedPart::callback, compressed);
        // Without a source nothing else frees the file and the struct, so they are released here;
        // add() then reports libzip's error for the null source.
        if (!src) {
            std::fclose(copy);
            delete compressed;
        }
        return add(name, src, false);
    }
    Status commit()
    {
        // zip_close writes every staged change; on failure za_ stays set and the destructor
        // discards them.
        if (zip_close(za_) != 0) {
            const QString why = QString::fromUtf8(zip_strerror(za_));
            return packageError(path_, why);
        }
        // On success libzip has freed the archive, and clearing za_ keeps the destructor from
        // discarding it again.
        za_ = nullptr;
        return {};
    }

private:
    // recompress: the source gives the part's text, which the package deflates.
    Status add(const char* name, zip_source_t* src, bool compress = true)
    {
        // A part is replaced by deleting it and adding it anew: libzip keeps the old entry's
        // compression for a part replaced in place, whatever level is set for it.
        if (const zip_int64_t old = zip_name_locate(za_, name, 0);
            src && old >= 0 && zip_delete(za_, zip_uint64_t(old)) != 0) {
            // The source never reached the archive, so it is freed here; for a CompressedPart this
            // runs its FREE.
            zip_source_free(src);
            return packageError(path_, QString::fromUtf8(zip_strerror(za_)));
        }
        // A null source skips zip_file_add and fails with libzip's last error.
        const zip_int64_t index = src ? zip_file_add(za_, name, src, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            const QString why = QString::fromUtf8(zip_strerror(za_));
            // A source whose add failed still belongs to the caller.
            if (src) zip_source_free(src);
            return packageError(path_, why);
        }
        if (compress && zip_set_file_compression(za_, zip_uint64_t(index), ZIP_CM_DEFLATE, 1) != 0)
            return packageError(path_, QString::fromUtf8(zip_strerror(za_)));
        return {};
    }

    QString path_;
    QString openError_;
    zip_t* za_ = nullptr;
    std::deque<std::string> texts_;
};

// Every text edit is made in memory first, and parts are staged only after all the markers were
// found. A failure before that leaves the package unchanged; a failure while staging is discarded
// with the package.
Status addPivot(Package& package, const QString& packagePath, const PivotParts& parts)
{
    Result<std::string> types = package.read(kContentTypes);
    Result<std::string> workbook = package.read(kWorkbook);
    Result<std::string> workbookRels = package.read(kWorkbookRels);
    for (const Status& s : {types.status(), workbook.status(), workbookRels.status()})
        if (s.failed()) return s;

    // The workbook lists the cache by its id and a relationship to its definition.
    const std::string cacheRelId = unusedRelId(*workbookRels);
    std::string rels = workbookRels.value();
    std::string book = workbook.value();
    std::string contentTypes = types.value();
    // && stops at the first edit whose marker is missing, and the strings are local copies, so
    // nothing has been staged when this fails.
    const bool placed =
        insertBefore(rels, {"</Relationships>"},
                     relationship(cacheRelId, "pivotCacheDefinition", "pivotCache/pivotCacheDefinition1.xml")) &&
        // pivotCaches follows calcPr and precedes the workbook's closing elements.
        insertBefore(book,
                     {"<smartTagPr", "<smartTagTypes", "<webPublishing", "<fileRecoveryPr", "<webPublishObjects",
                      "<extLst", "</workbook>"},
                     "<pivotCaches><pivotCache cacheId=\"" + std::to_string(parts.cacheId) + "\" r:id=\"" + cacheRelId +
                         "\"/></pivotCaches>") &&
        insertBefore(contentTypes, {"</Types>"},
                     contentTypeOverride(kCacheDefinition, "pivotCacheDefinition") +
                         contentTypeOverride(kCacheRecords, "pivotCacheRecords") +
                         contentTypeOverride(kPivotTable, "pivotTable"));
    if (!placed) return packageError(packagePath, QStringLiteral("its workbook parts are not as expected"));

    // The sheet holds the table: its first relationship, or one more.
    std::string sheetRels;
    // An existing sheet relationships part gets the next free id; without one, a new part is made
    // whose only relationship is rId1.
    if (package.has(kSheetRels)) {
        Result<std::string> existing = package.read(kSheetRels);
        if (!existing) return existing.status();
        sheetRels = existing.value();
        if (!insertBefore(sheetRels, {"</Relationships>"},
                          relationship(unusedRelId(sheetRels), "pivotTable", "../pivotTables/pivotTable1.xml")))
            return packageError(packagePath, QStringLiteral("its sheet relationships are not as expected"));
    } else {
        sheetRels = relationships(relationship("rId1", "pivotTable", "../pivotTables/pivotTable1.xml"));
    }

    // Each step runs at most once, so the edited strings can be moved into put().
    const std::function<Status()> steps[] = {
        [&] { return package.put(kContentTypes, std::move(contentTypes)); },
        [&] { return package.put(kWorkbook, std::move(book)); },
        [&] { return package.put(kWorkbookRels, std::move(rels)); },
        [&] { return package.put(kSheetRels, std::move(sheetRels)); },
        [&] { return package.putFile(kCacheDefinition, *parts.definition); },
        [&] {
            return package.put(kCacheDefinitionRels, relationships(relationship(kRecordsRelId, "pivotCacheRecords",
                                                                                "pivotCacheRecords1.xml")));
        },
        [&] { return package.putFile(kCacheRecords, *parts.records); },
        [&] { return package.put(kPivotTable, parts.pivotTable); },
        [&] {
            return package.put(kPivotTableRels, relationships(relationship("rId1", "pivotCacheDefinition",
                                                                           "../pivotCache/pivotCacheDefinition1.xml")));
        },
    };
    // The first failing step ends the run, and the parts staged before it are dropped when the
    // package is discarded.
    for (const auto& step : steps)
        if (Status s = step(); s.failed()) return s;
    return {};
}

}  // namespace

Status CompletePackage(const QString& packagePath, const PackageParts& parts)
{
    Package package(packagePath);
    if (Status s = package.opened(); s.failed()) return s;
    // The first sheet must exist even when no sheet part is given.
    if (!package.has(kSheet)) return packageError(packagePath, QStringLiteral("it has no first sheet"));
    if (parts.sheet)
        if (Status s = package.putFile(kSheet, *parts.sheet); s.failed()) return s;
    if (parts.pivot)
        if (Status s = addPivot(package, packagePath, *parts.pivot); s.failed()) return s;
    // Nothing reaches the file before this; on any earlier return the package is discarded.
    return package.commit();
}

}  // namespace tvl::xlsx
