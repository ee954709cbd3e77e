#pragma once
// A desktop opener program of the test's own for the life of the object: a folder put in front
// of PATH holds an executable "xdg-open" that writes each argument it gets on a line of its own
// into a file and exits with the status given (3: no program is set up for the file). PATH is put
// back afterwards. With present false the folder holds no opener and PATH is that folder alone.
// With the status kCannotStart the opener is there but cannot start (its interpreter is missing).
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

namespace tvltest {

class FakeOpener {
public:
    static constexpr int kCannotStart = -1;

    explicit FakeOpener(int exitStatus, bool present = true) : savedPath_(qgetenv("PATH"))
    {
        if (present) {
            QFile script(dir_.filePath(QStringLiteral("xdg-open")));
            if (script.open(QIODevice::WriteOnly)) {
                script.write(exitStatus == kCannotStart ? "#!/nonexistent/interpreter\n" : "#!/bin/sh\n");
                script.write("for a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + QFile::encodeName(argumentsFile()) +
                             "'; done\nexit " + QByteArray::number(exitStatus) + "\n");
                script.close();
                script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            }
        }
        const QByteArray own = QFile::encodeName(dir_.path());
        qputenv("PATH", present ? own + ':' + savedPath_ : own);
    }
    ~FakeOpener() { qputenv("PATH", savedPath_); }
    FakeOpener(const FakeOpener&) = delete;
    FakeOpener& operator=(const FakeOpener&) = delete;

    // What the opener was given, one argument a line, in the order of its runs.
    QStringList arguments() const
    {
        QFile f(argumentsFile());
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
        return lines;
    }

private:
    QString argumentsFile() const { return dir_.filePath(QStringLiteral("arguments.txt")); }

    QTemporaryDir dir_;
    QByteArray savedPath_;
};

}  // namespace tvltest
