#pragma once
// The pictures of the designer's picture buttons and banners: line icons of one style (24 x 24
// SVG, two-unit strokes, one ink colour with green, red and blue marks for add, remove and edit),
// built into the library under :/icons/. Buttons show them at the size they ask for, greyed
// when disabled.
//
// Thread: the user-interface thread (pixmaps).
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace tvl::icons {

// The icon named name (the file's base name, e.g. "lock"), drawn at the sizes buttons use (16,
// 20, 24, 32 and 48 pixels), each when first shown; a null icon for an unknown name.
QIcon PictureIcon(const QString& name);
// One rendering of it, size x size pixels; a null pixmap for an unknown name.
QPixmap PicturePixmap(const QString& name, int size);
// Every name the library holds.
QStringList PictureNames();

}  // namespace tvl::icons
