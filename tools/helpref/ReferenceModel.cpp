/*
 * Builds a ClassReference from one meta-object: describe takes the class's short name and summary
 * note, then adds enumerations, properties and methods in that order, each read from the class's
 * own offset onward so base classes are left out. Properties get their host type, access and
 * default text from the meta-property and the defaults map; signals and invokable methods are
 * grouped by name, with the clones of default arguments folded into bracketed optional parameters.
 * readNotes loads the notes describe consults, and undocumented and strayNotes compare finished
 * references against the notes in both directions.
 */
#include "tools/helpref/ReferenceModel.h"

#include <QFile>
#include <QFont>
#include <QImage>
#include <QMetaEnum>
#include <QMetaMethod>
#include <QMetaObject>
#include <QMetaProperty>
#include <QRegularExpression>
#include <QTextStream>
#include <map>

namespace tvl::helpref {

namespace {

// Keeps the text after the last colon: "tvl::control::Tarvellv3" gives "Tarvellv3"; a name without
// colons stays whole, since lastIndexOf gives -1 and mid(0) is the whole string.
QString shortClassName(const char* qualified)
{
    const QString name = QString::fromLatin1(qualified);
    return name.mid(name.lastIndexOf(u':') + 1);
}

// The type as a host meets it, namespaces dropped; a property's shared reference is shown as the
// object class it refers to (the section of that class tells how it is shared).
QString hostType(const QByteArray& typeName, bool objectClass = false)
{
    QString t = QString::fromLatin1(typeName);
    static const QRegularExpression shared(QStringLiteral("^QSharedPointer<(.*)>$"));
    // Only callers asking for the object class unwrap: "QSharedPointer<X>" becomes X before the
    // namespaces go.
    if (const auto m = shared.match(t); objectClass && m.hasMatch()) t = m.captured(1);
    // The longer prefix must go first; removing "tvl::" first would leave "control::Tarvellv3::"
    // in the text.
    t.remove(QStringLiteral("tvl::control::Tarvellv3::"));
    t.remove(QStringLiteral("tvl::"));
    return t;
}

QString valueText(const QMetaProperty& p, const QVariant& v)
{
    // An enumeration shows number and key, e.g. 2 with a matching key K gives "2 (K)"; a number
    // with no key shows alone.
    if (p.isEnumType()) {
        const int n = v.toInt();
        const char* key = p.enumerator().valueToKey(n);
        return key ? QStringLiteral("%1 (%2)").arg(n).arg(QLatin1String(key)) : QString::number(n);
    }
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Int:
    case QMetaType::LongLong: return v.toString();
    case QMetaType::QString: return QLatin1Char('"') + v.toString() + QLatin1Char('"');
    case QMetaType::QFont: return QStringLiteral("the host's font");
    case QMetaType::QImage: return QStringLiteral("an empty picture");
    // Other types give an empty text, so the property's default stays blank.
    default: return QString();
    }
}

// "Name(type A, type B)" with the parameters that clones leave out in brackets, after the result
// type for a method ("void" when it returns nothing). The types are the meta-object's own,
// namespaces included: a host connects or invokes by exactly these.
QString signature(const QMetaMethod& m, int required, bool withResult)
{
    QStringList parts;
    const QList<QByteArray> types = m.parameterTypes();
    const QList<QByteArray> names = m.parameterNames();
    for (int i = 0; i < types.size(); ++i) {
        // names.value(i) gives an empty name when the meta-object has fewer names than types.
        QString part = QString::fromLatin1(types[i]) + u' ' + QString::fromLatin1(names.value(i));
        // Parameters from index `required` on are optional: three int parameters a, b, c with
        // required 1 give "int a, [int b], [int c]".
        if (i >= required) part = u'[' + part + u']';
        parts << part;
    }
    const QString result = withResult ? QString::fromLatin1(m.typeName()) + u' ' : QString();
    return result + QString::fromLatin1(m.name()) + u'(' + parts.join(QStringLiteral(", ")) + u')';
}

QString helpTextOf(const QMetaObject& meta, const QString& name)
{
    const int i = meta.indexOfClassInfo(name.toLatin1().constData());
    // A member without class information gets an empty text, which undocumented counts as missing.
    return i < 0 ? QString() : QString::fromUtf8(meta.classInfo(i).value()).trimmed();
}

void addEnums(const QMetaObject& meta, ClassReference& c)
{
    for (int i = meta.enumeratorOffset(); i < meta.enumeratorCount(); ++i) {
        const QMetaEnum e = meta.enumerator(i);
        QStringList values;
        for (int k = 0; k < e.keyCount(); ++k)
            values << QStringLiteral("%1 = %2").arg(QLatin1String(e.key(k))).arg(e.value(k));
        // Keyed by enumeration name in a QMap, so enumerations come out in name order, not
        // declaration order.
        c.enums.insert(QString::fromLatin1(e.name()), values);
    }
}

void addProperties(const QMetaObject& meta, const QMap<QString, QVariant>& defaults, const Notes& notes,
                   ClassReference& c)
{
    // Members keep the meta-object's declaration order; properties come before methods because
    // describe adds them first.
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty p = meta.property(i);
        Member m;
        m.kind = Member::Property;
        m.name = QString::fromLatin1(p.name());
        m.type = hostType(p.typeName(), true);
        // The Boolean and whole-number properties are declared QVariant so the control judges
        // what a host passes (control/HostValues.h); a host reads them as their own type.
        if (p.typeId() == QMetaType::QVariant && defaults.contains(m.name)) {
            // Only a Bool or Int default changes the type; a QVariant property without a default,
            // or with another default type, keeps the name hostType gave.
            const int read = defaults.value(m.name).typeId();
            if (read == QMetaType::Bool) m.type = QStringLiteral("bool");
            if (read == QMetaType::Int) m.type = QStringLiteral("qint32");
        }
        // Not writable is checked first, so a property that is neither writable nor designable is
        // "read-only".
        m.access = !p.isWritable()     ? QStringLiteral("read-only")
                   : !p.isDesignable() ? QStringLiteral("design-time")
                                       : QStringLiteral("read-write");
        if (defaults.contains(m.name)) m.defaultValue = valueText(p, defaults.value(m.name));
        m.helpText = helpTextOf(meta, m.name);
        m.note = notes.value({c.name, m.name});
        c.members.push_back(m);
    }
}

// The shortest clone that follows method `i` tells how many parameters are required.
int requiredParameters(const QMetaObject& meta, int i)
{
    // Clones follow their full method directly; the loop ends at the first entry without the
    // Cloned attribute. f(a, b = 0, c = 0) appears as f(a,b,c), f(a,b), f(a), giving required 1.
    int required = meta.method(i).parameterCount();
    for (int j = i + 1; j < meta.methodCount() && (meta.method(j).attributes() & QMetaMethod::Cloned); ++j)
        required = std::min(required, meta.method(j).parameterCount());
    return required;
}

// Methods and events by name, in declaration order; each overload once, the clones that
// default arguments make folded into brackets.
void addMethods(const QMetaObject& meta, const Notes& notes, ClassReference& c)
{
    // Name to index in c.members: a second overload adds a signature to the existing member.
    // Indices stay valid while push_back grows the vector.
    std::map<QString, size_t> byName;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod m = meta.method(i);
        const bool event = m.methodType() == QMetaMethod::Signal;
        // Slots and constructors are skipped.
        if (!event && m.methodType() != QMetaMethod::Method) continue;
        // Clones are skipped here because requiredParameters has already folded them into the full
        // method's signature.
        if (m.access() != QMetaMethod::Public || (m.attributes() & QMetaMethod::Cloned)) continue;
        const int required = requiredParameters(meta, i);
        const QString name = QString::fromLatin1(m.name());
        auto [it, added] = byName.try_emplace(name, c.members.size());
        if (added) {
            Member member;
            member.kind = event ? Member::Event : Member::Method;
            member.name = name;
            member.helpText = helpTextOf(meta, name);
            member.note = notes.value({c.name, name});
            c.members.push_back(member);
        }
        c.members[it->second].signatures << signature(m, required, !event);
    }
}

}  // namespace

Notes readNotes(const QString& path, QString* error)
{
    Notes notes;
    QFile file(path);
    // A missing file gives empty notes and sets error; only error tells this apart from a file
    // holding no notes.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (error) *error = QStringLiteral("cannot read %1").arg(path);
        return notes;
    }
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    int line = 0;
    while (!in.atEnd()) {
        const QString text = in.readLine();
        ++line;
        // A '#' counts only in the first column; an indented '#' line must have three cells like
        // any other.
        if (text.trimmed().isEmpty() || text.startsWith(u'#')) continue;
        const QStringList cells = text.split(u'\t');
        // A tab inside the text makes more than three cells. Any bad line discards the notes read
        // so far; the message gives path and 1-based line.
        if (cells.size() != 3) {
            if (error) *error = QStringLiteral("%1:%2: expected class, member and text").arg(path).arg(line);
            return {};
        }
        // A repeated class and member keeps the later line's text.
        notes.insert({cells[0], cells[1]}, cells[2]);
    }
    return notes;
}

ClassReference describe(const QMetaObject& meta, const QMap<QString, QVariant>& defaults, const Notes& notes)
{
    ClassReference c;
    c.name = shortClassName(meta.className());
    // The summary is the note under member "*".
    c.summary = notes.value({c.name, QStringLiteral("*")});
    addEnums(meta, c);
    addProperties(meta, defaults, notes, c);
    addMethods(meta, notes, c);
    return c;
}

QStringList undocumented(const std::vector<ClassReference>& classes)
{
    QStringList out;
    for (const ClassReference& c : classes)
        for (const Member& m : c.members)
            if (m.helpText.isEmpty() && m.note.isEmpty()) out << c.name + u'.' + m.name;
    return out;
}

QStringList strayNotes(const std::vector<ClassReference>& classes, const Notes& notes)
{
    QStringList out;
    for (auto it = notes.begin(); it != notes.end(); ++it) {
        const auto& [cls, member] = it.key();
        bool found = false;
        for (const ClassReference& c : classes) {
            if (c.name != cls) continue;
            // found restarts for each class of that name; a "*" note counts for any class of that
            // name, even one with no members. A note naming no listed class is always stray.
            found = member == QLatin1String("*");
            for (const Member& m : c.members) found = found || m.name == member;
        }
        if (!found) out << cls + u'.' + member;
    }
    return out;
}

}  // namespace tvl::helpref
