/*
 * Turns a recordset cell or a field's value into the OrderKey that sorting, filtering and finding
 * compare. cellOrderKey tests for Null first, then for a value kept outside its field's type
 * (handled by valueOrderKey), and only then reads the column's stored kind. Folded text and money
 * digits are written into the caller's `storage`, so a key that points there is only good until
 * that buffer is reused.
 */
#include "CellOrder.h"

#include "platform/runtime/Decimal.h"

#include <cmath>
#include <cstring>

namespace tvl::detail {

namespace {

// An exact number field's cell in the form it holds (RecordsetStore::setDecimal).
OrderKey decimalKey(std::string_view b)
{
    if (b.empty()) return {};
    // The fixed form is 9 bytes: a tag byte, kDecimalInt or kDecimalDouble, followed by the 8
    // bytes of a qint64 or a double. Any other length or tag is a leading byte followed by digit
    // text, and ofDigits gets the text without that byte.
    if (b.size() == 9 && (b[0] == RecordsetStore::kDecimalInt || b[0] == RecordsetStore::kDecimalDouble)) {
        if (b[0] == RecordsetStore::kDecimalDouble) {
            double v;
            // memcpy copies the value out of a byte buffer that may not be aligned for a double or
            // qint64.
            std::memcpy(&v, b.data() + 1, sizeof v);
            return OrderKey::ofDouble(v);
        }
        qint64 v;
        std::memcpy(&v, b.data() + 1, sizeof v);
        return OrderKey::ofNumber(OrderNumber::ofWhole(v));
    }
    return OrderKey::ofNumber(OrderNumber::ofDigits(b.substr(1)));
}

OrderKey textKey(std::string_view utf8, std::string& storage)
{
    // FoldText overwrites `storage`, and the returned key refers to that buffer.
    FoldText(utf8, storage);
    return OrderKey::ofBytes(OrderClass::Text, storage);
}

}  // namespace

OrderKey valueOrderKey(int fieldType, const QVariant& value, std::string& storage)
{
    // Only a text in a money field is tried as an amount. If moneyAmount rejects it, the text
    // falls through to OrderKeyOf and orders as a text.
    if (fieldType == adCurrency && value.typeId() == QMetaType::QString) {
        const QByteArray utf8 = value.toString().toUtf8();
        if (Decimal::moneyAmount(std::string_view(utf8.constData(), size_t(utf8.size())), storage))
            return OrderKey::ofNumber(OrderNumber::ofDigits(storage));
    }
    return OrderKeyOf(value, storage);
}

OrderKey cellOrderKey(const RecordsetStore& store, int c, qint64 r, std::string& storage)
{
    // Null is tested before the raw value, so a Null cell always gets the empty key.
    if (store.isNull(c, r)) return {};
    if (const QVariant* kept = store.rawAt(c, r)) return valueOrderKey(store.field(c).type, *kept, storage);
    switch (store.kind(c)) {
    case CellKind::Int: return OrderKey::ofNumber(OrderNumber::ofWhole(store.intAt(c, r)));
    case CellKind::Double: return OrderKey::ofDouble(store.doubleAt(c, r));
    case CellKind::Decimal: return decimalKey(store.bytesAt(c, r));
    case CellKind::Bool: return OrderKey::ofNumber(OrderNumber::ofWhole(store.boolAt(c, r) ? 1 : 0));
    case CellKind::Date: return OrderKey::ofMicros(store.dateAt(c, r));
    case CellKind::Text: return textKey(store.bytesAt(c, r), storage);
    case CellKind::Binary: return OrderKey::ofBytes(OrderClass::Binary, store.bytesAt(c, r));
    case CellKind::Variant: return OrderKeyOf(store.variantAt(c, r), storage);
    }
    // Reached only for a kind outside the switch, which gets the empty (Null) key.
    return {};
}

}  // namespace tvl::detail
