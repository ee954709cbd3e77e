#pragma once
// Positions and sizes are given in twips (1/1440 inch): 15 twips make a pixel at 96 dpi. The
// conversion follows the logical dpi of the widget's screen (or of the primary screen).
class QWidget;
class QRect;

namespace tvl::ui {

int twipsToPixelsX(int twips, const QWidget* widget = nullptr);
int twipsToPixelsY(int twips, const QWidget* widget = nullptr);
int pixelsToTwipsX(int pixels, const QWidget* widget = nullptr);
int pixelsToTwipsY(int pixels, const QWidget* widget = nullptr);
// Moves and sizes a widget from twips (left, top, width, height).
void setGeometryTwips(QWidget* widget, int left, int top, int width, int height);

}  // namespace tvl::ui
