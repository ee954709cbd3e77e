// Assembles the HTML help in its output folder: each page of the pages folder set in the frame
// (with the navigation), the control reference generated from the control's own member list and
// help texts, and every other file of the pages folder copied as it is.
//
//   tvl_make_help <pages folder> <frame.html> <reference notes> <output folder>
//
// It fails, writing nothing more, when a member of a documented class has neither a help text
// nor a note, or a note names a member that does not exist.
#include "control/ConnectionObject.h"
#include "control/RecordsetObject.h"
#include "control/Tarvellv3.h"
#include "control/clsMakeConnection.h"
#include "core/HelpFile.h"
#include "core/clsCalcFieldFunctions.h"
#include "core/clsField.h"
#include "core/clsFunctions.h"
#include "core/clsMapFieldToDBField.h"
#include "core/clsMapTableToDBTable.h"
#include "core/clsTable.h"
#include "core/clsTableAndField.h"
#include "core/bridge/clsValueCollection.h"
#include "tools/helpref/ReferenceHtml.h"
#include "tools/helpref/ReferenceModel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMetaProperty>
#include <QSaveFile>
#include <QTextStream>

using namespace tvl::helpref;

namespace {

int fail(const QString& text)
{
    QTextStream(stderr) << "tvl_make_help: " << text << "\n";
    return 1;
}

QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

bool writeText(const QString& path, const QString& text)
{
    QSaveFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) >= 0 && f.commit();
}

// The writable properties of a new control, as a host reads them.
QMap<QString, QVariant> controlDefaults()
{
    QMap<QString, QVariant> values;
    tvl::control::Tarvellv3 control;
    const QMetaObject* meta = control.metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        if (p.isWritable()) values.insert(QString::fromLatin1(p.name()), p.read(&control));
    }
    return values;
}

// The notes of the lists' Item say what the item table says (core/clsCatalogErrors.h): each
// "@ITEM@" becomes its class's sentence. The members whose class has no row.
QStringList withItemNotes(std::vector<ClassReference>& classes)
{
    QStringList unknown;
    for (ClassReference& c : classes)
        for (Member& m : c.members) {
            if (!m.note.contains(QStringLiteral("@ITEM@"))) continue;
            const QString item = catalogItemNote(c.name);
            if (item.isEmpty()) unknown << c.name + u'.' + m.name;
            m.note.replace(QStringLiteral("@ITEM@"), item);
        }
    return unknown;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5)
        return fail(
            QStringLiteral("usage: tvl_make_help <pages folder> <frame.html> <reference notes> <output folder>"));
    const QDir pages(args[1]);
    const QString frame = readText(args[2]);
    const QDir out(args[4]);
    if (frame.isEmpty()) return fail(QStringLiteral("cannot read the frame ") + args[2]);
    QString error;
    const Notes notes = readNotes(args[3], &error);
    if (!error.isEmpty()) return fail(error);

    std::vector<ClassReference> classes;
    classes.push_back(describe(tvl::control::Tarvellv3::staticMetaObject, controlDefaults(), notes));
    // A default that names this help's own start page depends on where the library stands; the
    // page says what it is instead.
    for (Member& m : classes.front().members)
        if (m.defaultValue == u'"' + tvl::DefaultHelpFileLocation() + u'"')
            m.defaultValue = QStringLiteral("the start page of this help");
    for (const QMetaObject* meta :
         {&tvl::clsMakeConnection::staticMetaObject, &tvl::clsTableAndField::staticMetaObject,
          &tvl::clsTable::staticMetaObject, &tvl::clsField::staticMetaObject,
          &tvl::clsMapTableToDBTable::staticMetaObject, &tvl::clsMapFieldToDBField::staticMetaObject,
          &tvl::clsCalcFieldFunctions::staticMetaObject, &tvl::clsFunctions::staticMetaObject,
          &tvl::ConnectionObject::staticMetaObject, &tvl::RecordsetObject::staticMetaObject,
          &tvl::clsValueCollection::staticMetaObject})
        classes.push_back(describe(*meta, {}, notes));
    if (const QStringList unknown = withItemNotes(classes); !unknown.isEmpty())
        return fail(QStringLiteral("notes with @ITEM@ for classes without a row of the item table: %1")
                        .arg(unknown.join(u' ')));
    if (const QStringList missing = undocumented(classes); !missing.isEmpty())
        return fail(QStringLiteral("members without a help text or a note in %1: %2").arg(args[3], missing.join(u' ')));
    if (const QStringList stray = strayNotes(classes, notes); !stray.isEmpty())
        return fail(QStringLiteral("notes in %1 for members that do not exist: %2").arg(args[3], stray.join(u' ')));

    if (!out.mkpath(QStringLiteral("."))) return fail(QStringLiteral("cannot make ") + out.path());
    if (!writeText(out.filePath(QStringLiteral("reference.html")),
                   framedPage(frame, QStringLiteral("reference.html"), referenceBody(classes))))
        return fail(QStringLiteral("cannot write the reference"));
    for (const QFileInfo& file : pages.entryInfoList(QDir::Files)) {
        const QString target = out.filePath(file.fileName());
        bool ok = false;
        if (file.suffix() == QLatin1String("html")) {
            // Signatures on the pages come from the control itself, so they cannot fall behind it.
            QStringList unknown;
            // So does the catalog error table, from the table the catalogs raise their errors by.
            const QString body =
                withSignatures(withCatalogErrors(readText(file.filePath())), classes.front(), &unknown);
            if (!unknown.isEmpty())
                return fail(QStringLiteral("%1 asks for the signature of members the control lacks: %2")
                                .arg(file.fileName(), unknown.join(u' ')));
            ok = writeText(target, framedPage(frame, file.fileName(), body));
        } else {
            ok = (QFile::remove(target), QFile::copy(file.filePath(), target));
        }
        if (!ok) return fail(QStringLiteral("cannot write ") + target);
    }
    return 0;
}
