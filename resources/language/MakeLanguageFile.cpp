// Builds the default language file from the tables of this folder.
//
//   tvl_make_language_file <output .dat> controls.tsv messages.tsv
//
// controls.tsv: Type, Form, Control_Name, Index, Form_Name, UI_Item, Caption_English, ToolTip_English
//   (Type "Control", "Font" or "Join")
// messages.tsv: Form, Procedure, Index, Form_Name, Message_Item, Title_English, P1_English,
//   P2_English, P3_English  (Type "Message")
// Both are tab-separated with one header line; lines starting with '#' and empty lines are
// skipped; "\n" in a text stands for a line break (written CR LF), "\t" for a tab, "\\" for a
// backslash. Local columns stay empty for translators to fill in.
#include "core/LanguageFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <cstdio>

namespace {

QString unescape(const QString& s)
{
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('\\') && i + 1 < s.size()) {
            const QChar n = s[++i];
            if (n == QLatin1Char('n'))
                out += QStringLiteral("\r\n");
            else if (n == QLatin1Char('t'))
                out += QLatin1Char('\t');
            else
                out += n;
        } else {
            out += s[i];
        }
    }
    return out;
}

bool readTable(const QString& path, int columns, std::vector<QStringList>& rows, QString& error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = path + QStringLiteral(": cannot be read");
        return false;
    }
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    bool header = true;
    for (int line = 1; !in.atEnd(); ++line) {
        const QString text = in.readLine();
        if (text.trimmed().isEmpty() || text.startsWith(QLatin1Char('#'))) continue;
        QStringList cells = text.split(QLatin1Char('\t'));
        if (cells.size() != columns) {
            error = QStringLiteral("%1:%2: %3 columns, expected %4").arg(path).arg(line).arg(cells.size()).arg(columns);
            return false;
        }
        if (header) {
            header = false;
            continue;
        }
        for (QString& c : cells) c = unescape(c);
        rows.push_back(cells);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: tvl_make_language_file <output> controls.tsv messages.tsv\n");
        return 2;
    }
    std::vector<QStringList> controls, messages;
    QString error;
    if (!readTable(args[2], 8, controls, error) || !readTable(args[3], 9, messages, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::vector<tvl::LanguageRow> rows;
    for (const QStringList& c : controls) {
        tvl::LanguageRow r;
        r.Type = c[0];
        r.Form = c[1];
        r.Control_Name = c[2];
        r.Index = c[3];
        r.Form_Name = c[4];
        r.UI_Item = c[5];
        r.Caption_English = c[6];
        r.ToolTip_English = c[7];
        rows.push_back(r);
    }
    for (const QStringList& m : messages) {
        tvl::LanguageRow r;
        r.Type = QStringLiteral("Message");
        r.Form = m[0];
        r.Procedure = m[1];
        r.Index = m[2];
        r.Form_Name = m[3];
        r.Message_Item = m[4];
        r.Title_English = m[5];
        r.P1_English = m[6];
        r.P2_English = m[7];
        r.P3_English = m[8];
        rows.push_back(r);
    }
    if (tvl::Status s = tvl::WriteLanguageFile(args[1], rows); s.failed()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(args[1]), qPrintable(s.description()));
        return 1;
    }
    return 0;
}
