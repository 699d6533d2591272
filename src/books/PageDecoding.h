#pragma once

#include "platform/Picture.h"

#include <QByteArray>
#include <QSize>

namespace pages {

// More pixels than any real page has: such a declared size counts as unreadable.
constexpr qint64 kMaxPagePixels = 100'000'000;

// Decodes a page picture from memory and fits it into the box keeping its proportions
// (one decode, one fit). A picture too large for the toolkit's usual allocation limit is
// decoded straight at its fitted size where the format allows, else whole; one declaring
// more than kMaxPagePixels, or no picture at all, gives null.
PicturePtr decodeFitted(const QByteArray& bytes, QSize box);
// The same, scaled to exactly that size: the mask and paper of kept colouring must match
// the kept picture pixel for pixel.
PicturePtr decodeToSize(const QByteArray& bytes, QSize size);

// Decodes from memory without fitting, under the same size rule.
PicturePtr decode(const QByteArray& bytes);

} // namespace pages
