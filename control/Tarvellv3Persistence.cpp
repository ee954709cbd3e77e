// The persistence events of the control: InitProperties, ReadProperties, WriteProperties.
#include "control/PersistedKeys.h"
#include "control/Tarvellv3.h"
#include "core/DesignerGlobalDeclarations.h"
#include "core/SharedConnection.h"
#include "platform/component/PropertyValue.h"
#include "platform/data/ConnectionString.h"
#include "platform/runtime/Errors.h"
#include "platform/runtime/WellFormedText.h"

#include <QIcon>
#include <QPixmap>

namespace tvl::control {

namespace {

using component::PropertyKind;

QIcon iconOf(const QVariant& picture)
{
    const QImage image = picture.value<QImage>();
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

// Stores a bag value into its setting. A value that cannot be read or converted leaves the
// setting empty, not at its default.
void storeBagValue(Tarvellv3Settings& settings, const PersistedKey& key, const Result<QVariant>& raw)
{
    std::visit(
        [&](auto member) {
            using T = std::remove_reference_t<decltype(settings.*member)>;
            T& target = settings.*member;
            if constexpr (std::is_same_v<T, bool>)
                target = raw ? component::toBoolean(raw.value()).value_or(false) : false;
            else if constexpr (std::is_same_v<T, qint32>)
                target = raw ? component::toLong(raw.value()).value_or(0) : 0;
            else if constexpr (std::is_same_v<T, QString>)
                target = raw ? component::toText(raw.value()).value_or(QString()) : QString();
            else if constexpr (std::is_same_v<T, QVariant>)
                target = raw ? component::toPicture(raw.value()).value_or(QVariant()) : QVariant();
            else
                target = raw ? component::toFont(raw.value()).value_or(QFont()) : QFont();
        },
        key.member);
}

// Why a value read from the bag is not taken, the key keeping its default: a text that is not
// well-formed (a lone surrogate), or a whole number outside the setting's range (a qualifier of 99,
// a negative timeout), which the host's set of the property refuses alike. Success: it is taken.
Status bagValueRefused(const PersistedKey& key, const QVariant& raw)
{
    const QString name = QLatin1String(key.name);
    if (raw.typeId() == QMetaType::QString)
        if (const QString why = IllFormedTextReason(raw.toString()); !why.isEmpty())
            return errors::invalidPropertyValue(
                name, QStringLiteral("%1 is read as its default: the stored text is not well-formed Unicode (%2).")
                          .arg(name, why));
    if (const std::optional<qint32> number = key.range ? component::toLong(raw) : std::nullopt;
        number && !key.range->holds(*number))
        return errors::invalidPropertyValue(
            name, QStringLiteral("%1 is read as its default (%2): it takes %3, not %4.")
                      .arg(name, key.bagDefault.toString(), key.range->text(), QString::number(*number)));
    return {};
}

// The settings that reading the bag copies into the shared state at once.
void copyReadSettings(const Tarvellv3Settings& s, DesignerGlobalDeclarations& g)
{
    g.gMinWindowOnQueryExecution = s.TVLMinWindowOnQueryExecution;
    g.gAllowDistinct = s.TVLAllowDistinct;
    g.gAllowManualSQLEdit = s.TVLAllowManualSQLEdit;
    g.gDataExportBtnCaption = s.TVLDataExportBtnCaption;
    g.gDateDelimeter = s.TVLDateDelimeter;
    g.gLikeOperator = s.TVLLikeOperator;
    CopyJoinTypes(s.TVLJoinTypesSupported, g.gJoinTypesSupported);
    g.gLeftFieldorTableSpaceChr = QVariant(s.TVLLeftFieldorTableSpaceChr);
    g.gRightFieldorTableSpaceChr = QVariant(s.TVLRightFieldorTableSpaceChr);
    g.gDateFormat = s.TVLDateFormat;
    g.gAllowSQLReset = s.TVLAllowSQLReset;
    g.gAllowTableSelection = s.TVLAllowTableSelection;
    g.gAllowJoinCreation = s.TVLAllowJoinCreation;
    g.gAllowFieldSelection = s.TVLAllowFieldSelection;
    g.gAllowSaveDeleteQuery = s.TVLAllowSaveDeleteQuery;
    g.gShowQueryResults = s.TVLShowQueryResults;
    g.gAllowValueSearch = s.TVLAllowValueSearch;
    g.gCreateQueryRecordset = s.TVLCreateQueryRecordset;
    g.gAllowGroupByOption = s.TVLAllowGroupByOption;
    g.gAllowOrderByOption = s.TVLAllowOrderByOption;
    g.gAllowCalcFieldOption = s.TVLAllowCalcFieldOption;
    g.gEnableDataExportButton = s.TVLEnableDataExportButton;
    g.gDisableDefaultExportToExcel = s.TVLDisableDefaultExportToExcel;
    g.gRunTimeControlIcon = iconOf(s.TVLRunTimeControlIcon);
    g.gRunTimeControlCaption = s.TVLRunTimeControlCaption;
    g.gHelpFileLocation = s.TVLHelpFileLocation;
    g.gEnableUserHelp = s.TVLEnableUserHelp;
    g.gConnectionTimeout = s.ConnectionTimeout;
    g.gCommandTimeout = s.TVLCommandTimeout;
    g.gDesignTableString = s.TVLTableString;
    g.gTableSchema = s.TVLTableSchema;
    g.gTableCatalog = s.TVLCatalog;
    g.gTableQualifier = s.TVLTableQualifier;
    g.gDesignConnectionString = s.TVLConnectionString;
    g.gUseAliasTablesAndFields = s.TVLUseAliasTablesAndFields;
}

}  // namespace

void Tarvellv3::InitProperties()
{
    s_ = Tarvellv3Settings{};
    s_.TVLUIFont = ambientFont();
    s_.TVLLabelFont = ambientFont();
    if (!mayWriteShared()) return;  // another control's designer keeps its settings
    DesignerGlobalDeclarations& g = G();
    g.gLeftFieldorTableSpaceChr = QVariant(QStringLiteral("["));
    g.gRightFieldorTableSpaceChr = QVariant(QStringLiteral("]"));
}

void Tarvellv3::ReadProperties(component::PropertyBag& PropBag)
{
    const QFont ambient = ambientFont();
    const QString heldConnectionString = s_.TVLConnectionString;
    lastError_ = Status();
    for (const PersistedKey& key : persistedKeys()) {
        const QVariant fallback = key.kind == PropertyKind::Font ? QVariant(ambient) : key.bagDefault;
        Result<QVariant> raw = PropBag.ReadProperty(QLatin1String(key.name), fallback);
        if (raw)
            if (Status refused = bagValueRefused(key, raw.value()); refused.failed()) {
                lastError_ = refused;
                raw = fallback;
            }
        storeBagValue(s_, key, raw);
        if (qstrcmp(key.name, "TVLAllowJoinCreation") == 0) s_.rememberedJoinCreation = s_.TVLAllowJoinCreation;
    }
    // The bag holds the connection string without its password: the password this instance was
    // given for the same string stays in memory, for connecting.
    if (!heldConnectionString.isEmpty() &&
        ConnectionString::withoutPasswords(heldConnectionString) == s_.TVLConnectionString)
        s_.TVLConnectionString = heldConnectionString;

    // Another control's open designer keeps its settings: they reach the shared state when this
    // control opens its own.
    if (!mayWriteShared()) return;
    copyReadSettings(s_, G());

    BuildScratchRecordset();
}

void Tarvellv3::WriteProperties(component::PropertyBag& PropBag)
{
    const QFont ambient = ambientFont();
    for (const PersistedKey& key : persistedKeys()) {
        const QVariant fallback = key.kind == PropertyKind::Font ? QVariant(ambient) : key.bagDefault;
        QVariant value = std::visit([&](auto member) { return QVariant::fromValue(s_.*member); }, key.member);
        // A bag never receives a password (the host supplies credentials at run time).
        if (qstrcmp(key.name, "TVLConnectionString") == 0) value = ConnectionString::withoutPasswords(value.toString());
        // A failing write is skipped; the others still go into the bag.
        (void)PropBag.WriteProperty(QLatin1String(key.name), value, fallback);
    }
    changed_ = false;
}

bool Tarvellv3::ReadProperties(QObject* PropBag)
{
    auto* bag = qobject_cast<component::PropertyBag*>(PropBag);
    if (!bag) return false;
    ReadProperties(*bag);
    return true;
}

bool Tarvellv3::WriteProperties(QObject* PropBag)
{
    auto* bag = qobject_cast<component::PropertyBag*>(PropBag);
    if (!bag) return false;
    WriteProperties(*bag);
    return true;
}

}  // namespace tvl::control
