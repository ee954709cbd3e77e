#include "designer/form/DesignerFormState.h"

namespace tvl::window {

std::shared_ptr<Collection<QString>> MakeOperators()
{
    auto ops = std::make_shared<Collection<QString>>();
    for (const char* op :
         {"=", ">", "<", ">=", "<=", "<>", "LIKE", "NOT LIKE", "IS NULL", "IS NOT NULL", "BETWEEN", "NOT BETWEEN"})
        (void)ops->Add(QString::fromLatin1(op));
    return ops;
}

}  // namespace tvl::window
