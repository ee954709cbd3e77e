#include "core/clsFunctions.h"

#include "core/clsCatalogErrors.h"
#include "platform/runtime/Convert.h"

namespace tvl {

namespace {

TextCollection& functionList() { return *G().gFunctionList(); }

}  // namespace

void clsFunctions::Add(const QString& Item, const QString& Key) { record(tryAdd(Item, Key)); }
void clsFunctions::Remove(const QVariant& Index) { record(tryRemove(Index)); }
QString clsFunctions::Item(const QVariant& Index) { return record(tryItem(Index)); }

int clsFunctions::Count()
{
    clearLastError();
    return functionList().Count();
}

void clsFunctions::RemoveAll()
{
    clearLastError();
    functionList().Clear();
}

Status clsFunctions::tryAdd(const QString& Item, const QString& Key)
{
    if (!functionList().Add(Item, Key)) return catalog_errors::functionKeyExists(Key);
    return {};
}

Status clsFunctions::tryRemove(const QVariant& Index)
{
    TextCollection& list = functionList();
    const Status s = IsNumberType(Index) ? list.Remove(Index.toInt()) : list.Remove(Index.toString());
    if (!s) return catalog_errors::functionRemoveInvalid(Index.toString());
    return {};
}

Result<QString> clsFunctions::tryItem(const QVariant& Index)
{
    const TextCollection& list = functionList();
    Result<QString> r = IsNumberType(Index) ? list.Item(Index.toInt()) : list.Item(Index.toString());
    if (!r) return catalog_errors::functionItemInvalid(Index.toString());
    return r;
}

}  // namespace tvl
