// The property bag file: any file either fails with a clear error and leaves the bag as it was,
// or loads settings that, saved and loaded again, are the same keys in the same order with the
// same values of the same kinds.
#include "FuzzSupport.h"
#include "platform/component/FilePropertyBag.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>

using namespace tvl::component;

namespace {

bool sameSetting(const QVariant& a, const QVariant& b)
{
    if (a.typeId() == QMetaType::QImage && b.typeId() == QMetaType::QImage)
        return a.value<QImage>().convertToFormat(QImage::Format_ARGB32) ==
               b.value<QImage>().convertToFormat(QImage::Format_ARGB32);
    if (a.typeId() == QMetaType::QFont && b.typeId() == QMetaType::QFont)
        return a.value<QFont>().toString() == b.value<QFont>().toString();
    return tvlfuzz::sameValue(a, b);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);  // fonts need the application object
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString input = tvlfuzz::scratchPath("bag.json");
    const QString output = tvlfuzz::scratchPath("bag-saved.json");
    if (!tvlfuzz::writeFile(input, data, size)) return 0;
    FilePropertyBag bag;
    bag.WriteProperty(QStringLiteral("Held"), QStringLiteral("before"), QVariant());
    const tvl::Status loaded = bag.Load(input);
    if (loaded.failed()) {
        TVL_FUZZ_CHECK(!loaded.description().isEmpty(), loaded.description());
        TVL_FUZZ_CHECK(bag.keys() == QStringList{QStringLiteral("Held")} &&
                           bag.ReadProperty(QStringLiteral("Held"), QVariant()).value() ==
                               QVariant(QStringLiteral("before")),
                       QStringLiteral("a failed load changed the bag"));
        return 0;
    }
    const tvl::Status saved = bag.Save(output);
    TVL_FUZZ_CHECK(saved.isOk(), saved.description());
    FilePropertyBag again;
    const tvl::Status reloaded = again.Load(output);
    TVL_FUZZ_CHECK(reloaded.isOk(), reloaded.description());
    TVL_FUZZ_CHECK(again.keys() == bag.keys(),
                   bag.keys().join(u',') + QStringLiteral(" -> ") + again.keys().join(u','));
    for (const QString& key : bag.keys()) {
        const QVariant a = bag.ReadProperty(key, QVariant()).value();
        const QVariant b = again.ReadProperty(key, QVariant()).value();
        TVL_FUZZ_CHECK(sameSetting(a, b), key + QStringLiteral(": ") + tvlfuzz::describe(a) + QStringLiteral(" -> ") +
                                              tvlfuzz::describe(b));
    }
    return 0;
}
