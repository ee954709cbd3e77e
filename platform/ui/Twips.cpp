/*
 * Converts between twips and pixels with the logical dpi of the given widget, else of the primary
 * screen, else 96 dpi, rounding each result to the nearest whole number.
 */
#include "platform/ui/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace tvl::ui {

namespace {
constexpr double kTwipsPerInch = 1440.0;

double dpi(const QWidget* w, bool x)
{
    if (w) return x ? w->logicalDpiX() : w->logicalDpiY();
    if (const QScreen* s = QGuiApplication::primaryScreen())
        return x ? s->logicalDotsPerInchX() : s->logicalDotsPerInchY();
    return 96.0;
}
// At 96 dpi, 15 twips give 15 * 96 / 1440 = 1 pixel and 1440 twips give 96 pixels; 7 twips give
// 0.47, which rounds to 0.
int toPixels(int twips, double d) { return int(std::lround(twips * d / kTwipsPerInch)); }
int toTwips(int pixels, double d) { return int(std::lround(pixels * kTwipsPerInch / d)); }
}  // namespace

int twipsToPixelsX(int twips, const QWidget* w) { return toPixels(twips, dpi(w, true)); }
int twipsToPixelsY(int twips, const QWidget* w) { return toPixels(twips, dpi(w, false)); }
int pixelsToTwipsX(int pixels, const QWidget* w) { return toTwips(pixels, dpi(w, true)); }
int pixelsToTwipsY(int pixels, const QWidget* w) { return toTwips(pixels, dpi(w, false)); }

void setGeometryTwips(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(twipsToPixelsX(left, w), twipsToPixelsY(top, w), twipsToPixelsX(width, w),
                   twipsToPixelsY(height, w));
}

}  // namespace tvl::ui
