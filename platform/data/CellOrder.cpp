#include "CellOrder.h"

#include "platform/runtime/Decimal.h"

#include <cmath>
#include <cstring>

namespace tvl::detail {

namespace {

OrderKey numberKey(const OrderNumber& number)
{
    OrderKey key;
    key.cls = OrderClass::Number;
    key.number = number;
    return key;
}

OrderKey realKey(double v)
{
    if (std::isnan(v)) return OrderKey{OrderClass::NotANumber, {}, 0, std::nullopt, {}};
    return numberKey(OrderNumber::ofReal(v));
}

// An exact number field's cell in the form it holds (RecordsetStore::setDecimal).
OrderKey decimalKey(std::string_view b)
{
    if (b.empty()) return {};
    if (b.size() == 9 && (b[0] == RecordsetStore::kDecimalInt || b[0] == RecordsetStore::kDecimalDouble)) {
        if (b[0] == RecordsetStore::kDecimalDouble) {
            double v;
            std::memcpy(&v, b.data() + 1, sizeof v);
            return realKey(v);
        }
        qint64 v;
        std::memcpy(&v, b.data() + 1, sizeof v);
        return numberKey(OrderNumber::ofWhole(v));
    }
    return numberKey(OrderNumber::ofDigits(b.substr(1)));
}

OrderKey textKey(std::string_view utf8, std::string& storage)
{
    FoldText(utf8, storage);
    return OrderKey{OrderClass::Text, {}, 0, std::nullopt, storage};
}

}  // namespace

OrderKey valueOrderKey(int fieldType, const QVariant& value, std::string& storage)
{
    if (fieldType == adCurrency && value.typeId() == QMetaType::QString) {
        const QByteArray utf8 = value.toString().toUtf8();
        if (Decimal::moneyAmount(std::string_view(utf8.constData(), size_t(utf8.size())), storage))
            return numberKey(OrderNumber::ofDigits(storage));
    }
    return OrderKeyOf(value, storage);
}

OrderKey cellOrderKey(const RecordsetStore& store, int c, qint64 r, std::string& storage)
{
    if (store.isNull(c, r)) return {};
    if (const QVariant* kept = store.rawAt(c, r)) return valueOrderKey(store.field(c).type, *kept, storage);
    switch (store.kind(c)) {
    case CellKind::Int: return numberKey(OrderNumber::ofWhole(store.intAt(c, r)));
    case CellKind::Double: return realKey(store.doubleAt(c, r));
    case CellKind::Decimal: return decimalKey(store.bytesAt(c, r));
    case CellKind::Bool: return numberKey(OrderNumber::ofWhole(store.boolAt(c, r) ? 1 : 0));
    case CellKind::Date: {
        OrderKey key;
        key.cls = OrderClass::Moment;
        key.micros = store.dateAt(c, r);
        return key;
    }
    case CellKind::Text: return textKey(store.bytesAt(c, r), storage);
    case CellKind::Binary: return OrderKey{OrderClass::Binary, {}, 0, std::nullopt, store.bytesAt(c, r)};
    case CellKind::Variant: return OrderKeyOf(store.variantAt(c, r), storage);
    }
    return {};
}

}  // namespace tvl::detail
