// Opening a saved query from any bytes (an archive or a master of the older loose-file layout):
// the read fails with its "not a saved query" error, or gives parts that pass their checks and
// restore into the model; either way the query's folder holds its own file alone afterwards and
// no private folder is left behind.
#include "FuzzSupport.h"
#include "core/DesignerGlobalDeclarations.h"
#include "platform/protect/Protect.h"
#include "savedquery/format/PartChecks.h"
#include "savedquery/format/QueryRestore.h"
#include "savedquery/format/SavedQueryReader.h"

using namespace tvl;
using namespace tvl::savedquery;

namespace {

const QuoteChars kBrackets{QStringLiteral("["), QStringLiteral("]")};

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    protect::SetKeyFileLocation(tvlfuzz::scratchPath("protect.key"));  // never the user's key
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString folder = tvlfuzz::scratchPath("queries");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/Q.tvl");
    if (!tvlfuzz::writeFile(path, data, size)) return 0;
    const QStringList tempBefore = entriesOf(QDir::tempPath());

    Result<OpenedQuery> read = ReadSavedQuery(path, kBrackets);
    TVL_FUZZ_CHECK(entriesOf(folder) == QStringList{QStringLiteral("Q.tvl")}, entriesOf(folder).join(u','));
    // Nothing new stays in the temporary folder (an open may remove what killed processes left).
    QStringList leftInTemp = entriesOf(QDir::tempPath());
    for (const QString& name : tempBefore) leftInTemp.removeAll(name);
    TVL_FUZZ_CHECK(leftInTemp.isEmpty(), leftInTemp.join(u','));
    if (!read) {
        TVL_FUZZ_CHECK(
            read.status().description().startsWith(QStringLiteral("\"%1\" is not a saved query: ").arg(path)),
            read.status().description());
        return 0;
    }
    const OpenedQuery& q = read.value();
    for (int p = 0; p < kPartCount; ++p) {
        const bool held = q.parts[size_t(p)] != nullptr;
        TVL_FUZZ_CHECK(held == (q.readings[size_t(p)].outcome == PartOutcome::Read), QString::number(p));
        if (held) TVL_FUZZ_CHECK(CheckPartRecordset(p, *q.parts[size_t(p)], kBrackets).isOk(), QString::number(p));
    }
    resetDesignerGlobalDeclarations();
    G().gOpenQueryMode = true;
    (void)RestoreSavedQuery(G(), q);
    resetDesignerGlobalDeclarations();
    return 0;
}
