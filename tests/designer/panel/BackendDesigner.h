#pragma once
// The designer bound to a database of a test's own on one of the three backends (SQLite natively,
// SQLite through its ODBC driver, PostgreSQL through ODBC), its catalog read off the database: the
// suite's databases come from an OrdersSuite started with the test's own schema.
#include "tests/designer/window/DesignerFixture.h"
#include "tests/designer/window/SqlWindowHelpers.h"
#include "tests/support/BackendDatabase.h"

#include "control/clsMakeConnection.h"

#include <string>
#include <vector>

namespace tvltest {

class BackendDesignerHost : public DesignerHost {
protected:
    // NewQuery on the database: its tables only, unqualified, on PostgreSQL those of its public
    // schema.
    void connectTo(const BackendDatabase& database, Backend backend)
    {
        tvl::clsMakeConnection::NewQueryArgs args;
        args.ConnectionString = database.connectionString();
        args.UserName = database.user();
        args.Password = database.password();
        args.AutoPopulateTableCollection = true;
        args.TableTypes = tvl::clsMakeConnection::ttTablesOnly;
        args.TableSchema = backend == Backend::Postgres ? QStringLiteral("public") : QString();
        args.TableQualifier = tvl::clsMakeConnection::tqNone;
        const tvl::Status st = tvl::G().gMakeConnection->tryNewQuery(args);
        ASSERT_TRUE(st.isOk()) << st.description().toStdString();
    }

    // The designer on the database with `table`'s `columns` chosen, on Build Query: into `f`.
    void openOn(const BackendDatabase& database, Backend backend, const QString& table, const QStringList& columns,
                tvl::window::frmDesigner*& f)
    {
        ASSERT_NO_FATAL_FAILURE(connectTo(database, backend));
        f = show();
        ASSERT_NE(f, nullptr);
        chooseTables(*f, {table});
        QStringList fields;
        for (const QString& c : columns) fields << table + u'.' + c;
        chooseFields(f->ui(), fields);
        ASSERT_TRUE(f->ui().TabDesigner->setTab(3));
    }
};

// A statement the designer built beside the condition written by hand for what the user meant.
struct GivenStatement {
    std::string name;
    QString designer;  // the designer's statement
    QString byHand;    // the condition over the table, written by hand
};

// The rows of each designer statement and of its condition by hand over the table, counted by the
// database's other client: in one statement for all (the other client is a program of its own on
// PostgreSQL); when they differ, case by case.
inline void expectSameRowCounts(const BackendDatabase& database, const QString& table,
                                const std::vector<GivenStatement>& given)
{
    auto designerCount = [](const GivenStatement& g) {
        return QStringLiteral("(SELECT COUNT(*) FROM (") + g.designer + QStringLiteral(") AS t)");
    };
    auto meantCount = [&table](const GivenStatement& g) {
        return QStringLiteral("(SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE ") + g.byHand + u')';
    };
    ASSERT_FALSE(given.empty());
    QStringList designer, meant;
    for (const GivenStatement& g : given) {
        designer << designerCount(g);
        meant << meantCount(g);
    }
    const QStringList meantRows = database.read(QStringLiteral("SELECT ") + meant.join(QStringLiteral(", ")));
    ASSERT_EQ(meantRows.size(), 1);
    if (database.read(QStringLiteral("SELECT ") + designer.join(QStringLiteral(", "))) == meantRows) return;
    for (const GivenStatement& g : given)
        EXPECT_EQ(database.read(QStringLiteral("SELECT ") + designerCount(g)),
                  database.read(QStringLiteral("SELECT ") + meantCount(g)))
            << g.name << "\n"
            << g.designer.toStdString() << "\n"
            << g.byHand.toStdString();
}

}  // namespace tvltest
