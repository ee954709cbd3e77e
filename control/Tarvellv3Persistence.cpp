// The persistence events of the control: InitProperties, ReadProperties, WriteProperties.
#include "control/PersistedKeys.h"
#include "control/Tarvellv3.h"
#include "core/DesignerGlobalDeclarations.h"
#include "core/SharedConnection.h"
#include "platform/component/PropertyValue.h"
#include "platform/data/ConnectionString.h"


#include <QIcon>
#include <QPixmap>
#include <limits>

namespace tvl::control {

namespace {

using component::PropertyKind;

// A bag never receives a password: the design-time connection string is written without its
// password pairs (the host supplies credentials at run time).
QString withoutPassword(const QString& connectionString)
{
    const Result<ConnectionString> parsed = ConnectionString::parse(connectionString);
    // Text that does not parse cannot connect either, and a password inside it cannot be
    // told apart reliably: nothing of it is written.
    return parsed ? parsed->toString(false) : QString();
}

QIcon iconOf(const QVariant& picture)
{
    const QImage image = picture.value<QImage>();
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

}  // namespace

void Tarvellv3::InitProperties()
{
    s_ = Tarvellv3Settings{};
    s_.TVLUIFont = ambientFont();
    s_.TVLLabelFont = ambientFont();
    DesignerGlobalDeclarations& g = G();
    g.gLeftFieldorTableSpaceChr = QVariant(QStringLiteral("["));
    g.gRightFieldorTableSpaceChr = QVariant(QStringLiteral("]"));
}

void Tarvellv3::ReadProperties(component::PropertyBag& PropBag)
{
    const QFont ambient = ambientFont();
    for (const PersistedKey& key : persistedKeys()) {
        const QVariant fallback = key.kind == PropertyKind::Font ? QVariant(ambient) : key.bagDefault;
        const Result<QVariant> raw = PropBag.ReadProperty(QLatin1String(key.name), fallback);
        // A value that cannot be read or converted leaves the setting empty, not at its default.
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(s_.*member)>;
                T& target = s_.*member;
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
        if (qstrcmp(key.name, "TVLAllowJoinCreation") == 0)
            s_.rememberedJoinCreation = s_.TVLAllowJoinCreation;
    }

    DesignerGlobalDeclarations& g = G();
    g.gMinWindowOnQueryExecution = s_.TVLMinWindowOnQueryExecution;
    g.gAllowDistinct = s_.TVLAllowDistinct;
    g.gAllowManualSQLEdit = s_.TVLAllowManualSQLEdit;
    g.gDataExportBtnCaption = s_.TVLDataExportBtnCaption;
    g.gDateDelimeter = s_.TVLDateDelimeter;
    g.gLikeOperator = s_.TVLLikeOperator;
    // The designer keeps the join types as a 16-bit number; a value outside it is not copied.
    if (s_.TVLJoinTypesSupported >= std::numeric_limits<qint16>::min()
        && s_.TVLJoinTypesSupported <= std::numeric_limits<qint16>::max())
        g.gJoinTypesSupported = s_.TVLJoinTypesSupported;
    g.gLeftFieldorTableSpaceChr = QVariant(s_.TVLLeftFieldorTableSpaceChr);
    g.gRightFieldorTableSpaceChr = QVariant(s_.TVLRightFieldorTableSpaceChr);
    g.gDateFormat = s_.TVLDateFormat;
    g.gAllowCreateView = s_.TVLAllowCreateView;
    g.gAllowSQLReset = s_.TVLAllowSQLReset;
    g.gAllowAndOrOverride = s_.TVLAllowAndOrOverride;
    g.gAllowTableSelection = s_.TVLAllowTableSelection;
    g.gAllowJoinCreation = s_.TVLAllowJoinCreation;
    g.gAllowFieldSelection = s_.TVLAllowFieldSelection;
    g.gAllowSaveDeleteQuery = s_.TVLAllowSaveDeleteQuery;
    g.gShowQueryResults = s_.TVLShowQueryResults;
    g.gAllowValueSearch = s_.TVLAllowValueSearch;
    g.gCreateQueryRecordset = s_.TVLCreateQueryRecordset;
    g.gAllowGroupByOption = s_.TVLAllowGroupByOption;
    g.gAllowOrderByOption = s_.TVLAllowOrderByOption;
    g.gAllowCalcFieldOption = s_.TVLAllowCalcFieldOption;
    g.gEnableDataExportButton = s_.TVLEnableDataExportButton;
    g.gDisableDefaultExportToExcel = s_.TVLDisableDefaultExportToExcel;
    g.gRunTimeControlIcon = iconOf(s_.TVLRunTimeControlIcon);
    g.gRunTimeControlCaption = s_.TVLRunTimeControlCaption;
    g.gHelpFileLocation = s_.TVLHelpFileLocation;
    g.gEnableUserHelp = s_.TVLEnableUserHelp;
    g.gConnectionTimeout = s_.ConnectionTimeout;
    g.gCommandTimeout = s_.TVLCommandTimeout;
    g.gDesignTableString = s_.TVLTableString;
    g.gTableSchema = s_.TVLTableSchema;
    g.gTableCatalog = s_.TVLCatalog;
    g.gTableQualifier = s_.TVLTableQualifier;
    g.gDesignConnectionString = s_.TVLConnectionString;
    g.gUseAliasTablesAndFields = s_.TVLUseAliasTablesAndFields;

    BuildScratchRecordset();
}

void Tarvellv3::WriteProperties(component::PropertyBag& PropBag)
{
    const QFont ambient = ambientFont();
    for (const PersistedKey& key : persistedKeys()) {
        const QVariant fallback = key.kind == PropertyKind::Font ? QVariant(ambient) : key.bagDefault;
        QVariant value = std::visit([&](auto member) { return QVariant::fromValue(s_.*member); }, key.member);
        if (qstrcmp(key.name, "TVLConnectionString") == 0)
            value = withoutPassword(value.toString());
        // A failing write is skipped; the others still go into the bag.
        (void)PropBag.WriteProperty(QLatin1String(key.name), value, fallback);
    }
    changed_ = false;
}

bool Tarvellv3::ReadProperties(QObject* PropBag)
{
    auto* bag = qobject_cast<component::PropertyBag*>(PropBag);
    if (!bag)
        return false;
    ReadProperties(*bag);
    return true;
}

bool Tarvellv3::WriteProperties(QObject* PropBag)
{
    auto* bag = qobject_cast<component::PropertyBag*>(PropBag);
    if (!bag)
        return false;
    WriteProperties(*bag);
    return true;
}

}  // namespace tvl::control
