#pragma once
// The designer bound by the host's NewQuery to a database of a test's own on one of the three
// backends (tests/support/BackendDatabase.h), for action statements built in the real designer:
// a table as the catalog stores it, a criterion committed through the panel, Execute answered
// with Yes, and what changed read back by another client.
#include "ActionFixture.h"
#include "tests/support/BackendDatabase.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/SqlNames.h"
#include "core/clsTable.h"

namespace tvltest {

class BackendActionHost : public ActionHost, public ::testing::WithParamInterface<Backend> {
protected:
    // Binds the designer to `made` (a database of the test's suite) with the given table
    // qualifier and shows it.
    void bind(std::unique_ptr<BackendDatabase> made, int qualifier)
    {
        database = std::move(made);
        if (!database) return;
        tvl::clsMakeConnection::NewQueryArgs args;
        args.ConnectionString = database->connectionString();
        args.UserName = database->user();
        args.Password = database->password();
        args.AutoPopulateTableCollection = true;
        args.TableTypes = tvl::clsMakeConnection::ttTablesOnly;
        args.TableQualifier = qualifier;
        const tvl::Status st = tvl::G().gMakeConnection->tryNewQuery(args);
        ASSERT_TRUE(st.isOk()) << st.description().toStdString();
        f = show();
        ASSERT_NE(f, nullptr);
    }

    void TearDown() override
    {
        ActionHost::TearDown();
        database.reset();
    }

    // A table's name as the catalog stores it (and the lists show it): schema-qualified when the
    // qualifier asks for it, and wrapped where the engine would not read it back.
    QString table(const char* bare)
    {
        const tvl::QuoteChars quotes = tvl::QuoteChars::fromGlobals();
        const tvl::TextCollectionPtr names = tvl::G().gTables()->TableNames();
        for (const QString& stored : *names)
            if (tvl::UnquoteName(stored.section(u'.', -1), quotes) == q(bare)) return stored;
        ADD_FAILURE() << bare << " is not in the catalog";
        return QString();
    }
    QString field(const char* tableName, const char* column)
    {
        return table(tableName) + u'.' + tvl::QuoteName(q(column));
    }

    // A criterion on a column of the Query Fields list, which shows the column's name alone.
    void criterion(const char* column, const char* op, const char* value)
    {
        PanelUser user(ui());
        ASSERT_TRUE(user.criterion(tvl::QuoteName(q(column)), q(op), q(value)));
        events.clear();
    }

    // Execute with Yes to the question: the success box's text.
    QString executeWithYes()
    {
        msg.answer(tvl::ui::vbYes);
        execute(f);
        EXPECT_EQ(msg.asked().size(), 2u);
        EXPECT_EQ(executed.size(), 1u);
        if (!executed.empty()) {
            EXPECT_EQ(executed[0].number, 0) << executed[0].error.toStdString() << "\n"
                                             << executed[0].sql.toStdString();
        }
        return msg.asked().size() == 2 ? msg.asked()[1].prompt : QString();
    }

    QStringList read(const char* sql) { return database->read(q(sql)); }

    std::unique_ptr<BackendDatabase> database;
};

}  // namespace tvltest
