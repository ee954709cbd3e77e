/*
 * Checks that language rows written with WriteLanguageFile come back from ReadLanguageFile, and
 * that the lookups built on them prefer local text over English. The lookups are GetUIMessage,
 * UIMessageTitle, GetJoinGridCaption, JoinGridCaptions and ExecuteButtonToolTip. Each test points
 * the per-thread shared state at a file in a temporary folder and turns the UI language on; the
 * fixture resets that state before and after. Lookups read the file only while gUseUILanguage is
 * on. They fall back to empty answers or English when the file is missing, and fail when it cannot
 * be read. A file swapped, rewritten or removed between lookups shows at the next lookup.
 */
#include "core/DesignerGlobalDeclarations.h"
#include "core/LanguageFile.h"
#include "core/UIMessage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace tvl;

namespace {

// Builds a Message row keyed by form, procedure as the key, and index. The English and local lists
// are padded to four entries each, so a short list leaves the later parameters empty.
LanguageRow message(const QString& form, const QString& key, const QString& index, QStringList english,
                    QStringList local = {})
{
    while (english.size() < 4) english << QString();
    while (local.size() < 4) local << QString();
    LanguageRow r;
    r.Type = "Message";
    r.Form = form;
    r.Procedure = key;
    r.Index = index;
    r.Title_English = english[0], r.P1_English = english[1], r.P2_English = english[2], r.P3_English = english[3];
    r.Title_Local = local[0], r.P1_Local = local[1], r.P2_Local = local[2], r.P3_Local = local[3];
    return r;
}

// Builds a Join row for the join-grid column named by its English caption, with the local caption
// that may replace it.
LanguageRow join(const QString& english, const QString& local)
{
    LanguageRow r;
    r.Type = "Join";
    r.Control_Name = "JoinGridField";
    r.Caption_English = english;
    r.Caption_Local = local;
    return r;
}

// Builds a Control row for the run-query button on the designer form; the index picks which
// tooltip the row supplies.
LanguageRow executeTip(const QString& index, const QString& english, const QString& local)
{
    LanguageRow r;
    r.Type = "Control";
    r.Form = "frmDesigner";
    r.Control_Name = "cmdRunQuery";
    r.UI_Item = "Execute_Query_Button";
    r.Index = index;
    r.ToolTip_English = english;
    r.ToolTip_Local = local;
    return r;
}

class LanguageFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetDesignerGlobalDeclarations();
        path = dir.filePath("TVLv3_UI.dat");
        G().gUseUILanguage = true;
        G().gLanguageDatFileLocation = path;
    }
    void TearDown() override { resetDesignerGlobalDeclarations(); }
    // Writes the rows to the fixture's file. Later writes within one test are what the next lookup
    // reads.
    void write(const std::vector<LanguageRow>& rows) { ASSERT_TRUE(WriteLanguageFile(path, rows).isOk()); }

    QTemporaryDir dir;
    QString path;
};

// Maps a missing key to "<absent>", so an absent item never equals an expected empty text.
QString item(const UIMessage& m, const char* key) { return m.Item(QString::fromLatin1(key)).valueOr("<absent>"); }

// Every column survives the round trip, including Form_Name and Message_Item, which are set only
// here. Rows come back in file order.
TEST_F(LanguageFileTest, RowsComeBackInOrderAtTheirPositions)
{
    LanguageRow r = message("frmDesigner", "OpenQuery", "2", {"T", "a", "b", "c"}, {"t", "", "", "z"});
    r.Form_Name = "Designer";
    r.Message_Item = "Open failed";
    write({r, join("Join", "Verbindung")});
    Result<std::vector<LanguageRow>> rows = ReadLanguageFile(path);
    ASSERT_TRUE(rows.isOk()) << rows.status().description().toStdString();
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ(rows->at(0).values(), r.values());
    EXPECT_EQ(rows->at(1).Caption_Local, "Verbindung");
}

// Title and each parameter are chosen separately: local when not empty, otherwise English. Index
// 0, for example, gets local "lokal-0" for P1 and English "p2-0" for P2, because its local P2 is
// empty. A found message always has the four keys Title, P1, P2 and P3, and one not found has
// none. The index may be an integer or text, and no index takes the key's first row. Rows of
// another form are not matched, and key and form compare without case.
TEST_F(LanguageFileTest, MessageLocalFirstEnglishSecondNothingWhenAbsent)
{
    write({message("frmDesigner", "Ready_Status", "", {"Ready ..", "", "", ""}, {"Prêt ..", "", "", ""}),
           message("frmDesigner", "QueryUnload", "0", {"Save", "p1-0", "p2-0", ""}, {"", "lokal-0", "", ""}),
           message("frmDesigner", "QueryUnload", "1", {"Save", "p1-1", "", ""}),
           message("frmCalcFields", "cmdOK_Click", "1", {"Calc", "agg", "", ""})});

    struct Case {
        const char* what;
        const char* key;
        QVariant index;
        const char* form;
        int count;
        const char* title;
        const char* p1;
        const char* p2;
    };
    const Case cases[] = {
        {"local title", "Ready_Status", QString(), "frmDesigner", 4, "Prêt ..", "", ""},
        {"index 0: local P1, English P2", "QueryUnload", 0, "frmDesigner", 4, "Save", "lokal-0", "p2-0"},
        {"index 1 as text", "QueryUnload", QString("1"), "frmDesigner", 4, "Save", "p1-1", ""},
        {"no index takes the first row", "QueryUnload", QVariant(), "frmDesigner", 4, "Save", "lokal-0", "p2-0"},
        {"absent index", "QueryUnload", 7, "frmDesigner", 0, "", "", ""},
        {"other window", "cmdOK_Click", 1, "frmDesigner", 0, "", "", ""},
        {"its own window", "cmdOK_Click", 1, "frmCalcFields", 4, "Calc", "agg", ""},
        {"absent key", "Nope", QVariant(), "frmDesigner", 0, "", "", ""},
        {"key and window compare without case", "ready_status", QVariant(), "FRMDESIGNER", 4, "Prêt ..", "", ""},
    };
    for (const Case& c : cases) {
        Result<UIMessage> m = GetUIMessage(c.key, c.index, c.form);
        ASSERT_TRUE(m.isOk()) << c.what;
        ASSERT_EQ(m->Count(), c.count) << c.what;
        if (c.count == 0) continue;
        EXPECT_EQ(m->KeyAt(1), "Title") << c.what;
        EXPECT_EQ(m->KeyAt(4), "P3") << c.what;
        EXPECT_EQ(item(*m, "Title"), QString::fromUtf8(c.title)) << c.what;
        EXPECT_EQ(item(*m, "P1"), c.p1) << c.what;
        EXPECT_EQ(item(*m, "P2"), c.p2) << c.what;
        EXPECT_EQ(item(*m, "P3"), "") << c.what;
    }
    // UIMessageTitle gives the local title when there is one, and the caller's default text when
    // the key is absent.
    EXPECT_EQ(UIMessageTitle("Ready_Status", "frmDesigner", "Ready .."), QString::fromUtf8("Prêt .."));
    EXPECT_EQ(UIMessageTitle("BuildingSQL_Status", "frmDesigner", "Building SQL .."), "Building SQL ..");
}

// With gUseUILanguage off, the file is ignored even though it exists. The path is empty, the
// message has no items, the caption is the English name and there is no tooltip.
TEST_F(LanguageFileTest, NothingComesFromTheFileUntilTheDesignerHasLoaded)
{
    write({message("frmDesigner", "Ready_Status", "", {"Ready"}), join("Join", "Verbindung")});
    G().gUseUILanguage = false;
    EXPECT_TRUE(LanguageFilePath().isEmpty());
    EXPECT_EQ(GetUIMessage("Ready_Status", QVariant(), "frmDesigner")->Count(), 0);
    EXPECT_EQ(GetJoinGridCaption("Join").value(), "Join");
    EXPECT_FALSE(ExecuteButtonToolTip(0).has_value());
}

// A missing file is not an error: the message comes back empty and the caption in English. A file
// that exists but cannot be read gives a failed status instead. The tooltip is absent in both
// cases.
TEST_F(LanguageFileTest, MissingFileGivesEmptyAnswersUnreadableFileAnError)
{
    // No file at the path.
    EXPECT_EQ(GetUIMessage("Ready_Status", QVariant(), "frmDesigner")->Count(), 0);
    EXPECT_EQ(GetJoinGridCaption("Compare").value(), "Compare");

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Index\tForm\nnot a recordset file");
    f.close();
    EXPECT_TRUE(GetUIMessage("Ready_Status", QVariant(), "frmDesigner").status().failed());
    EXPECT_TRUE(GetJoinGridCaption("Join").status().failed());
    EXPECT_FALSE(ExecuteButtonToolTip(0).has_value());
}

// A readable recordset file without the language columns is refused, with a description containing
// "not a language file".
TEST_F(LanguageFileTest, ARecordsetWithoutTheLanguageColumnsIsRefused)
{
    RecordsetPtr rs = Recordset::create();
    ASSERT_TRUE(rs->AppendField("Index", adVarChar, 10).isOk());
    ASSERT_TRUE(rs->Open().isOk());
    ASSERT_TRUE(rs->Save(path).isOk());
    Result<std::vector<LanguageRow>> rows = ReadLanguageFile(path);
    ASSERT_TRUE(rows.status().failed());
    EXPECT_TRUE(rows.status().description().contains("not a language file"));
}

// The six captions follow kJoinGridColumns order. A local caption replaces the English one only if
// it is not blank (spaces count as blank) and no other column's caption equals it ignoring case.
// In the chain, FieldTo and Compare both want "X", so both keep English. Then Join's "FieldTo"
// collides with FieldTo's kept English name, so Join keeps English too.
TEST_F(LanguageFileTest, JoinGridCaptionsStayDistinctAndNeverEmpty)
{
    struct Case {
        const char* what;
        std::vector<LanguageRow> rows;
        std::array<QString, 6> expected;
    };
    const Case cases[] = {
        {"translated",
         {join("TableFrom", "Von Tabelle"), join("Compare", "Vergleich")},
         {"Von Tabelle", "Join", "TableTo", "FieldFrom", "Vergleich", "FieldTo"}},
        {"empty local caption",
         {join("Join", ""), join("TableTo", "  ")},
         {"TableFrom", "Join", "TableTo", "FieldFrom", "Compare", "FieldTo"}},
        {"two columns with one local name",
         {join("TableFrom", "Tabelle"), join("TableTo", "tabelle")},
         {"TableFrom", "Join", "TableTo", "FieldFrom", "Compare", "FieldTo"}},
        {"a local name that is another column's English name",
         {join("Join", "TableFrom")},
         {"TableFrom", "Join", "TableTo", "FieldFrom", "Compare", "FieldTo"}},
        {"a chain of collisions",
         {join("Join", "FieldTo"), join("FieldTo", "X"), join("Compare", "X")},
         {"TableFrom", "Join", "TableTo", "FieldFrom", "Compare", "FieldTo"}},
    };
    // Each case rewrites the file. The whole-array answer and each per-column lookup must agree.
    for (const Case& c : cases) {
        write(c.rows);
        Result<std::array<QString, 6>> names = JoinGridCaptions();
        ASSERT_TRUE(names.isOk()) << c.what;
        EXPECT_EQ(names.value(), c.expected) << c.what;
        for (size_t i = 0; i < 6; ++i)
            EXPECT_EQ(GetJoinGridCaption(kJoinGridColumns[i]).value(), c.expected[i]) << c.what;
    }
}

// Index 0 has no local tip, so it gives English. Index 6 gives its local tip. Index 9 has both
// texts empty and gives an empty string rather than nothing. Index 1 has no row and gives no
// value.
TEST_F(LanguageFileTest, ExecuteButtonToolTipByIndex)
{
    write({executeTip("0", "Execute Query SQL", ""), executeTip("6", "Execute Scratch SQL", "Ausführen"),
           executeTip("9", "", "")});
    EXPECT_EQ(ExecuteButtonToolTip(0).value_or("<none>"), "Execute Query SQL");
    EXPECT_EQ(ExecuteButtonToolTip(6).value_or("<none>"), QString::fromUtf8("Ausführen"));
    EXPECT_EQ(ExecuteButtonToolTip(9).value_or("<none>"), "");
    EXPECT_FALSE(ExecuteButtonToolTip(1).has_value());
}

// Each change shows at the very next UIMessageTitle call: another location, the first one again, a
// rewrite, removal, the file copied back, or the language turned off. "Pronto .." has the same
// length as "Bereit ..", so the rewrite leaves the file's size unchanged.
TEST_F(LanguageFileTest, AChangedLanguageShowsAtTheNextLookup)
{
    auto title = [] { return UIMessageTitle("Ready_Status", "frmDesigner", "Ready .."); };
    write({message("frmDesigner", "Ready_Status", "", {"Ready .."}, {"Bereit .."})});
    EXPECT_EQ(title(), "Bereit ..");

    const QString other = dir.filePath("other.dat");
    ASSERT_TRUE(
        WriteLanguageFile(other, {message("frmDesigner", "Ready_Status", "", {"Ready .."}, {"Prêt .."})}).isOk());
    struct Step {
        const char* what;
        std::function<void()> change;
        QString expected;
    };
    const Step steps[] = {
        {"another file set", [&] { G().gLanguageDatFileLocation = other; }, QString::fromUtf8("Prêt ..")},
        {"the first file set again", [&] { G().gLanguageDatFileLocation = path; }, "Bereit .."},
        {"the file saved anew, same size",
         [&] { write({message("frmDesigner", "Ready_Status", "", {"Ready .."}, {"Pronto .."})}); }, "Pronto .."},
        {"the file removed", [&] { QFile::remove(path); }, "Ready .."},
        {"the file back", [&] { QFile::copy(other, path); }, QString::fromUtf8("Prêt ..")},
        {"the language not in use", [&] { G().gUseUILanguage = false; }, "Ready .."},
    };
    for (const Step& s : steps) {
        s.change();
        EXPECT_EQ(title(), s.expected) << s.what;
    }
}

// With no location set, the path is TVLv3_UI.dat inside LibraryFolder(), and that folder must
// exist.
TEST_F(LanguageFileTest, DefaultPathIsBesideTheLibrary)
{
    G().gLanguageDatFileLocation.clear();
    EXPECT_EQ(LanguageFilePath(), QDir(LibraryFolder()).filePath("TVLv3_UI.dat"));
    EXPECT_TRUE(QFileInfo(LibraryFolder()).isDir());
}

}  // namespace
