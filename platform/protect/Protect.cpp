/*
 * Seals and unseals short texts with a libsodium secretbox key kept in a per-user file. Seal and
 * Unseal both get the key from userKey. Under the KeyState mutex, userKey reuses the key cached
 * for the current path; otherwise it makes the file (only when Seal asks) through createKey, then
 * loads it through readKey's checks. SetKeyFileLocation changes the path and wipes the cached key,
 * so the next call loads the key again. sodium_init runs once, on the first key request.
 */
#include "platform/protect/Protect.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sodium.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>

namespace tvl::protect {

namespace {

using Key = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

const QString kSource = QStringLiteral("Protect");

// Every field is read and written only while `lock` is held. The cached key is reused only while
// `loadedFrom` equals the path worked out now, so a changed environment variable also leads to a
// fresh load.
struct KeyState {
    std::mutex lock;
    QString location;    // set by SetKeyFileLocation ("" = default)
    QString loadedFrom;  // the file `key` was read from
    std::optional<Key> key;
};

KeyState& keyState()
{
    static KeyState state;
    return state;
}

bool sodiumReady()
{
    // A function-local static, so sodium_init runs once even under concurrent first calls. A
    // failure is remembered, and every later key request fails the same way.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

QString defaultLocation()
{
    const QByteArray fromEnv = qgetenv("TVL_PROTECT_KEY_FILE");
    if (!fromEnv.isEmpty()) return QString::fromLocal8Bit(fromEnv);
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/TVLv3/protect.key");
}

// Reads errno when called, so callers call it straight after the failing system call, before
// anything else can overwrite errno.
QString errnoText() { return QString::fromLocal8Bit(std::strerror(errno)); }

Status keyError(const QString& path, const QString& why)
{
    return {kProtectFailed, kSource, QStringLiteral("The key file \"%1\" cannot be used: %2.").arg(path, why)};
}

// Reads an existing key file; refuses one that is not the user's own private 32-byte file.
Result<Key> readKey(const QString& path)
{
    // With O_NOFOLLOW, opening a symbolic link fails with ELOOP. The checks that follow use fstat
    // on this same descriptor, so they describe the very file that is read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ELOOP) return keyError(path, QStringLiteral("it is a symbolic link"));
    if (fd < 0) return keyError(path, errnoText());
    struct stat st {};
    Key key{};
    Status result;
    if (::fstat(fd, &st) != 0)
        result = keyError(path, errnoText());
    else if (!S_ISREG(st.st_mode))
        result = keyError(path, QStringLiteral("it is not a file"));
    else if (st.st_uid != ::geteuid())
        result = keyError(path, QStringLiteral("it belongs to another user"));
    else if ((st.st_mode & 077) != 0)
        result = keyError(path, QStringLiteral("other users may read or change it"));
    else if (st.st_size != off_t(key.size()))
        result = keyError(path, QStringLiteral("it does not hold a key"));
    else if (::read(fd, key.data(), key.size()) != ssize_t(key.size()))
        result = keyError(path, QStringLiteral("it cannot be read"));
    ::close(fd);
    // The buffer may hold part of a key, so it is wiped on every failure path.
    if (result.failed()) {
        sodium_memzero(key.data(), key.size());
        return result;
    }
    return key;
}

// Makes a new key file unless another process made one first (then that one counts).
Status createKey(const QString& path)
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    // mkpath makes the folder's parents with default modes. mkdir then makes the key's own folder
    // with mode 0700, and EEXIST from a process doing the same at once is accepted.
    if (!QFileInfo::exists(folder)) {
        if (!QDir().mkpath(QFileInfo(folder).absolutePath()))
            return keyError(path, QStringLiteral("its folder cannot be made"));
        if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
            return keyError(path, errnoText());
    }
    QByteArray tmpl = QFile::encodeName(path) + ".XXXXXX";
    // mkstemp creates a fresh temporary name next to the key. The key is written and fsync'ed
    // there before it is linked, so the key file never shows a partial key.
    const int fd = ::mkstemp(tmpl.data());  // mode 0600
    if (fd < 0) return keyError(path, errnoText());
    Key key;
    randombytes_buf(key.data(), key.size());
    const bool written = ::write(fd, key.data(), key.size()) == ssize_t(key.size()) && ::fsync(fd) == 0;
    sodium_memzero(key.data(), key.size());
    ::close(fd);
    // link() never replaces: of two processes making a key at once, the first one's stays.
    const bool linked =
        written && (::link(tmpl.constData(), QFile::encodeName(path).constData()) == 0 || errno == EEXIST);
    // errno is taken before unlink, which could change it. The temporary name is removed in every
    // case; on success the linked key file remains.
    const QString why = errnoText();
    ::unlink(tmpl.constData());
    if (!written) return keyError(path, QStringLiteral("it cannot be written"));
    if (!linked) return keyError(path, why);
    return {};
}

// The user's key, loaded once per location; made when `create` and there is none yet.
Result<Key> userKey(bool create)
{
    if (!sodiumReady())
        return Status(kProtectFailed, kSource, QStringLiteral("The protection library could not start."));
    KeyState& s = keyState();
    std::lock_guard<std::mutex> guard(s.lock);
    const QString path = s.location.isEmpty() ? defaultLocation() : s.location;
    if (s.key && s.loadedFrom == path) return *s.key;
    // QFileInfo::exists follows links, so a dangling link would count as absent. Treating it as
    // present sends it on to readKey, which refuses it instead of creating a key through it.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) {
        if (!create)
            return Status(kCannotUnseal, kSource, QStringLiteral("The key file \"%1\" does not exist.").arg(path));
        // After creation the key is read back from the path, so a key made first by another
        // process is the one used.
        if (Status made = createKey(path); made.failed()) return made;
    }
    Result<Key> key = readKey(path);
    if (!key) return key.status();
    s.key = key.value();
    s.loadedFrom = path;
    return key;
}

}  // namespace

void SetKeyFileLocation(const QString& path)
{
    KeyState& s = keyState();
    std::lock_guard<std::mutex> guard(s.lock);
    s.location = path;
    // The cached key bytes are wiped before the optional is emptied.
    if (s.key) sodium_memzero(s.key->data(), s.key->size());
    s.key.reset();
    s.loadedFrom.clear();
}

QString KeyFileLocation()
{
    KeyState& s = keyState();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.location.isEmpty() ? defaultLocation() : s.location;
}

bool IsSealed(const QString& stored) { return stored.startsWith(QLatin1String(kSealedPrefix)); }

Result<QString> Seal(const QString& value)
{
    // An empty value returns at once, so it never loads or creates a key file.
    if (value.isEmpty()) return QString();
    Result<Key> key = userKey(true);
    if (!key) return key.status();
    const QByteArray clear = value.toUtf8();
    // The nonce comes first, then the tag and cipher text. For a 5-byte value that is 24+16+5 = 45
    // bytes, which becomes 60 Base64 characters.
    QByteArray sealed(qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + clear.size(), '\0');
    auto* out = reinterpret_cast<unsigned char*>(sealed.data());
    randombytes_buf(out, crypto_secretbox_NONCEBYTES);
    // A new random nonce is drawn for each call, so sealing the same value twice gives different
    // texts.
    if (crypto_secretbox_easy(out + crypto_secretbox_NONCEBYTES,
                              reinterpret_cast<const unsigned char*>(clear.constData()), quint64(clear.size()), out,
                              key.value().data()) != 0)
        return Status(kProtectFailed, kSource, QStringLiteral("The value could not be sealed."));
    return QLatin1String(kSealedPrefix) + QString::fromLatin1(sealed.toBase64());
}

Result<QString> Unseal(const QString& stored)
{
    if (!IsSealed(stored)) return stored;
    const Status unreadable(kCannotUnseal, kSource,
                            QStringLiteral("A stored secret cannot be unsealed with this user's key; it is not used."));
    auto decoded = QByteArray::fromBase64Encoding(stored.mid(int(std::strlen(kSealedPrefix))).toLatin1(),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    // Text that does not decode, or that is shorter than nonce plus tag (40 bytes), is rejected
    // before any key is loaded. Unseal asks userKey(false), so it never creates a key file.
    if (!decoded || decoded.decoded.size() < qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return unreadable;
    Result<Key> key = userKey(false);
    if (!key)  // the key file's own problem, as saving names it
        return Status(
            kCannotUnseal, kSource,
            QStringLiteral("A stored secret cannot be unsealed; it is not used. %1").arg(key.status().description()));
    const QByteArray& sealed = decoded.decoded;
    const auto* in = reinterpret_cast<const unsigned char*>(sealed.constData());
    // With 45 decoded bytes, boxLength is 21 and the clear text is 5 bytes. open_easy checks the
    // tag, so a different key or changed bytes give unreadable.
    const qsizetype boxLength = sealed.size() - qsizetype(crypto_secretbox_NONCEBYTES);
    QByteArray clear(boxLength - qsizetype(crypto_secretbox_MACBYTES), '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(clear.data()), in + crypto_secretbox_NONCEBYTES,
                                   quint64(boxLength), in, key.value().data()) != 0)
        return unreadable;
    return QString::fromUtf8(clear);
}

}  // namespace tvl::protect
