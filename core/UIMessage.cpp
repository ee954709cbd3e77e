#include "core/UIMessage.h"

#include "core/LanguageFile.h"

#include <QHash>

namespace tvl {

namespace {

// A variant index as the file holds it: decimal digits, or empty for none.
QString indexText(const QVariant& v)
{
    if (v.isNull() || !v.isValid()) return QString();
    return v.toString().trimmed();
}

// The Message rows of one set of language rows by window and key (compared without regard to
// case), each list in file order: status texts are looked up many times a second while a query
// runs or a window opens. Kept per thread for the rows ReadCurrentLanguageFile last gave.
class MessageRowIndex {
public:
    const std::vector<int>& rowsOf(const LanguageRows& rows, const QString& form, const QString& key)
    {
        if (rows != rows_) rebuild(rows);
        static const std::vector<int> none;
        const auto it = index_.constFind(keyOf(form, key));
        return it == index_.cend() ? none : *it;
    }

private:
    static QString keyOf(const QString& form, const QString& key)
    {
        return form.toCaseFolded() + QChar(0x1F) + key.toCaseFolded();
    }
    void rebuild(const LanguageRows& rows)
    {
        rows_ = rows;
        index_.clear();
        for (int i = 0; i < int(rows->size()); ++i) {
            const LanguageRow& row = (*rows)[size_t(i)];
            if (SameKey(row.Type, QStringLiteral("Message"))) index_[keyOf(row.Form, row.Procedure)].push_back(i);
        }
    }
    LanguageRows rows_;
    QHash<QString, std::vector<int>> index_;
};
thread_local MessageRowIndex tMessages;

}  // namespace

Result<UIMessage> GetUIMessage(const QString& MessageKey, const QVariant& MessageIndex, const QString& TargetForm)
{
    UIMessage message;
    Result<LanguageRows> rows = ReadCurrentLanguageFile();
    if (!rows) return rows.status();
    const QString index = indexText(MessageIndex);
    for (int i : tMessages.rowsOf(rows.value(), TargetForm, MessageKey)) {
        const LanguageRow& row = (*rows.value())[size_t(i)];
        if (!SameKey(row.Form, TargetForm) || !SameKey(row.Procedure, MessageKey)) continue;
        if (!index.isEmpty() && row.Index.trimmed() != index) continue;
        (void)message.Add(row.title(), QStringLiteral("Title"));
        (void)message.Add(row.p1(), QStringLiteral("P1"));
        (void)message.Add(row.p2(), QStringLiteral("P2"));
        (void)message.Add(row.p3(), QStringLiteral("P3"));
        break;
    }
    return message;
}

QString UIMessagePart(const UIMessage& message, const char* key)
{
    return message.Item(QString::fromLatin1(key)).valueOr(QString());
}

QString UIMessageTitle(const QString& MessageKey, const QString& TargetForm, const QString& english)
{
    Result<UIMessage> m = GetUIMessage(MessageKey, QVariant(), TargetForm);
    if (!m || m->Count() == 0) return english;
    return m->Item(QStringLiteral("Title")).valueOr(english);
}

namespace {

// The local caption of a join grid column in the language rows; the English name when the file
// has none (or an empty one).
QString joinGridCaption(const std::vector<LanguageRow>& rows, const QString& english)
{
    for (const LanguageRow& row : rows)
        if (SameKey(row.Caption_English, english) && SameKey(row.Control_Name, QStringLiteral("JoinGridField")))
            return row.Caption_Local.trimmed().isEmpty() ? english : row.Caption_Local;
    return english;
}

// Field names of one recordset must differ: every translated name that another column also
// ends up with goes back to English, until no two collide (English names never collide).
void revertCollidingCaptions(std::array<QString, 6>& names)
{
    for (bool changed = true; changed;) {
        changed = false;
        std::array<bool, 6> collides{};
        for (size_t i = 0; i < names.size(); ++i)
            for (size_t j = 0; j < names.size(); ++j)
                if (j != i && SameKey(names[i], names[j])) collides[i] = true;
        for (size_t i = 0; i < names.size(); ++i) {
            const QString english = QString::fromLatin1(kJoinGridColumns[i]);
            if (collides[i] && names[i] != english) {
                names[i] = english;
                changed = true;
            }
        }
    }
}

}  // namespace

Result<std::array<QString, 6>> JoinGridCaptions()
{
    std::array<QString, 6> names;
    Result<LanguageRows> rows = ReadCurrentLanguageFile();
    if (!rows) return rows.status();
    for (size_t i = 0; i < names.size(); ++i)
        names[i] = joinGridCaption(*rows.value(), QString::fromLatin1(kJoinGridColumns[i]));
    revertCollidingCaptions(names);
    return names;
}

Result<QString> GetJoinGridCaption(const QString& EnglishName)
{
    Result<std::array<QString, 6>> names = JoinGridCaptions();
    if (!names) return names.status();
    for (size_t i = 0; i < names->size(); ++i)
        if (SameKey(EnglishName, QString::fromLatin1(kJoinGridColumns[i]))) return names.value()[i];
    // Not one of the six: a plain lookup.
    Result<LanguageRows> rows = ReadCurrentLanguageFile();
    if (!rows) return rows.status();
    return joinGridCaption(*rows.value(), EnglishName);
}

std::optional<QString> ExecuteButtonToolTip(int ToolTipIndex)
{
    Result<LanguageRows> rows = ReadCurrentLanguageFile();
    if (!rows) return std::nullopt;
    const QString index = QString::number(ToolTipIndex);
    for (const LanguageRow& row : *rows.value())
        if (SameKey(row.Type, QStringLiteral("Control")) &&
            SameKey(row.UI_Item, QStringLiteral("Execute_Query_Button")) && row.Index.trimmed() == index)
            return row.toolTip();
    return std::nullopt;
}

}  // namespace tvl
