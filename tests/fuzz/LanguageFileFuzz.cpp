// The language file reader: any file either fails with a clear error or gives rows that, written
// as a language file and read again, are the same rows.
#include "FuzzSupport.h"
#include "core/LanguageFile.h"

using namespace tvl;

namespace {

QString rowText(const LanguageRow& row)
{
    QStringList values;
    for (const QString& v : row.values()) values << v;
    return values.join(u'|');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString input = tvlfuzz::scratchPath("language.dat");
    const QString output = tvlfuzz::scratchPath("language-written.dat");
    if (!tvlfuzz::writeFile(input, data, size)) return 0;
    Result<std::vector<LanguageRow>> rows = ReadLanguageFile(input);
    if (!rows) {
        TVL_FUZZ_CHECK(!rows.status().description().isEmpty() && rows.status().number() != 0,
                       rows.status().description());
        return 0;
    }
    const Status written = WriteLanguageFile(output, rows.value());
    TVL_FUZZ_CHECK(written.isOk(), written.description());
    Result<std::vector<LanguageRow>> again = ReadLanguageFile(output);
    TVL_FUZZ_CHECK(again.isOk(), again.status().description());
    TVL_FUZZ_CHECK(again.value().size() == rows.value().size(), QStringLiteral("row count"));
    for (size_t i = 0; i < rows.value().size(); ++i)
        TVL_FUZZ_CHECK(again.value()[i].values() == rows.value()[i].values(),
                       rowText(rows.value()[i]) + QStringLiteral("\n") + rowText(again.value()[i]));
    return 0;
}
