#pragma once

#include <QImage>

class CDib;

// The views' fixed images, drawn in code at the given square size. The ids are the bitmap and
// icon numbers the views name them by: 136-140 the file list's default file, filed mark and
// folder; 103, 128, 130, 131 and 133-141 the folder tree's nodes (for the tree, 136-140 are
// category icons, so the list's images have their own function).
QImage TreeNodeImage(int iconId, int size);
QImage ListImage(int bitmapId, int size);

// A handheld icon's bitmap as an image of the given square size (scaled when it differs), its
// white background transparent and its drawing in the middle (IconBackground.h); a null image
// for an empty bitmap.
QImage ImageFromDib(const CDib& icon, int size);
