#pragma once
// Fixtures shared by the catalog and alias-map tests: fresh globals with bracket quoting, and the
// table-and-field root released before the globals are reset again.
#include "core/DesignerGlobalDeclarations.h"
#include "core/clsField.h"
#include "core/clsTable.h"
#include "core/clsTableAndField.h"

#include <gtest/gtest.h>

#include <memory>

namespace tvltest {

struct BracketQuotedGlobals : ::testing::Test {
    void SetUp() override
    {
        tvl::resetDesignerGlobalDeclarations();
        tvl::G().gLeftFieldorTableSpaceChr = QStringLiteral("[");
        tvl::G().gRightFieldorTableSpaceChr = QStringLiteral("]");
    }
    void TearDown() override
    {
        root.reset();
        tvl::resetDesignerGlobalDeclarations();
    }
    tvl::clsTable& tables() { return *root->Table(); }
    tvl::clsField& fields() { return *root->Field(); }
    std::shared_ptr<tvl::clsTableAndField> root;
};

// The root made at once, with no connection: catalogs filled by a host.
struct UnboundRoot : BracketQuotedGlobals {
    void SetUp() override
    {
        BracketQuotedGlobals::SetUp();
        root = tvl::G().gTablesAndFields();
    }
};

}  // namespace tvltest
