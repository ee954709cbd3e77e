#include "designer/sqlgen/CalcFieldTypes.h"

#include "core/CriterionReading.h"
#include "core/DesignerGlobalDeclarations.h"
#include "core/SqlModel.h"
#include "core/TranslateAliasSQL.h"
#include "core/ValueMeaning.h"
#include "core/clsField.h"
#include "designer/sqlgen/GeneratorSettings.h"
#include "platform/data/DialectLexer.h"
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

// Whether the expression calls nothing and reads no query of its own in any engine's reading: no
// name (a function, an aggregate, IN, CAST) before a parenthesis and no word that starts a query or
// joins one (a subquery, a set operator). Over WHERE 1 = 0 such an expression reads no row whoever
// runs it: an aggregate would still give its one row, the other branch of a UNION its rows.
bool callsNothing(const QString& expression)
{
    static const char* const kQueryWords[] = {"SELECT", "WITH", "VALUES", "TABLE", "UNION", "EXCEPT", "INTERSECT"};
    for (const dialect::LexRules& reading : dialect::engineReadings()) {
        const dialect::Lexed lexed = dialect::lex(expression, reading);
        const dialect::Token* name = nullptr;  // the name just before, blanks and comments aside
        for (const dialect::Token& t : lexed.tokens) {
            if (t.kind == dialect::TokenKind::Space || t.kind == dialect::TokenKind::Comment) continue;
            if (name && dialect::isSymbol(expression, t, '(')) return false;
            for (const char* word : kQueryWords)
                if (dialect::isWord(expression, t, word)) return false;
            name = t.kind == dialect::TokenKind::Word || t.kind == dialect::TokenKind::QuotedName ? &t : nullptr;
        }
    }
    return true;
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
    if (!describable(expression, GeneratorSettings::fromGlobals(g))) return kTypeNotSaid;
    // Where the engine's driver may run a statement to describe it, only an expression that can
    // read nothing is sent.
    if (!connection->DescribesWithoutRunning() && !callsNothing(expression)) return kTypeNotSaid;
    QString sql = QStringLiteral("SELECT ") + expression + QStringLiteral("\r\n") + fromClause +
                  QStringLiteral("\r\nWHERE 1 = 0");
    if (g.gUseAliasTablesAndFields) sql = TranslateAliasSQL(g, sql, StatementKind::Select);
    // Described, not run; the connection keeps the answer (a failure too) for the text, so a
    // rebuild asks the engine no more.
    const Result<std::vector<FieldInfo>> fields = connection->DescribeQuery(sql);
    if (!fields || fields.value().size() != 1) return kTypeNotSaid;
    const int type = fields.value().front().type;
    return typeSaid(type, *connection) ? type : kTypeNotSaid;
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
