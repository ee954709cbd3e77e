/*
 * Reads and writes the language file through the recordset layer and works out where it lies.
 * LanguageFilePath takes the path from the designer globals or from the library folder, which
 * dladdr resolves once. ReadCurrentLanguageFile stamps that path with stat and hands back the
 * thread's cached rows while the stamp holds; otherwise it reads through ReadLanguageFile, which
 * first checks the column names by position. WriteLanguageFile builds a recordset with the same
 * columns and saves it.
 */
#include "core/LanguageFile.h"

#include "core/DesignerGlobalDeclarations.h"
#include "platform/data/DataErrors.h"
#include "platform/data/Recordset.h"
#include "platform/data/RecordsetRows.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>
#include <sys/stat.h>

namespace tvl {

namespace {

const QString kSource = QStringLiteral("Language File");

// Null cells become the empty text, so an untranslated cell falls back to the English column.
QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

}  // namespace

std::array<QString, 20> LanguageRow::values() const
{
    return {Index,           Form,          Control_Name,  Form_Name,   UI_Item,      Caption_English,
            ToolTip_English, Caption_Local, ToolTip_Local, Procedure,   Message_Item, Title_English,
            P1_English,      P2_English,    P3_English,    Title_Local, P1_Local,     P2_Local,
            P3_Local,        Type};
}

LanguageRow LanguageRow::fromValues(const std::array<QString, 20>& v)
{
    // Positions follow kLanguageFileColumns and the member order, so fromValues(values()) gives
    // back the same row.
    return {v[0],  v[1],  v[2],  v[3],  v[4],  v[5],  v[6],  v[7],  v[8],  v[9],
            v[10], v[11], v[12], v[13], v[14], v[15], v[16], v[17], v[18], v[19]};
}

bool SameKey(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

namespace {

QString findLibraryFolder()
{
    Dl_info info{};
    // dladdr on a function of this code names the file that holds it; a failed lookup, or an empty
    // or vanished name, falls back to the program's folder.
    if (dladdr(reinterpret_cast<const void*>(&LibraryFolder), &info) != 0 && info.dli_fname && *info.dli_fname) {
        const QFileInfo lib(QString::fromLocal8Bit(info.dli_fname));
        if (lib.exists()) return lib.absolutePath();
    }
    return QCoreApplication::applicationDirPath();
}

}  // namespace

QString LibraryFolder()
{
    // The library stays where it was loaded from; its folder is worked out once.
    static const QString folder = findLibraryFolder();
    return folder;
}

QString LanguageFilePath()
{
    const DesignerGlobalDeclarations& g = G();
    // While the UI language is off, the path is empty and the read returns no rows.
    if (!g.gUseUILanguage) return QString();
    if (!g.gLanguageDatFileLocation.isEmpty()) return g.gLanguageDatFileLocation;
    return QDir(LibraryFolder()).filePath(QString::fromLatin1(kLanguageFileName));
}

Result<std::vector<LanguageRow>> ReadLanguageFile(const QString& path)
{
    std::vector<LanguageRow> rows;
    // A missing file gives no rows, not an error.
    if (path.isEmpty() || !QFileInfo(path).isFile()) return rows;

    RecordsetPtr rs = Recordset::create();
    if (Status s = rs->OpenFile(path); s.failed()) return s;
    // More than 20 fields are allowed; the extra columns are never read.
    if (rs->FieldCount() < int(kLanguageFileColumns.size())) {
        (void)rs->Close();
        return errors::notInCollection(
            kSource, QStringLiteral("%1 is not a language file: it lacks the language columns").arg(path));
    }
    // Each position must carry its expected name, compared without regard to case, so reordered
    // columns are refused.
    for (int c = 0; c < int(kLanguageFileColumns.size()); ++c) {
        if (!SameKey(rs->FieldAt(c).name, QString::fromLatin1(kLanguageFileColumns[size_t(c)]))) {
            (void)rs->Close();
            return errors::notInCollection(kSource, QStringLiteral("%1 is not a language file: column %2 is not %3")
                                                        .arg(path)
                                                        .arg(c)
                                                        .arg(QString::fromLatin1(kLanguageFileColumns[size_t(c)])));
        }
    }
    // A move that fails ends the loop, and the rows read so far are returned.
    if (rs->RecordCount() != 0) {
        for (Status s = rs->MoveFirst(); s.isOk() && !rs->EOF(); s = rs->MoveNext()) {
            std::array<QString, 20> v;
            for (int c = 0; c < 20; ++c) v[size_t(c)] = text(rs->Value(c));
            rows.push_back(LanguageRow::fromValues(v));
        }
    }
    (void)rs->Close();
    return rows;
}

namespace {

// What tells one state of the file at a path from another: a file saved anew (the editor and
// WriteLanguageFile replace it whole) gets another inode, and a file written in place another
// size or time stamp.
struct FileStamp {
    QString path;
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{}, changed{};

    static FileStamp of(const QString& path)
    {
        FileStamp s;
        s.path = path;
        struct stat st {};
        // An empty path, a failed stat or a non-regular file leaves exists false and every field
        // zeroed, so repeated misses on one path compare equal.
        if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return s;
        s.exists = true;
        s.device = st.st_dev;
        s.inode = st.st_ino;
        s.size = st.st_size;
        s.modified = st.st_mtim;
        s.changed = st.st_ctim;
        return s;
    }
    bool operator==(const FileStamp& o) const
    {
        return path == o.path && exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
               changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

// The last rows read, per thread (each thread has its own designer state and path).
struct LanguageCache {
    FileStamp stamp;
    LanguageRows rows;
};
thread_local LanguageCache tCache;

}  // namespace

Result<LanguageRows> ReadCurrentLanguageFile()
{
    FileStamp stamp = FileStamp::of(LanguageFilePath());
    // After a failed read the cache is emptied, so the next call reads again.
    if (tCache.rows && tCache.stamp == stamp) return tCache.rows;
    // With no file, an empty list is cached under the missing-file stamp.
    Result<std::vector<LanguageRow>> read =
        stamp.exists ? ReadLanguageFile(stamp.path) : Result<std::vector<LanguageRow>>(std::vector<LanguageRow>());
    if (!read) {
        tCache = {};
        return read.status();
    }
    // The stamp is taken before the read, so a file changed during the read stamps differently
    // next time and is read again.
    tCache = {std::move(stamp), std::make_shared<const std::vector<LanguageRow>>(std::move(read.value()))};
    return tCache.rows;
}

Status WriteLanguageFile(const QString& path, const std::vector<LanguageRow>& rows)
{
    RecordsetPtr rs = Recordset::create();
    for (const char* name : kLanguageFileColumns)
        if (Status s = rs->AppendField(QString::fromLatin1(name), adVarChar, 0); s.failed()) return s;
    if (Status s = rs->Open(); s.failed()) return s;
    for (const LanguageRow& row : rows) {
        const std::array<QString, 20> v = row.values();
        std::vector<std::pair<int, QVariant>> values;
        // Empty local columns are stored as Null, as the editor leaves untranslated cells.
        for (int c = 0; c < 20; ++c)
            values.emplace_back(c, v[size_t(c)].isEmpty() ? QVariant() : QVariant(v[size_t(c)]));
        // A failing row stops the write before anything is saved.
        if (Status s = rows::addRow(*rs, values); s.failed()) return s;
    }
    // Close runs whatever Save returned; the caller gets Save's status.
    Status saved = rs->Save(path);
    (void)rs->Close();
    return saved;
}

}  // namespace tvl
