// The recordset file reader: any bytes either fail with a clear error or give a store that,
// written and read again, holds the same fields and the same values of the same types, and is
// written again byte for byte the same.
#include "FuzzSupport.h"
#include "platform/data/RecordsetFile.h"

using namespace tvl;

namespace {

// The same value, and kept outside the field's type in both stores or in neither.
bool sameValueOrKept(const RecordsetStore& a, const RecordsetStore& b, int c, qint64 r, const QVariant& u,
                     const QVariant& v)
{
    return tvlfuzz::sameValue(u, v) && (a.rawAt(c, r) == nullptr) == (b.rawAt(c, r) == nullptr);
}

void expectSameStore(const RecordsetStore& a, const RecordsetStore& b)
{
    TVL_FUZZ_CHECK(a.fieldCount() == b.fieldCount(), QStringLiteral("field count"));
    TVL_FUZZ_CHECK(a.rowCount() == b.rowCount(),
                   QStringLiteral("row count %1 vs %2").arg(a.rowCount()).arg(b.rowCount()));
    for (int c = 0; c < a.fieldCount(); ++c) {
        const FieldInfo& x = a.field(c);
        const FieldInfo& y = b.field(c);
        TVL_FUZZ_CHECK(x.name == y.name && x.type == y.type && x.definedSize == y.definedSize &&
                           x.attributes == y.attributes,
                       QStringLiteral("field %1").arg(x.name));
        for (qint64 r = 0; r < a.rowCount(); ++r) {
            const QVariant u = a.value(c, r), v = b.value(c, r);
            TVL_FUZZ_CHECK(sameValueOrKept(a, b, c, r, u, v),
                           QStringLiteral("row %1 field %2: %3 vs %4")
                               .arg(r)
                               .arg(x.name, tvlfuzz::describe(u), tvlfuzz::describe(v)));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Result<std::shared_ptr<RecordsetStore>> first =
        detail::parseRecordsetFile(reinterpret_cast<const char*>(data), size, QStringLiteral("input"));
    if (!first) {
        TVL_FUZZ_CHECK(first.status().number() == data_errors::kNotRecordsetFile &&
                           !first.status().description().isEmpty(),
                       first.status().description());
        return 0;
    }
    // Whatever was read is written again: every value a file holds has its form in a file.
    QString unwritable;
    const std::string written = detail::recordsetDocument(*first.value(), &unwritable);
    TVL_FUZZ_CHECK(unwritable.isEmpty(), unwritable);
    Result<std::shared_ptr<RecordsetStore>> second =
        detail::parseRecordsetFile(written.data(), written.size(), QStringLiteral("written"));
    TVL_FUZZ_CHECK(second.isOk(),
                   second.status().description() + QStringLiteral("\n") + QString::fromStdString(written));
    expectSameStore(*first.value(), *second.value());
    TVL_FUZZ_CHECK(detail::recordsetDocument(*second.value()) == written, QString::fromStdString(written));
    return 0;
}
