#pragma once
// The developer's reference as the meta-object system describes it: for each documented class,
// its own properties, invokable methods and signals (events), with the help texts the class
// carries as class information and the notes of help/reference-notes.tsv.
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

struct QMetaObject;

namespace tvl::helpref {

struct Member {
    enum Kind { Property, Method, Event } kind = Property;
    QString name;
    QStringList signatures;  // methods and events: one per overload, optional parameters in [ ]
    QString type;            // properties: the type a host reads
    QString access;          // properties: "read-write", "read-only" or "design-time"
    QString defaultValue;    // properties of the control: the value of a new instance, as text
    QString helpText;        // class information under the member's name ("" when none)
    QString note;            // from the notes file ("" when none)
};

struct ClassReference {
    QString name;     // the class name hosts see (without namespace)
    QString summary;  // from the notes file, member "*"
    std::vector<Member> members;
    // Enumerations the class declares: name -> "key = value" entries.
    QMap<QString, QStringList> enums;
};

// Notes: (class, member) -> text; member "*" is the class's summary.
using Notes = QMap<QPair<QString, QString>, QString>;

// Reads "class<TAB>member<TAB>text" lines; '#' starts a comment line. Empty on a missing file.
Notes readNotes(const QString& path, QString* error);

// The members of one class, declared in meta (not in its bases). `defaults` maps a property
// name to its value on a new instance (only the control has them).
ClassReference describe(const QMetaObject& meta, const QMap<QString, QVariant>& defaults, const Notes& notes);

// Members that have neither a help text nor a note, and notes that name no member: each a
// "Class.Member" text. The build stops on either, so the reference cannot fall behind the code.
QStringList undocumented(const std::vector<ClassReference>& classes);
QStringList strayNotes(const std::vector<ClassReference>& classes, const Notes& notes);

}  // namespace tvl::helpref
