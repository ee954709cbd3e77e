#include "designer/sqlgen/CalcFieldTypes.h"

#include "core/CriterionReading.h"
#include "core/DesignerGlobalDeclarations.h"
#include "core/SqlModel.h"
#include "core/TranslateAliasSQL.h"
#include "core/ValueMeaning.h"
#include "core/clsField.h"
#include "designer/sqlgen/GeneratorSettings.h"
#include "platform/data/ExpressionType.h"

namespace tvl::sqlgen {

namespace {

// The expression of the calculated field a criteria column stands for (its output name, or the
// expression itself where it has none); empty when it is none.
QString calculatedExpression(DesignerGlobalDeclarations& g, const QString& column)
{
    const std::vector<CalcFieldRow> calcs = ReadCalcFields(g.rsCalcFields()).valueOr({});
    for (const CalcFieldRow& c : calcs)
        if (c.Alias.compare(column, Qt::CaseInsensitive) == 0 || (c.Alias.isEmpty() && c.CalcField == column))
            return c.CalcField;
    return QString();
}

// An expression that is one closed value (no ';', comment, WHERE or stray parenthesis reaching out
// of it) may be described; any other is not sent.
bool describable(const QString& expression, const GeneratorSettings& settings)
{
    const CriterionReading reading = CriterionReader(settings.criterionSyntax()).readStored(expression);
    return !expression.trimmed().isEmpty() && !reading.separatorFault && !reading.commentFault && !reading.shapeFault &&
           !reading.unseenComment;
}

// The answers, by connection string, FROM clause and expression: the same query over the same
// database is described once however many designers ask.
QHash<QString, long>& describedTypes()
{
    thread_local QHash<QString, long> types;
    return types;
}

// Whether a described type says what the expression holds. SQLite declares the type of a column
// alone and of no expression: natively an expression has none (adVariant); its ODBC driver calls
// such a column text, so there a text type says nothing either (rf.n * 2 would be compared as text).
bool typeSaid(int type, const Connection& connection)
{
    if (type == 0 || type == adVariant) return false;
    const bool sqliteThroughOdbc =
        connection.Engine() == SqlEngine::SQLite && connection.ProviderName() == QLatin1String("ODBC");
    return !(sqliteThroughOdbc && FamilyOf(type) == ValueFamily::Text);
}

}  // namespace

long DescribedExpressionType(DesignerGlobalDeclarations& g, const QString& expression, const QString& fromClause)
{
    const ConnectionPtr connection = g.gConnection.peek();
    if (!connection || connection->State() != adStateOpen || fromClause.trimmed().isEmpty()) return kTypeNotSaid;
    const QString key = connection->ConnectionString() + u'\n' + fromClause + u'\n' + expression;
    QHash<QString, long>& described = describedTypes();
    if (const auto known = described.constFind(key); known != described.constEnd()) return *known;
    if (!describable(expression, GeneratorSettings::fromGlobals(g))) return kTypeNotSaid;
    QString sql = QStringLiteral("SELECT ") + expression + QStringLiteral("\r\n") + fromClause +
                  QStringLiteral("\r\nWHERE 1 = 0");
    if (g.gUseAliasTablesAndFields) sql = TranslateAliasSQL(g, sql, StatementKind::Select);
    const Result<RecordsetPtr> rs = connection->ExecuteQuery(sql);
    // A connection busy with a run, or an expression the engine refuses: asked again next time.
    if (!rs || rs.value()->FieldCount() != 1) return kTypeNotSaid;
    const int type = rs.value()->FieldAt(0).type;
    (void)rs.value()->Close();
    const long said = typeSaid(type, *connection) ? type : kTypeNotSaid;
    constexpr qsizetype kKept = 4096;  // expressions of many queries; the oldest answers go
    if (described.size() >= kKept) described.clear();
    described.insert(key, said);
    return said;
}

long CriteriaColumnType(DesignerGlobalDeclarations& g, const QString& column)
{
    const std::shared_ptr<clsField> fields = g.gFields();
    if (const long type = fields ? fields->FieldTypeOf(column) : 0L; type != 0) return type;
    const QString expression = calculatedExpression(g, column);
    if (expression.isEmpty()) return 0L;
    const long described = DescribedExpressionType(g, expression, g.gFromClause);
    return described != kTypeNotSaid ? described : ExpressionTypeOnSqlite(g, expression);
}

long ExpressionTypeOnSqlite(DesignerGlobalDeclarations& g, const QString& expression)
{
    const ConnectionPtr connection = g.gConnection.peek();
    if (!connection || connection->Engine() != SqlEngine::SQLite) return kTypeNotSaid;
    const std::shared_ptr<clsField> fields = g.gFields();
    const long type = dialect::sqliteExpressionType(
        expression, GeneratorSettings::fromGlobals(g).criterionSyntax().engineReading(),
        [&fields](const QString& name) { return fields ? fields->FieldTypeOf(name) : 0L; });
    return type != 0 ? type : kTypeNotSaid;
}

}  // namespace tvl::sqlgen
