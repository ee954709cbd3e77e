// The language file the build puts beside the library: complete for every message the code
// looks up, English filled in, local texts left for translators.
#include "core/DesignerGlobalDeclarations.h"
#include "core/LanguageFile.h"
#include "core/UIMessage.h"
#include "core/UIMessageKeys.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <set>

using namespace tvl;

namespace {

class DefaultLanguageFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetDesignerGlobalDeclarations();
        G().gUseUILanguage = true;  // and no location: the default file beside the library
        Result<LanguageRows> read = ReadCurrentLanguageFile();
        ASSERT_TRUE(QFileInfo::exists(LanguageFilePath())) << LanguageFilePath().toStdString();
        ASSERT_TRUE(read.isOk()) << read.status().description().toStdString();
        rows = *read.value();
    }
    void TearDown() override { resetDesignerGlobalDeclarations(); }

    bool hasMessage(const QString& form, const QString& key, int index) const
    {
        for (const LanguageRow& r : rows)
            if (r.Type == "Message" && SameKey(r.Form, form) && SameKey(r.Procedure, key) &&
                (index < 0 || r.Index == QString::number(index)) && !r.Title_English.isEmpty())
                return true;
        return false;
    }
    std::vector<LanguageRow> rows;
};

TEST_F(DefaultLanguageFileTest, HoldsEveryRegisteredMessageKey)
{
    for (const UIMessageKey& k : kUIMessageKeys)
        EXPECT_TRUE(hasMessage(k.form, k.procedure, k.index)) << k.form << " " << k.procedure << " " << k.index;
}

// Keys written as literals in lookups anywhere in the sources are in the file too.
TEST_F(DefaultLanguageFileTest, HoldsEveryKeyTheSourcesLookUp)
{
    const QRegularExpression call(
        QStringLiteral(R"re((?:GetUIMessage|UIMessageTitle)\(\s*(?:QStringLiteral\(|QString\()?\s*"([^"]+)")re"));
    std::set<QString> keys;
    for (const char* folder : {"core", "control", "designer", "dialogs", "savedquery", "lib"}) {
        QDirIterator it(QStringLiteral(TVL_SOURCE_DIR "/") + folder, {"*.cpp", "*.h"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly)) continue;
            const QString text = QString::fromUtf8(f.readAll());
            for (auto m = call.globalMatch(text); m.hasNext();) keys.insert(m.next().captured(1));
        }
    }
    for (const char* leftOut : kKeysLeftOutOfDefaultFile) keys.erase(QString::fromLatin1(leftOut));
    for (const QString& key : keys) {
        bool found = false;
        for (const LanguageRow& r : rows) found = found || (r.Type == "Message" && SameKey(r.Procedure, key));
        EXPECT_TRUE(found) << key.toStdString();
    }
}

TEST_F(DefaultLanguageFileTest, EnglishOnlyAndTheFixedRows)
{
    for (const LanguageRow& r : rows) {
        EXPECT_TRUE(r.Caption_Local.isEmpty() && r.ToolTip_Local.isEmpty() && r.Title_Local.isEmpty() &&
                    r.P1_Local.isEmpty() && r.P2_Local.isEmpty() && r.P3_Local.isEmpty())
            << r.Form.toStdString() << " " << r.Control_Name.toStdString() << r.Procedure.toStdString();
        EXPECT_TRUE(r.Type == "Control" || r.Type == "Font" || r.Type == "Message" || r.Type == "Join")
            << r.Type.toStdString();
    }
    // The join grid keeps its English names, and the Execute button has both tool tips.
    Result<std::array<QString, 6>> names = JoinGridCaptions();
    ASSERT_TRUE(names.isOk());
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(names.value()[i], kJoinGridColumns[i]);
    EXPECT_EQ(ExecuteButtonToolTip(0).value_or(""), "Execute Query SQL");
    EXPECT_FALSE(ExecuteButtonToolTip(6).value_or("").isEmpty());
    // Status texts come back as the built-in English ones.
    for (const UIMessageKey& k : kUIMessageKeys)
        if (*k.english) {
            EXPECT_EQ(UIMessageTitle(k.procedure, k.form, "?"), QString::fromUtf8(k.english)) << k.procedure;
        }
}

}  // namespace
