#include "designer/run/rules/ScratchPadText.h"

#include "platform/data/DataErrors.h"
#include "platform/runtime/WellFormedText.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

namespace tvl::run {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool found(const UIMessage& message) { return message.Count() > 0; }

QString titleOr(const UIMessage& message, const char* english)
{
    const QString title = UIMessagePart(message, "Title");
    return title.isEmpty() ? QString::fromLatin1(english) : title;
}

// Why bytes are not the text their byte order mark says, or empty: bytes that are not of that
// encoding, a last character cut short, or a UTF-32 code past U+10FFFF (which the decoder would
// turn into surrogates of no character).
QString markedFault(const QByteArray& bytes, QStringConverter::Encoding marked, bool decoderError)
{
    const QLatin1String name(QStringConverter::nameForEncoding(marked));
    const bool utf32 = marked == QStringConverter::Utf32LE || marked == QStringConverter::Utf32BE;
    const qsizetype unit = utf32 ? 4 : marked == QStringConverter::Utf8 ? 1 : 2;
    if (bytes.size() % unit != 0) return QStringLiteral("its last character is cut short");
    if (utf32)
        for (qsizetype at = 0; at < bytes.size(); at += 4) {
            const auto* b = reinterpret_cast<const uchar*>(bytes.constData() + at);
            const quint32 code = marked == QStringConverter::Utf32LE
                                     ? quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24
                                     : quint32(b[3]) | quint32(b[2]) << 8 | quint32(b[1]) << 16 | quint32(b[0]) << 24;
            if (code > 0x10FFFF)
                return QStringLiteral("it holds the code 0x%1 at byte %2, past the last character, U+10FFFF")
                    .arg(QString::number(code, 16).toUpper())
                    .arg(at + 1);
        }
    if (decoderError) return QStringLiteral("it holds bytes that are not %1").arg(name);
    return {};
}

// The text of a file's bytes: in the encoding its byte order mark names (UTF-8, UTF-16 or UTF-32),
// else UTF-8 when the bytes are valid UTF-8, else Latin-1; without the byte order mark. why says
// why a text is refused: bytes that are not what their mark says, a NUL character (an engine
// would run the statement only up to it), or a lone surrogate.
QString decodeSqlText(const QByteArray& bytes, QString& why)
{
    const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(bytes);
    const QStringConverter::Encoding encoding = marked.value_or(QStringConverter::Utf8);
    const QLatin1String name(QStringConverter::nameForEncoding(encoding));
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (marked) {
        // The mark decides: bytes that are not of its encoding are refused, not read another way.
        if (const QString fault = markedFault(bytes, *marked, decoder.hasError()); !fault.isEmpty())
            why = QStringLiteral("it is not valid %1 text, as its byte order mark says it is: %2").arg(name, fault);
    } else if (decoder.hasError()) {
        text = QString::fromLatin1(bytes);
    }
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);  // a byte order mark is no text
    if (why.isEmpty() && text.contains(QChar(0)))
        why = QStringLiteral("it holds NUL characters, so it is not a text file");
    // A decoder passes a lone surrogate on as it stands; shown and run, a driver would join it
    // with the character after it.
    if (const QString illFormed = IllFormedTextReason(text); why.isEmpty() && !illFormed.isEmpty())
        why = QStringLiteral("it is not well-formed %1 text: %2").arg(name, illFormed);
    return text;
}

}  // namespace

QString DefaultQueryName(const UIMessage& message, int counter)
{
    return titleOr(message, "Query") + QString::number(counter);
}

PadQuestion ClosePadQuestion(const UIMessage& message)
{
    if (found(message))
        return {UIMessagePart(message, "P1") + kCrLf + UIMessagePart(message, "P2"), UIMessagePart(message, "Title")};
    return {QStringLiteral("Closing the SQL Scratch Pad will discard it's contents.") + kCrLf +
                QStringLiteral("Are you sure that you want to proceed?"),
            QStringLiteral("Close SQL Scratch Pad")};
}

PadQuestion SaveFirstQuestion(PadOptionsMessage which, const UIMessage& message)
{
    if (which == kSaveBeforeOpenMessage) {
        if (found(message)) return {UIMessagePart(message, "P1"), UIMessagePart(message, "Title")};
        return {QStringLiteral("Do you wish to Save your Scratch SQL before opening another file?"),
                QStringLiteral("Save SQL Text")};
    }
    if (found(message))
        return {UIMessagePart(message, "P1") + kCrLf + UIMessagePart(message, "P2") + kCrLf +
                    UIMessagePart(message, "P3"),
                UIMessagePart(message, "Title")};
    return {QStringLiteral("A new Query will replace the Scratch SQL with a copy of the") + kCrLf +
                QStringLiteral("current Query SQL.") + kCrLf + kCrLf +
                QStringLiteral("Do you wish to Save your Scratch SQL before proceeding?"),
            QStringLiteral("Save SQL Text")};
}

QString SaveDialogTitle(const UIMessage& message) { return titleOr(message, "Save SQL to Text"); }
QString OpenDialogTitle(const UIMessage& message) { return titleOr(message, "Open SQL Text File"); }

Result<QString> ReadSqlTextFile(const QString& path)
{
    // O_NONBLOCK: opening a FIFO does not wait for a writer; only a regular file is read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errors::cannotOpenFile(path, QString::fromLocal8Bit(std::strerror(errno)));
    const QString tooBig =
        QStringLiteral("it is larger than %1 bytes, the most the scratch pad opens").arg(kMaxSqlFileBytes);
    QFile file;
    struct stat st {};
    QString why;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        why = QStringLiteral("it is not a regular file");
    else if (st.st_size > kMaxSqlFileBytes)
        why = tooBig;
    else if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        why = file.errorString();
    if (!why.isEmpty()) {
        if (!file.isOpen()) ::close(fd);
        return errors::cannotOpenFile(path, why);
    }
    const QByteArray bytes = file.read(kMaxSqlFileBytes + 1);  // the file may have grown since
    if (file.error() != QFileDevice::NoError) return errors::cannotOpenFile(path, file.errorString());
    if (bytes.size() > kMaxSqlFileBytes) return errors::cannotOpenFile(path, tooBig);
    QString text = decodeSqlText(bytes, why);
    if (!why.isEmpty()) return errors::cannotOpenFile(path, why);
    if (text.endsWith(kCrLf))
        text.chop(2);
    else if (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return text;
}

Status WriteSqlTextFile(const QString& path, const QString& text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return errors::cannotWriteFile(path, file.errorString());
    const QByteArray bytes = (text + kCrLf).toUtf8();
    if (file.write(bytes) != bytes.size() || !file.commit()) return errors::cannotWriteFile(path, file.errorString());
    return {};
}

}  // namespace tvl::run
