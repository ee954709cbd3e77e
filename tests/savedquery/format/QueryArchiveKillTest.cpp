// A save killed with SIGKILL at each of its steps leaves the previous archive whole and the
// query's folder as it was; a save that runs to its end replaces it. A conversion of the older
// loose-file layout killed before its archive stands leaves the loose files for the next open.
#include "savedquery/format/QueryArchive.h"
#include "savedquery/format/SavedQueryReader.h"
#include "tests/savedquery/format/LooseQueryWriter.h"
#include "TestSupport.h"

#include "platform/protect/Protect.h"
#include "platform/runtime/WorkFiles.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include <sys/utsname.h>

using namespace tvl;
using namespace tvl::savedquery;

namespace {

QStringList savedTables(const QString& archivePath)
{
    Result<archive::UnpackedFolderPtr> unpacked = UnpackQueryArchive(archivePath);
    if (!unpacked) return {QStringLiteral("unreadable: ") + unpacked.status().description()};
    Result<RecordsetPtr> values =
        OpenMemberRecordset(unpacked.value()->memberPath(QStringLiteral("SalesrsQueryValues.dat")));
    if (!values) return {QStringLiteral("unreadable: ") + values.status().description()};
    return ReadQueryValuesRecord(*values.value()).value().Tables;
}

TEST(QueryArchiveKill, KilledAtEveryStepKeepsThePreviousArchive)
{
    QTemporaryDir folder, tmp, keys;
    const QString stem = folder.path() + QStringLiteral("/Sales");
    const QString key = keys.path() + QStringLiteral("/protect.key");
    protect::SetKeyFileLocation(key);
    QuerySnapshot previous;
    previous.values.Tables = {QStringLiteral("Previous")};
    ASSERT_TRUE(WriteQueryArchive(previous, stem).isOk());
    protect::SetKeyFileLocation(QString());

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), tmp.path());
    env.insert(QStringLiteral("TVL_PROTECT_KEY_FILE"), key);
    int killed = 0;
    for (int step = 1; step < 100; ++step) {
        QProcess helper;
        helper.setProcessEnvironment(env);
        helper.start(QStringLiteral(TVL_SAVE_KILL_HELPER), {stem, QStringLiteral("Next"), QString::number(step)});
        ASSERT_TRUE(helper.waitForStarted());
        QByteArray line;
        while (!line.endsWith('\n') && helper.waitForReadyRead(30000)) line += helper.readLine();
        if (line.startsWith("DONE")) {
            ASSERT_TRUE(helper.waitForFinished());
            EXPECT_EQ(savedTables(stem + ".tvl"), QStringList{"Next"});
            break;
        }
        ASSERT_TRUE(line.startsWith("STOP")) << line.toStdString();
        helper.kill();  // SIGKILL
        ASSERT_TRUE(helper.waitForFinished());
        ++killed;
        EXPECT_EQ(savedTables(stem + ".tvl"), QStringList{"Previous"}) << line.toStdString();
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Sales.tvl"})
            << line.toStdString();
    }
    EXPECT_EQ(killed, kPartCount + 2);  // every part, the master and the finished temporary archive
}

// A work folder of this host as a process killed right after making it leaves it: empty, or with
// an owner file it had not written yet.
void unfinishedWorkFolder(const QString& parent, const QString& name, bool ownerFile)
{
    struct utsname names {};
    ASSERT_EQ(::uname(&names), 0);
    const QString folder =
        QStringLiteral("%1/%2%3-999999-Ab12Cd").arg(parent, name, workfiles::HostMark(QByteArray(names.nodename)));
    ASSERT_TRUE(QDir().mkpath(folder));
    if (ownerFile) {
        QFile owner(folder + QStringLiteral("/.tvl-owner"));
        ASSERT_TRUE(owner.open(QIODevice::WriteOnly));
    }
}

// What a killed save left in the temporary folder (the parts it had written, and folders killed
// before their owner file was written) goes at the next save and at the next open.
TEST(QueryArchiveKill, TheNextSaveOrOpenRemovesWhatAKilledSaveLeft)
{
    QTemporaryDir folder, keys;
    const QString stem = folder.path() + QStringLiteral("/Sales");
    const QString key = keys.path() + QStringLiteral("/protect.key");
    protect::SetKeyFileLocation(key);
    QuerySnapshot first;
    first.values.Tables = {QStringLiteral("First")};
    ASSERT_TRUE(WriteQueryArchive(first, stem).isOk());
    protect::SetKeyFileLocation(QString());
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot;
    const std::function<bool()> followUps[] = {
        [&] {
            QuerySnapshot next;
            next.values.Tables = {QStringLiteral("Next")};
            return WriteQueryArchive(next, stem).isOk();
        },
        [&] { return ReadSavedQuery(stem + ".tvl", QuoteChars{}).isOk(); },
    };
    for (const auto& followUp : followUps) {
        QTemporaryDir tmp;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), tmp.path());
        env.insert(QStringLiteral("TVL_PROTECT_KEY_FILE"), key);
        QProcess helper;
        helper.setProcessEnvironment(env);
        helper.start(QStringLiteral(TVL_SAVE_KILL_HELPER), {stem, QStringLiteral("Next"), QStringLiteral("2")});
        ASSERT_TRUE(helper.waitForStarted());
        QByteArray line;
        while (!line.endsWith('\n') && helper.waitForReadyRead(30000)) line += helper.readLine();
        ASSERT_TRUE(line.startsWith("STOP")) << line.toStdString();
        helper.kill();
        ASSERT_TRUE(helper.waitForFinished());
        ASSERT_EQ(QDir(tmp.path()).entryList(all).size(), 1);  // its folder, with the parts written so far
        unfinishedWorkFolder(tmp.path(), QStringLiteral("tvl-save-"), false);
        unfinishedWorkFolder(tmp.path(), QStringLiteral("tvl-open-"), true);
        ASSERT_EQ(QDir(tmp.path()).entryList(all).size(), 3);

        {
            const tvltest::ScopedVariable tmpdir("TMPDIR", tmp.path());
            protect::SetKeyFileLocation(key);
            EXPECT_TRUE(followUp());
            protect::SetKeyFileLocation(QString());
        }
        EXPECT_EQ(QDir(tmp.path()).entryList(all), QStringList());
        EXPECT_EQ(QDir(folder.path()).entryList(all), QStringList{"Sales.tvl"});
    }
}

TEST(QueryArchiveKill, ConversionKilledBeforeItsArchiveStandsIsTriedAgain)
{
    QTemporaryDir folder, tmp;
    loosetest::LooseQuery loose;
    loose.lists = {{"Tables", {"Orders"}}};
    loose.parts = {{"rsWhere", loosetest::textTable({"Orders.OrderID"}, {{"> 10"}}, 550)}};
    const QString path = loosetest::writeLooseQuery(folder.path(), "Query", loose);
    std::map<QString, QByteArray> before;
    for (const QString& name : QDir(folder.path()).entryList(QDir::Files | QDir::Hidden))
        before[name] = tvltest::readFile(folder.path() + "/" + name);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), tmp.path());
    QProcess helper;
    helper.setProcessEnvironment(env);
    helper.start(QStringLiteral(TVL_CONVERT_KILL_HELPER), {path});
    ASSERT_TRUE(helper.waitForStarted());
    QByteArray line;
    while (!line.endsWith('\n') && helper.waitForReadyRead(30000)) line += helper.readLine();
    ASSERT_EQ(line, QByteArray("STOP packed\n"));
    helper.kill();
    ASSERT_TRUE(helper.waitForFinished());

    std::map<QString, QByteArray> after;
    for (const QString& name : QDir(folder.path()).entryList(QDir::Files | QDir::Hidden))
        after[name] = tvltest::readFile(folder.path() + "/" + name);
    EXPECT_EQ(after, before);  // the loose layout whole, no half-written file beside it

    Result<savedquery::OpenedQuery> again = savedquery::ReadSavedQuery(path, QuoteChars{});
    ASSERT_TRUE(again.isOk());
    EXPECT_TRUE(again.value().converted);
    EXPECT_EQ(again.value().values.Tables, QStringList{"Orders"});
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Query.tvl"});
}

}  // namespace
