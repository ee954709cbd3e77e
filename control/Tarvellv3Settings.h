#pragma once
// The settings one control instance stores: one member per read/write property (same name),
// the four persisted settings without a property, and the remembered join-creation value.
// Defaults are those of a new instance (InitProperties); fonts start as the host's ambient font,
// which only the control knows, so they are filled in by it.
#include "core/HelpFile.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <QVariant>
#include <limits>

namespace tvl::control {

struct Tarvellv3Settings {
    // Hidden design-time connection settings.
    QString TVLConnectionString;
    QString TVLCommandType;
    qint32 TVLCommandTimeout = 60;
    QString TVLTableString;
    qint32 ConnectionTimeout = 60;
    QString TVLTableSchema;
    QString TVLCatalog;
    qint32 TVLTableQualifier = 0;
    qint32 TVLChkSchema = 0;
    qint32 TVLChkCatalog = 0;

    bool TVLAllowTableSelection = true;
    bool TVLAllowJoinCreation = true;
    bool TVLAllowFieldSelection = true;
    bool TVLShowQueryResults = true;
    bool TVLAllowValueSearch = true;
    bool TVLCreateQueryRecordset = true;
    // A QImage; a null QImage is an empty picture, an invalid QVariant no object.
    QVariant TVLRunTimeControlIcon = QVariant::fromValue(QImage());
    QString TVLRunTimeControlCaption = QStringLiteral(" Tarvell V3");
    bool TVLAllowGroupByOption = true;
    bool TVLAllowOrderByOption = true;
    bool TVLAllowCalcFieldOption = true;
    bool TVLEnableDataExportButton = true;
    bool TVLAllowSaveDeleteQuery = true;
    bool TVLAllowSQLReset = true;
    bool TVLModalForm = false;
    QString TVLDateFormat = QStringLiteral("yyyy-mm-dd h:mm:ss am/pm");
    bool TVLDisableDefaultExportToExcel = false;
    QString TVLDateDelimeter = QStringLiteral("'");
    QString TVLLikeOperator = QStringLiteral("%");
    qint32 TVLJoinTypesSupported = 1;
    QString TVLLeftFieldorTableSpaceChr = QStringLiteral("[");
    QString TVLRightFieldorTableSpaceChr = QStringLiteral("]");
    QString TVLDataExportBtnCaption = QStringLiteral("Export Query Results to Excel");
    // The start page of the help installed with the library; empty: no help file (the help
    // button then has nothing to open).
    QString TVLHelpFileLocation = DefaultHelpFileLocation();
    bool TVLEnableUserHelp = true;
    bool TVLAllowOpenSavedQuery = true;
    bool TVLAllowManualSQLEdit = true;
    bool TVLAllowDistinct = true;
    bool TVLMinWindowOnQueryExecution = false;
    qint32 TVLFormTop = 1440;
    qint32 TVLFormLeft = 2295;
    bool TVLFormVisible = true;
    bool TVLSQLWindowVisible = true;
    bool TVLOverrideQuerySaveDelete = false;
    bool TVLPromptUserSave = true;
    bool TVLShowQueryProgress = true;
    QFont TVLUIFont;
    bool TVLUITextRightToLeft = false;
    // Empty: the language file beside the control library.
    QString TVLLanguageDatFileLocation;
    bool TVLUseAliasTablesAndFields = false;
    qint32 TVLCriteriaValueMaxRecords = 0;
    bool TVLCriteriaValueSortAsc = true;

    // Persisted settings without a property.
    QFont TVLLabelFont;
    bool TVLAllowAndOrOverride = false;
    bool TVLAllowCreateView = false;
    bool TVLHideMessages = false;

    // The last value TVLAllowJoinCreation accepted; restored when table selection comes back on.
    bool rememberedJoinCreation = true;
};

// The designer keeps the join types as a 16-bit number: a value outside that range is not copied
// into target, which keeps its previous value.
inline void CopyJoinTypes(qint32 value, int& target)
{
    if (value >= std::numeric_limits<qint16>::min() && value <= std::numeric_limits<qint16>::max()) target = value;
}

}  // namespace tvl::control
