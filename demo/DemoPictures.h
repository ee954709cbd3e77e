#pragma once
// The pictures of the start window, drawn by the program: a logo, a banner and a small emblem.
#include <QPixmap>
#include <QSize>

namespace tvl::demo {

QPixmap LogoPicture(QSize size);
QPixmap BannerPicture(QSize size);
QPixmap EmblemPicture(QSize size);

}  // namespace tvl::demo
