#include "langedit/LanguageDocument.h"

#include "platform/data/DataTypes.h"
#include "platform/data/DataErrors.h"

namespace tvl::langedit {

Status LanguageDocument::Open(const QString& path)
{
    RecordsetPtr rs = Recordset::create();
    // A dynamic cursor with optimistic locking: the grid edits the rows in place.
    if (Status s = rs->OpenFile(path, adOpenDynamic, adLockOptimistic); s.failed()) return s;
    Release();
    rsUILanguage = std::move(rs);
    mDatFile = path;
    mSaved = true;
    return {};
}

Status LanguageDocument::Save()
{
    if (!IsOpen()) return errors::notAllowedClosed("Save");
    // Every row of the file is written, not only those of the current view.
    (void)rsUILanguage->SetFilter(QString());
    if (Status s = rsUILanguage->Save(mDatFile); s.failed()) return s;
    mSaved = true;
    return {};
}

void LanguageDocument::Release()
{
    if (rsUILanguage) (void)rsUILanguage->Close();
    rsUILanguage.reset();
}

}  // namespace tvl::langedit
