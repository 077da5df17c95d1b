#pragma once
// Pictures on the clipboard: an SVG metafile, with a bitmap of it for programs that take
// bitmaps only.

#include <QByteArray>

#include "PlatformApi.h"

namespace halvane::platform {

// Replaces the clipboard's content with the picture.
HALVANE_PLATFORM_API void setClipboardPicture(const QByteArray& svg);
// The SVG picture on the clipboard; empty when it holds none.
HALVANE_PLATFORM_API QByteArray clipboardPicture();

}  // namespace halvane::platform
