// Sealed values round trip under the user's key, are unreadable under another key, never hold
// the clear text, and the key file is private.
#include "platform/protect/Protect.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

using namespace tvl;
using namespace tvl::protect;

namespace {

// Each test gets its own temporary folder for the key, and TearDown hands SetKeyFileLocation an
// empty path so a location inside the removed folder is not left set for the next test.
class ProtectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The key sits two folders below the temporary root, so the first seal must create
        // config/TVLv3 itself; KeyFileIsPrivate then checks that folder's mode as well as the
        // file's.
        keyFile = dir.path() + QStringLiteral("/config/TVLv3/protect.key");
        SetKeyFileLocation(keyFile);
    }
    void TearDown() override { SetKeyFileLocation(QString()); }

    QTemporaryDir dir;
    QString keyFile;
};

TEST_F(ProtectTest, ValuesRoundTripAndHideTheClearText)
{
    // The values cover plain ASCII, UTF-8 with non-ASCII letters and separator characters, a
    // 5000-character value, and a connection string.
    const QStringList values = {QStringLiteral("s3cret"), QString::fromUtf8("p\xC3\xA4ss w\xC3\xB6rd;{}="),
                                QString(5000, QLatin1Char('x')),
                                QStringLiteral("Provider=SQLite;Data Source=/q/Sample.db")};
    for (const QString& v : values) {
        Result<QString> sealed = Seal(v);
        ASSERT_TRUE(sealed.isOk()) << sealed.status().description().toStdString();
        EXPECT_TRUE(IsSealed(sealed.value()));
        // The sealed text must contain neither the first 20 characters of the clear text nor the
        // first 12 characters of its UTF-8 bytes in base64, so sealing is more than an encoding.
        EXPECT_FALSE(sealed.value().contains(v.left(20)));
        EXPECT_FALSE(sealed.value().contains(QString::fromLatin1(v.toUtf8().toBase64()).left(12)));
        EXPECT_NE(Seal(v).value(), sealed.value()) << "a fresh nonce for every seal";
        Result<QString> back = Unseal(sealed.value());
        ASSERT_TRUE(back.isOk());
        EXPECT_EQ(back.value(), v);
    }
    // Empty input passes through unchanged both ways instead of being sealed.
    EXPECT_EQ(Seal(QString()).value(), QString());
    EXPECT_EQ(Unseal(QString()).value(), QString());
}

TEST_F(ProtectTest, KeyFileIsPrivate)
{
    ASSERT_TRUE(Seal(QStringLiteral("x")).isOk());
    // The mask 0x0077 keeps only the group and other read, write and execute bits, so both checks
    // pass only when the owner alone has rights.
    EXPECT_EQ(QFileInfo(keyFile).size(), 32);
    EXPECT_EQ(QFile::permissions(keyFile) & 0x0077, QFileDevice::Permissions());  // no group/other bits
    EXPECT_EQ(QFile::permissions(QFileInfo(keyFile).absolutePath()) & 0x0077, QFileDevice::Permissions());
}

TEST_F(ProtectTest, UnreadableUnderAnotherKeyOrDamaged)
{
    const QString sealed = Seal(QStringLiteral("s3cret")).value();
    // Pointing at a fresh path stands in for a different key; the first Unseal runs before any
    // file exists there.
    SetKeyFileLocation(dir.path() + QStringLiteral("/other.key"));
    Result<QString> other = Unseal(sealed);
    EXPECT_EQ(other.status().number(), kCannotUnseal);  // no key there yet
    ASSERT_TRUE(Seal(QStringLiteral("y")).isOk());      // makes the other key
    other = Unseal(sealed);
    EXPECT_EQ(other.status().number(), kCannotUnseal);
    EXPECT_EQ(other.valueOr(QStringLiteral("unused")), QStringLiteral("unused"));  // no text of the secret

    SetKeyFileLocation(keyFile);
    ASSERT_TRUE(Unseal(sealed).isOk());
    // A character inside the text: near the end of base64 text a changed low bit can fall into
    // the padding and decode to the same bytes.
    QString damaged = sealed;
    // The middle character is swapped between 'A' and 'B', so the damaged text always differs from
    // the sealed text at that position.
    const qsizetype at = sealed.size() / 2;
    damaged[at] = damaged[at] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    // The bad inputs are one changed character, the prefix alone, the prefix followed by
    // non-base64 characters, and the sealed text with its last ten characters cut off.
    for (const QString& bad : {damaged, QString::fromLatin1(kSealedPrefix), QString::fromLatin1(kSealedPrefix) + "!!!",
                               sealed.left(sealed.size() - 10)})
        EXPECT_EQ(Unseal(bad).status().number(), kCannotUnseal) << bad.toStdString();
}

TEST_F(ProtectTest, ClearTextOfOlderWritersReadsAsItIs)
{
    // Text without the sealed form comes back as it is, even when it happens to look like base64.
    EXPECT_EQ(Unseal(QStringLiteral("Provider=SQLite;Data Source=a.db")).value(),
              QStringLiteral("Provider=SQLite;Data Source=a.db"));
    EXPECT_EQ(Unseal(QStringLiteral("cGFzcw==")).value(), QStringLiteral("cGFzcw=="));
}

TEST_F(ProtectTest, UnsafeKeyFilesAreRefusedNotReplaced)
{
    // This confirms sealing works with the fixture key before any of the bad key files is tried.
    ASSERT_TRUE(Seal(QStringLiteral("x")).isOk());
    struct Case {
        const char* what;
        QByteArray bytes;
        QFileDevice::Permissions permissions;
    };
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // Two cases have a correct 32-byte key with a permission bit the private check rejects, and
    // two have a length just below or well above 32.
    const std::vector<Case> cases = {
        {"readable by others", QByteArray(32, 'k'), owner | QFileDevice::ReadOther},
        {"writable by the group", QByteArray(32, 'k'), owner | QFileDevice::WriteGroup},
        {"too short", QByteArray(31, 'k'), owner},
        {"too long", QByteArray(64, 'k'), owner},
    };
    for (const Case& c : cases) {
        const QString path = dir.path() + QStringLiteral("/bad.key");
        // The previous case's file is removed first so that its bytes and permissions cannot carry
        // over.
        QFile::remove(path);
        {
            // The inner scope closes the file before its permissions are set and before Seal reads
            // it.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
        }
        QFile::setPermissions(path, c.permissions);
        SetKeyFileLocation(path);
        // Sealing must fail and the file must still hold the bytes written above, so a rejected
        // key is never overwritten with a new one.
        EXPECT_EQ(Seal(QStringLiteral("v")).status().number(), kProtectFailed) << c.what;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.bytes) << c.what;
    }
}

// Reading a sealed value names the key file's own problem, as sealing does.
TEST_F(ProtectTest, ReadingNamesTheKeyFilesProblem)
{
    // The real key bytes are copied into the bad files below, so the failure comes from the file's
    // condition and not from a wrong key.
    const QString sealed = Seal(QStringLiteral("s3cret")).value();
    QFile keyBytes(keyFile);
    ASSERT_TRUE(keyBytes.open(QIODevice::ReadOnly));
    const QByteArray key = keyBytes.readAll();
    ASSERT_EQ(key.size(), 32);
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const auto write = [](const QString& path, const QByteArray& bytes, QFileDevice::Permissions permissions) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        QFile::setPermissions(path, permissions);
    };
    struct Case {
        const char* what;
        std::function<void(const QString& path)> make;
        const char* reason;
    };
    // Each case pairs a way to make the bad path with the phrase the status description must
    // contain.
    std::vector<Case> cases = {
        {"missing", [](const QString&) {}, "does not exist"},
        {"mode 0644", [&](const QString& p) { write(p, key, owner | QFileDevice::ReadGroup | QFileDevice::ReadOther); },
         "other users may read or change it"},
        {"wrong size", [&](const QString& p) { write(p, key + "x", owner); }, "it does not hold a key"},
        {"a folder", [](const QString& p) { ASSERT_TRUE(QDir().mkpath(p)); }, "it is not a file"},
        {"a symlink", [&](const QString& p) { ASSERT_TRUE(QFile::link(keyFile, p)); }, "it is a symbolic link"},
    };
    if (::geteuid() == 0)  // only the superuser can give a file away
        cases.push_back({"another owner",
                         [&](const QString& p) {
                             write(p, key, owner);
                             ASSERT_EQ(::chown(QFile::encodeName(p).constData(), 65534, 65534), 0);
                         },
                         "it belongs to another user"});
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Numbered paths keep the cases apart, since the folder and symlink cases leave entries
        // that would block writing a later file at the same path.
        const QString path = dir.path() + QStringLiteral("/case%1.key").arg(++n);
        c.make(path);
        SetKeyFileLocation(path);
        const Result<QString> read = Unseal(sealed);
        EXPECT_EQ(read.status().number(), kCannotUnseal);
        EXPECT_TRUE(read.status().description().contains(path)) << read.status().description().toStdString();
        EXPECT_TRUE(read.status().description().contains(QLatin1String(c.reason)))
            << read.status().description().toStdString();
        // The missing case is skipped here because sealing creates a key file where none exists,
        // as the other-key test shows.
        if (QLatin1String(c.what) != QLatin1String("missing")) {
            EXPECT_TRUE(Seal(QStringLiteral("v")).status().description().contains(QLatin1String(c.reason)));
        }
    }
    // Back at the fixture key, the value still unseals, so no case altered the real key, including
    // the symlink that points at it.
    SetKeyFileLocation(keyFile);
    EXPECT_EQ(Unseal(sealed).value(), QStringLiteral("s3cret"));
}

}  // namespace
