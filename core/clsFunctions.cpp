/*
 * Gives hosts the function names of the thread's shared list, which every instance reads and
 * writes through the globals. Each automation method records the status of its try... counterpart,
 * so failures surface as the last error. An index is a position when it holds a number and a key
 * otherwise.
 */
#include "core/clsFunctions.h"

#include "core/SqlNames.h"
#include "core/clsCatalogErrors.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Errors.h"

namespace tvl {

namespace {

TextCollection& functionList() { return *G().gFunctionList(); }

}  // namespace

void clsFunctions::Add(const QString& Item, const QString& Key) { record(tryAdd(Item, Key)); }
void clsFunctions::Remove(const QVariant& Index) { record(tryRemove(Index)); }
QString clsFunctions::Item(const QVariant& Index) { return record(tryItem(Index)); }

// A property read: LastError... keep describing the last method call.
int clsFunctions::Count() { return functionList().Count(); }

void clsFunctions::RemoveAll()
{
    // Clearing cannot fail, so the last error is reset here instead of recorded.
    clearLastError();
    functionList().Clear();
}

Status clsFunctions::tryAdd(const QString& Item, const QString& Key)
{
    // The name goes into SQL as it stands (the calculated-field editor writes it).
    if (!NameIsUsable(Item))
        return errors::invalidCall(QStringLiteral("Function - Add"),
                                   NameForMessage(Item) + QStringLiteral(" cannot be written into SQL (a NUL character "
                                                                         "or a lone surrogate). Unable to add Item"));
    // The collection refuses a key it already holds, and the list stays unchanged.
    if (!functionList().Add(Item, Key)) return catalog_errors::functionKeyExists(Key);
    return {};
}

Status clsFunctions::tryRemove(const QVariant& Index)
{
    TextCollection& list = functionList();
    // Any other variant, text or not, is read as a key.
    const Status s = IsNumberType(Index) ? list.Remove(Index.toInt()) : list.Remove(Index.toString());
    if (!s) return catalog_errors::functionRemoveInvalid(Index.toString());
    return {};
}

Result<QString> clsFunctions::tryItem(const QVariant& Index)
{
    const TextCollection& list = functionList();
    // Only a numeric index can yield empty text instead of an error; keys always go to the lookup.
    if (IsNumberType(Index) &&
        catalog_errors::itemGivesEmptyText(catalog_errors::ItemList::Functions, long(list.Count()), Index.toInt()))
        return QString();
    Result<QString> r = IsNumberType(Index) ? list.Item(Index.toInt()) : list.Item(Index.toString());
    if (!r) return catalog_errors::functionItemInvalid(Index.toString());
    return r;
}

}  // namespace tvl
