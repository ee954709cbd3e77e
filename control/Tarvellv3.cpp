#include "control/Tarvellv3.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/HostReference.h"
#include "platform/component/PropertyValue.h"
#include "platform/component/SafeCtl.h"
#include "platform/data/ConnectionString.h"
#include "platform/runtime/Errors.h"
#include "platform/runtime/WellFormedText.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QPointer>
#include <QResizeEvent>

namespace tvl::control {

namespace {
// The control's fixed size on the host's form.
constexpr int kControlHeightTwips = 495;
constexpr int kControlWidthTwips = 540;

// The longest text each text property takes: names, captions and the texts that go into every
// criterion a line's worth, paths a path's, the connection string what a saved query keeps of it.
// The design-time table string lists any number of tables and has no limit.
struct TextLimit {
    const char* property;
    qsizetype longest;
};
constexpr qsizetype kLineText = 255;
constexpr TextLimit kTextLimits[] = {
    {"TVLConnectionString", 8000},
    {"TVLCommandType", kLineText},
    {"TVLRunTimeControlCaption", kLineText},
    {"TVLDateFormat", kLineText},
    {"TVLDateDelimeter", kLineText},
    {"TVLLikeOperator", kLineText},
    {"TVLLeftFieldorTableSpaceChr", kLineText},
    {"TVLRightFieldorTableSpaceChr", kLineText},
    {"TVLDataExportBtnCaption", kLineText},
    {"TVLTableSchema", kLineText},
    {"TVLCatalog", kLineText},
    {"TVLHelpFileLocation", 4096},
    {"TVLLanguageDatFileLocation", 4096},
};

qsizetype longestText(const char* property)
{
    for (const TextLimit& l : kTextLimits)
        if (qstrcmp(l.property, property) == 0) return l.longest;
    return -1;
}
}  // namespace

Tarvellv3::Tarvellv3(QWidget* parent) : QWidget(parent)
{
    component::basSafeCtl::ensureStarted();
    // The maker reads the design-time connection of this control, as it stands at each NewQuery.
    maker_ = std::make_shared<clsMakeConnection>();
    maker_->setDesignTimeSource([self = QPointer<Tarvellv3>(this)]() -> clsMakeConnection::DesignTime {
        if (!self) return {};
        return {self->s_.TVLConnectionString, self->s_.TVLTableString};
    });
    s_.TVLUIFont = ambientFont();
    s_.TVLLabelFont = ambientFont();
    UserControl_Resize();
}

Tarvellv3::~Tarvellv3() { UserControl_Terminate(); }  // Tarvellv3Methods.cpp

QFont Tarvellv3::ambientFont() const
{
    if (parentWidget()) return parentWidget()->font();
    return QApplication::font();
}

void Tarvellv3::notifyChanged(const char* name)
{
    changed_ = true;
    emit PropertyChanged(QLatin1String(name));
}

// A text property takes a text up to its longest (kTextLimits): a longer one keeps the property as
// it was, and LastErrorNumber and its partners say why. A value taken clears them.
bool Tarvellv3::takesText(const QString& v, const char* name)
{
    const qsizetype longest = longestText(name);
    if (longest < 0 || v.size() <= longest) {
        lastError_ = Status();
        return true;
    }
    lastError_ = errors::invalidPropertyValue(
        QLatin1String(name), QStringLiteral("%1 is not changed: the text has %2 characters, and it takes at most %3.")
                                 .arg(QLatin1String(name))
                                 .arg(v.size())
                                 .arg(longest));
    return false;
}

// A property whose text goes into SQL also takes only well-formed text (WellFormedText.h).
bool Tarvellv3::takesSqlText(const QString& v, const char* name)
{
    if (!takesText(v, name)) return false;
    const QString why = IllFormedTextReason(v);
    if (why.isEmpty()) return true;
    lastError_ = errors::invalidPropertyValue(
        QLatin1String(name),
        QStringLiteral("%1 is not changed: the text is not well-formed Unicode (%2).").arg(QLatin1String(name), why));
    return false;
}

// ---- stored ----

QString Tarvellv3::TVLConnectionString() const { return ConnectionString::withoutPasswords(s_.TVLConnectionString); }
// The design-time connection string and table list are what NewQuery falls back on; a host
// that sets them in code (it has no other design time) is heard at once, as a bag read is.
void Tarvellv3::setTVLConnectionString(const QString& v)
{
    if (!takesText(v, "TVLConnectionString")) return;
    storeCopied(s_.TVLConnectionString, v, "TVLConnectionString", G().gDesignConnectionString);
}
void Tarvellv3::setTVLCommandType(const QString& v)
{
    if (takesText(v, "TVLCommandType")) store(s_.TVLCommandType, v, "TVLCommandType");
}
void Tarvellv3::setTVLCommandTimeout(qint32 v) { store(s_.TVLCommandTimeout, v, "TVLCommandTimeout"); }
void Tarvellv3::setTVLTableString(const QString& v)
{
    if (!takesSqlText(v, "TVLTableString")) return;
    storeCopied(s_.TVLTableString, v, "TVLTableString", G().gDesignTableString);
}
void Tarvellv3::setConnectionTimeout(qint32 v) { store(s_.ConnectionTimeout, v, "ConnectionTimeout"); }
void Tarvellv3::setTVLAllowFieldSelection(bool v) { store(s_.TVLAllowFieldSelection, v, "TVLAllowFieldSelection"); }
void Tarvellv3::setTVLAllowValueSearch(bool v) { store(s_.TVLAllowValueSearch, v, "TVLAllowValueSearch"); }
void Tarvellv3::setTVLRunTimeControlCaption(const QString& v)
{
    if (takesText(v, "TVLRunTimeControlCaption")) store(s_.TVLRunTimeControlCaption, v, "TVLRunTimeControlCaption");
}
void Tarvellv3::setTVLAllowGroupByOption(bool v) { store(s_.TVLAllowGroupByOption, v, "TVLAllowGroupByOption"); }
void Tarvellv3::setTVLAllowOrderByOption(bool v) { store(s_.TVLAllowOrderByOption, v, "TVLAllowOrderByOption"); }
void Tarvellv3::setTVLAllowCalcFieldOption(bool v) { store(s_.TVLAllowCalcFieldOption, v, "TVLAllowCalcFieldOption"); }
void Tarvellv3::setTVLAllowSaveDeleteQuery(bool v) { store(s_.TVLAllowSaveDeleteQuery, v, "TVLAllowSaveDeleteQuery"); }
void Tarvellv3::setTVLAllowSQLReset(bool v) { store(s_.TVLAllowSQLReset, v, "TVLAllowSQLReset"); }
void Tarvellv3::setTVLModalForm(bool v) { store(s_.TVLModalForm, v, "TVLModalForm"); }
void Tarvellv3::setTVLDateFormat(const QString& v)
{
    if (takesSqlText(v, "TVLDateFormat")) store(s_.TVLDateFormat, v, "TVLDateFormat");
}
void Tarvellv3::setTVLDateDelimeter(const QString& v)
{
    if (takesSqlText(v, "TVLDateDelimeter")) store(s_.TVLDateDelimeter, v, "TVLDateDelimeter");
}
void Tarvellv3::setTVLLikeOperator(const QString& v)
{
    if (takesSqlText(v, "TVLLikeOperator")) store(s_.TVLLikeOperator, v, "TVLLikeOperator");
}
void Tarvellv3::setTVLJoinTypesSupported(TVLJoinTypesEnum v)
{
    store(s_.TVLJoinTypesSupported, qint32(v), "TVLJoinTypesSupported");
}
void Tarvellv3::setTVLHelpFileLocation(const QString& v)
{
    if (takesText(v, "TVLHelpFileLocation")) store(s_.TVLHelpFileLocation, v, "TVLHelpFileLocation");
}
void Tarvellv3::setTVLEnableUserHelp(bool v) { store(s_.TVLEnableUserHelp, v, "TVLEnableUserHelp"); }
void Tarvellv3::setTVLAllowOpenSavedQuery(bool v) { store(s_.TVLAllowOpenSavedQuery, v, "TVLAllowOpenSavedQuery"); }
void Tarvellv3::setTVLAllowManualSQLEdit(bool v) { store(s_.TVLAllowManualSQLEdit, v, "TVLAllowManualSQLEdit"); }
void Tarvellv3::setTVLAllowDistinct(bool v) { store(s_.TVLAllowDistinct, v, "TVLAllowDistinct"); }
void Tarvellv3::setTVLTableSchema(const QString& v)
{
    if (takesSqlText(v, "TVLTableSchema")) store(s_.TVLTableSchema, v, "TVLTableSchema");
}
void Tarvellv3::setTVLCatalog(const QString& v)
{
    if (takesSqlText(v, "TVLCatalog")) store(s_.TVLCatalog, v, "TVLCatalog");
}
void Tarvellv3::setTVLTableQualifier(qint32 v) { store(s_.TVLTableQualifier, v, "TVLTableQualifier"); }
void Tarvellv3::setTVLChkSchema(qint32 v) { store(s_.TVLChkSchema, v, "TVLChkSchema"); }
void Tarvellv3::setTVLChkCatalog(qint32 v) { store(s_.TVLChkCatalog, v, "TVLChkCatalog"); }
void Tarvellv3::setTVLSQLWindowVisible(bool v) { store(s_.TVLSQLWindowVisible, v, "TVLSQLWindowVisible"); }
void Tarvellv3::setTVLOverrideQuerySaveDelete(bool v)
{
    store(s_.TVLOverrideQuerySaveDelete, v, "TVLOverrideQuerySaveDelete");
}

void Tarvellv3::setTVLRunTimeControlIcon(const QVariant& v)
{
    // Anything but a picture or no object is refused, and LastError... say why.
    const std::optional<QVariant> picture = component::toPicture(v);
    if (!picture) {
        lastError_ = HostValueRefused("TVLRunTimeControlIcon", v, "a picture (QImage, QPixmap, QIcon) or no value");
        return;
    }
    lastError_ = Status();
    store(s_.TVLRunTimeControlIcon, *picture, "TVLRunTimeControlIcon");
}

// ---- coupled ----

void Tarvellv3::setTVLAllowTableSelection(bool v)
{
    store(s_.TVLAllowTableSelection, v, "TVLAllowTableSelection");
    if (s_.TVLAllowTableSelection) {
        // The join creation last accepted comes back; the host hears it when that changes it.
        const bool before = s_.TVLAllowJoinCreation;
        s_.TVLAllowJoinCreation = s_.rememberedJoinCreation;
        if (s_.TVLAllowJoinCreation != before) notifyChanged("TVLAllowJoinCreation");
    } else {
        // Without table selection only the host's tables exist: no joins to build.
        s_.TVLAllowJoinCreation = false;
        notifyChanged("TVLAllowJoinCreation");
    }
}

void Tarvellv3::setTVLAllowJoinCreation(bool v)
{
    if (!s_.TVLAllowTableSelection) return;
    s_.rememberedJoinCreation = v;
    store(s_.TVLAllowJoinCreation, v, "TVLAllowJoinCreation");
}

// ---- stored, writes a global ----

void Tarvellv3::setTVLLeftFieldorTableSpaceChr(const QString& v)
{
    if (!takesSqlText(v, "TVLLeftFieldorTableSpaceChr")) return;
    storeCopied(s_.TVLLeftFieldorTableSpaceChr, v, "TVLLeftFieldorTableSpaceChr", G().gLeftFieldorTableSpaceChr);
}

void Tarvellv3::setTVLRightFieldorTableSpaceChr(const QString& v)
{
    if (!takesSqlText(v, "TVLRightFieldorTableSpaceChr")) return;
    storeCopied(s_.TVLRightFieldorTableSpaceChr, v, "TVLRightFieldorTableSpaceChr", G().gRightFieldorTableSpaceChr);
}

void Tarvellv3::setTVLPromptUserSave(bool v)
{
    storeCopied(s_.TVLPromptUserSave, v, "TVLPromptUserSave", G().gPromptUserSave);
}

void Tarvellv3::setTVLShowQueryProgress(bool v)
{
    storeCopied(s_.TVLShowQueryProgress, v, "TVLShowQueryProgress", G().gShowQueryProgress);
}

void Tarvellv3::setTVLUIFont(const QFont& v) { storeCopied(s_.TVLUIFont, v, "TVLUIFont", G().gUIFont); }

void Tarvellv3::setTVLUITextRightToLeft(bool v)
{
    storeCopied(s_.TVLUITextRightToLeft, v, "TVLUITextRightToLeft", G().gUITextRightToLeft);
}

// ---- stored, writes a global, read copies ----

QString Tarvellv3::TVLLanguageDatFileLocation()
{
    return readCopied(s_.TVLLanguageDatFileLocation, G().gLanguageDatFileLocation);
}

void Tarvellv3::setTVLLanguageDatFileLocation(const QString& v)
{
    if (!takesText(v, "TVLLanguageDatFileLocation")) return;
    storeCopied(s_.TVLLanguageDatFileLocation, v, "TVLLanguageDatFileLocation", G().gLanguageDatFileLocation);
}

bool Tarvellv3::TVLUseAliasTablesAndFields()
{
    return readCopied(s_.TVLUseAliasTablesAndFields, G().gUseAliasTablesAndFields);
}

void Tarvellv3::setTVLUseAliasTablesAndFields(bool v)
{
    storeCopied(s_.TVLUseAliasTablesAndFields, v, "TVLUseAliasTablesAndFields", G().gUseAliasTablesAndFields);
}

qint32 Tarvellv3::TVLCriteriaValueMaxRecords()
{
    return readCopied(s_.TVLCriteriaValueMaxRecords, G().gCriteriaValueMaxRecords);
}

void Tarvellv3::setTVLCriteriaValueMaxRecords(qint32 v)
{
    storeCopied(s_.TVLCriteriaValueMaxRecords, v, "TVLCriteriaValueMaxRecords", G().gCriteriaValueMaxRecords);
}

bool Tarvellv3::TVLCriteriaValueSortAsc() { return readCopied(s_.TVLCriteriaValueSortAsc, G().gCriteriaValueSortAsc); }

void Tarvellv3::setTVLCriteriaValueSortAsc(bool v)
{
    storeCopied(s_.TVLCriteriaValueSortAsc, v, "TVLCriteriaValueSortAsc", G().gCriteriaValueSortAsc);
}

// ---- read-only ----

QString Tarvellv3::TVLActiveConnectionString() const
{
    // The connection reports its string without any password; reading makes no connection.
    const ConnectionPtr& cn = G().gConnection.peek();
    return cn ? cn->ConnectionString() : QString();
}

QSharedPointer<clsTableAndField> Tarvellv3::TVLTablesAndFields() const { return hostReference(G().gTablesAndFields()); }

QSharedPointer<clsCalcFieldFunctions> Tarvellv3::TVLCalcFieldFunctions()
{
    return hostReference(new clsCalcFieldFunctions);
}

QSharedPointer<ConnectionObject> Tarvellv3::TVLConnectionObject() const
{
    // One object per connection of the thread, as long as anybody holds it (the thread keeps
    // what it hands out while a control lives, core/HostReference.h).
    thread_local std::weak_ptr<ConnectionObject> lent;
    const ConnectionPtr& connection = G().gConnection();
    std::shared_ptr<ConnectionObject> object = lent.lock();
    if (!object || object->connection() != connection) {
        object = std::make_shared<ConnectionObject>(connection);
        lent = object;
    }
    return hostReference(std::move(object));
}

// ---- safety answers ----

component::HResult Tarvellv3::GetInterfaceSafetyOptions(const QUuid* riid, quint32* supported, quint32* enabled)
{
    return component::basSafeCtl::GetInterfaceSafetyOptions(riid, supported, enabled);
}

component::HResult Tarvellv3::SetInterfaceSafetyOptions(const QUuid* riid, quint32 optionSetMask,
                                                        quint32 enabledOptions)
{
    return component::basSafeCtl::SetInterfaceSafetyOptions(riid, optionSetMask, enabledOptions);
}

// ---- size ----

void Tarvellv3::UserControl_Resize()
{
    // Height first, then width, as the container sees the control settle; a fixed size makes
    // every later resize by the container or a form designer come back to it.
    if (resizing_) return;
    resizing_ = true;
    const int height = ui::twipsToPixelsY(kControlHeightTwips, this);
    const int width = ui::twipsToPixelsX(kControlWidthTwips, this);
    setFixedHeight(height);
    setFixedWidth(width);
    resizing_ = false;
}

void Tarvellv3::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The screen's dpi may have changed the pixels that the twips stand for.
    UserControl_Resize();
}

}  // namespace tvl::control
