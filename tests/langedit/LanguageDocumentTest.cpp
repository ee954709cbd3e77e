// The editor's file handling without a window: the two views select and order the rows of the
// default language file, a save writes every row and column back unchanged but for the edits,
// and failures change nothing.
#include "LanguageFileCopy.h"

#include "langedit/LanguageDocument.h"
#include "langedit/LanguageViews.h"

#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <set>

using namespace tvl;
using namespace tvl::langedit;

namespace {

class LanguageDocumentTest : public tvltest::LanguageFileCopy {};

QString text(const RecordsetPtr& rs, int column) { return rs->Value(column).toString(); }

// The rows the recordset shows, as "type|key1|key2" in their order.
QStringList shownRows(const RecordsetPtr& rs, int key2)
{
    QStringList rows;
    for (Status s = rs->MoveFirst(); s.isOk() && !rs->EOF(); s = rs->MoveNext())
        rows << text(rs, 19) + QLatin1Char('|') + text(rs, 3) + QLatin1Char('|') + text(rs, key2);
    return rows;
}

struct ViewCase {
    int view;
    std::set<QString> types;
    int secondKey;  // column of the second sort key
};

}  // namespace

TEST_F(LanguageDocumentTest, EachViewShowsItsRowKindsSortedByWindowAndItem)
{
    LanguageDocument doc;
    ASSERT_TRUE(doc.Open(path).isOk());
    const long all = doc.rsUILanguage->RecordCount();
    long seen = 0;
    for (const ViewCase& c :
         {ViewCase{kUITextView, {"Control", "Join"}, 4}, ViewCase{kMessagesView, {"Message"}, 10}}) {
        SCOPED_TRACE(c.view);
        ASSERT_TRUE(ApplyRowSelection(*doc.rsUILanguage, *LanguageViewFor(c.view)).isOk());
        const QStringList rows = shownRows(doc.rsUILanguage, c.secondKey);
        ASSERT_FALSE(rows.isEmpty());
        for (const QString& r : rows) EXPECT_TRUE(c.types.count(r.section('|', 0, 0))) << r.toStdString();
        QStringList keys;
        for (const QString& r : rows) keys << r.section('|', 1).toLower();
        QStringList sorted = keys;
        std::stable_sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
            const QString fa = a.section('|', 0, 0), fb = b.section('|', 0, 0);
            return fa != fb ? fa < fb : a.section('|', 1) < b.section('|', 1);
        });
        EXPECT_EQ(keys, sorted);
        seen += long(rows.size());
    }
    // The font rows belong to neither view.
    EXPECT_LT(seen, all);
    EXPECT_EQ(LanguageViewFor(2), nullptr);
    EXPECT_EQ(LanguageViewFor(-1), nullptr);
}

TEST_F(LanguageDocumentTest, SaveWritesEveryRowAndColumnAndOnlyTheEdit)
{
    LanguageDocument doc;
    ASSERT_TRUE(doc.Open(path).isOk());
    ASSERT_TRUE(doc.Save().isOk());
    EXPECT_EQ(tvltest::readBytes(path), pristine) << "a save without edits keeps the file byte for byte";

    // An edit under the Messages view, saved while that view filters and sorts the rows.
    ASSERT_TRUE(ApplyRowSelection(*doc.rsUILanguage, *LanguageViewFor(kMessagesView)).isOk());
    ASSERT_TRUE(doc.rsUILanguage->Find(QStringLiteral("Procedure='OpenQuery'")).isOk());
    ASSERT_FALSE(doc.rsUILanguage->EOF());
    ASSERT_TRUE(doc.rsUILanguage->SetValue(16, QStringLiteral("Öffnen: «%1»")).isOk());
    ASSERT_TRUE(doc.rsUILanguage->Update().isOk());
    doc.MarkEdited();
    ASSERT_TRUE(doc.Save().isOk());
    EXPECT_TRUE(doc.mSaved);

    // The expected file: the default file with that one value set, written by the data layer.
    RecordsetPtr expected = Recordset::create();
    ASSERT_TRUE(expected->OpenFile(copyOfDefault("expected.dat"), adOpenDynamic, adLockOptimistic).isOk());
    ASSERT_TRUE(expected->Find(QStringLiteral("Procedure='OpenQuery'")).isOk());
    ASSERT_TRUE(expected->SetValue(16, QStringLiteral("Öffnen: «%1»")).isOk());
    ASSERT_TRUE(expected->Update().isOk());
    const QString expectedPath = dir.filePath("expected-saved.dat");
    ASSERT_TRUE(expected->Save(expectedPath).isOk());
    EXPECT_EQ(tvltest::readBytes(path), tvltest::readBytes(expectedPath));
}

TEST_F(LanguageDocumentTest, AFileThatCannotBeOpenedChangesNothing)
{
    LanguageDocument doc;
    ASSERT_TRUE(doc.Open(path).isOk());
    doc.MarkEdited();
    const RecordsetPtr before = doc.rsUILanguage;
    const QString text = dir.filePath("text.dat");
    ASSERT_TRUE(tvltest::writeBytes(text, "Index\tForm\r\n1\tfrmDesigner\r\n"));
    for (const QString& bad : {text, dir.filePath("missing.dat"), dir.path()}) {
        SCOPED_TRACE(bad.toStdString());
        const Status s = doc.Open(bad);
        EXPECT_TRUE(s.failed());
        EXPECT_FALSE(s.description().isEmpty());
        EXPECT_EQ(doc.rsUILanguage, before);
        EXPECT_TRUE(doc.IsOpen());
        EXPECT_EQ(doc.mDatFile, path);
        EXPECT_FALSE(doc.mSaved);
    }
}

TEST_F(LanguageDocumentTest, AFailedSaveKeepsTheEditsAndTheUnsavedMark)
{
    LanguageDocument doc;
    ASSERT_TRUE(doc.Open(path).isOk());
    ASSERT_TRUE(doc.rsUILanguage->SetValue(7, QStringLiteral("Neu")).isOk());
    ASSERT_TRUE(doc.rsUILanguage->Update().isOk());
    doc.MarkEdited();
    // The path became a folder: the temporary file cannot be renamed onto it.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkdir(path));
    EXPECT_TRUE(doc.Save().failed());
    EXPECT_FALSE(doc.mSaved);
    EXPECT_EQ(doc.rsUILanguage->Value(7).toString(), QStringLiteral("Neu"));
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList()) << "no temporary file is left behind";
}
