#pragma once
// Numbers written with a decimal comma, as on a German desktop, for the rest of a test: the C
// library's numeric conventions those of a locale made in the test's own temporary folder
// (localedef; a program started under LANG=de_DE sets them so), and Qt's default locale German.
// Only this process sees them: a program the test starts (psql) keeps its own. The destructor sets
// both back.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <clocale>
#include <string>

namespace tvltest {

class CommaLocale {
public:
    CommaLocale()
    {
        const QString source = dir_.filePath(QStringLiteral("comma.def"));
        QFile file(source);
        if (!dir_.isValid() || !file.open(QIODevice::WriteOnly)) {
            error_ = QStringLiteral("no folder for the locale");
            return;
        }
        file.write("LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"<U002E>\"\ngrouping 3;3\nEND LC_NUMERIC\n");
        file.close();
        // Forced (-c): the other categories stay undefined, and localedef warns of them.
        QProcess localedef;
        localedef.start(QStringLiteral("localedef"),
                        {QStringLiteral("-c"), QStringLiteral("-i"), source, QStringLiteral("-f"),
                         QStringLiteral("ANSI_X3.4-1968"), dir_.filePath(QStringLiteral("tvl_comma"))});
        if (!localedef.waitForFinished(30000)) {
            error_ = QStringLiteral("localedef did not run: ") + localedef.errorString();
            return;
        }
        qputenv("LOCPATH", QFile::encodeName(dir_.path()));
        previous_ = std::setlocale(LC_NUMERIC, nullptr);
        const bool found = std::setlocale(LC_NUMERIC, "tvl_comma") != nullptr;
        // Loaded: every later look-up of a locale (newlocale) would read the folder again and keep
        // a copy of its name for good.
        qunsetenv("LOCPATH");
        if (!found) {
            error_ = QStringLiteral("the locale made by localedef cannot be set: ") +
                     QString::fromLocal8Bit(localedef.readAllStandardError());
            return;
        }
        set_ = true;
        previousQt_ = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    ~CommaLocale()
    {
        if (!set_) return;
        QLocale::setDefault(previousQt_);
        std::setlocale(LC_NUMERIC, previous_.c_str());
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    // Whether the conventions are in force; why not, when they are not.
    bool set() const { return set_; }
    const QString& error() const { return error_; }

private:
    QTemporaryDir dir_;
    std::string previous_;
    QLocale previousQt_;
    bool set_ = false;
    QString error_;
};

}  // namespace tvltest
