#include "platform/runtime/Moment.h"

#include <cstdlib>

namespace tvl {

namespace {

void registerOnce()
{
    static const bool registered = [] {
        QMetaType::registerConverter<Moment, QString>([](const Moment& m) { return m.text(); });
        QMetaType::registerConverter<Moment, QDateTime>([](const Moment& m) { return m.wall; });
        return true;
    }();
    (void)registered;
}

bool twoDigits(QStringView text, qsizetype at, int* value)
{
    if (at + 2 > text.size() || !text[at].isDigit() || !text[at + 1].isDigit()) return false;
    *value = text[at].digitValue() * 10 + text[at + 1].digitValue();
    return true;
}

}  // namespace

QString Moment::text() const
{
    const QDate day = wall.date();
    const QTime time = wall.time();
    QString out;
    if (!timeAlone) out = QString::asprintf("%04d-%02d-%02d ", day.year(), day.month(), day.day());
    out += QString::asprintf("%02d:%02d:%02d", time.hour(), time.minute(), time.second());
    const int fraction = time.msec() * 1000 + microseconds;
    if (fraction != 0) {
        QString digits = QString::asprintf("%06d", fraction);
        while (digits.size() > 3 && digits.endsWith(QLatin1Char('0'))) digits.chop(1);
        out += QLatin1Char('.') + digits;
    }
    if (hasOffset) {
        const int minutes = std::abs(offsetSeconds) / 60;
        out += QString::asprintf("%c%02d:%02d", offsetSeconds < 0 ? '-' : '+', minutes / 60, minutes % 60);
    }
    return out;
}

namespace {
constexpr qint64 kJulianDayOfEpoch = 2440588;  // 1970-01-01
constexpr qint64 kMsPerDay = 86400000;
}  // namespace

qint64 MomentMicros(const Moment& value)
{
    const qint64 ms =
        (value.wall.date().toJulianDay() - kJulianDayOfEpoch) * kMsPerDay + value.wall.time().msecsSinceStartOfDay();
    return ms * 1000 + value.microseconds;
}

Moment MomentOfMicros(qint64 us)
{
    const qint64 ms = us >= 0 ? us / 1000 : (us - 999) / 1000;
    qint64 days = ms / kMsPerDay, rest = ms % kMsPerDay;
    if (rest < 0) {
        rest += kMsPerDay;
        --days;
    }
    return Moment{QDateTime(QDate::fromJulianDay(days + kJulianDayOfEpoch), QTime::fromMSecsSinceStartOfDay(int(rest))),
                  int(us - ms * 1000)};
}

std::optional<qint64> MomentInstant(const Moment& value)
{
    return MomentMicros(value) - (value.hasOffset ? qint64(value.offsetSeconds) * 1000000 : 0);
}

int CompareMoments(const Moment& a, const Moment& b)
{
    const qint64 x = *MomentInstant(a), y = *MomentInstant(b);
    return x < y ? -1 : (y < x ? 1 : 0);
}

QVariant MomentValue(const Moment& value)
{
    registerOnce();
    return QVariant::fromValue(value);
}

bool IsMoment(const QVariant& value) { return value.metaType() == QMetaType::fromType<Moment>(); }

Moment MomentOf(const QVariant& value) { return value.value<Moment>(); }

std::optional<OffsetSuffix> TrailingOffset(QStringView text)
{
    if (text.endsWith(u'Z')) return OffsetSuffix{text.size() - 1, 0};
    // The sign stands after the time (at least "HH:MM" before it) and is followed by HH[[:]MM].
    for (qsizetype sign = text.size() - 3; sign >= 5 && sign >= text.size() - 6; --sign) {
        if (text[sign] != u'+' && text[sign] != u'-') continue;
        int hours = 0, minutes = 0;
        const qsizetype rest = text.size() - sign - 1;
        if (!twoDigits(text, sign + 1, &hours)) return std::nullopt;
        if (rest == 4 && !twoDigits(text, sign + 3, &minutes)) return std::nullopt;
        if (rest == 5 && (text[sign + 3] != u':' || !twoDigits(text, sign + 4, &minutes))) return std::nullopt;
        if (rest != 2 && rest != 4 && rest != 5) return std::nullopt;
        if (hours > 15 || minutes > 59 || !text[sign - 1].isDigit() || !text.first(sign).contains(u':'))
            return std::nullopt;
        const int seconds = (hours * 60 + minutes) * 60;
        return OffsetSuffix{sign, text[sign] == u'-' ? -seconds : seconds};
    }
    return std::nullopt;
}

}  // namespace tvl
