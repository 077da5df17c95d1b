/*
 * Puts an SVG on the clipboard as its raw bytes plus a bitmap rendered from them, and reads back
 * only the SVG bytes.
 */
#include "ClipboardPicture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QSvgRenderer>

namespace halvane::platform {
namespace {
constexpr const char* kSvgMime = "image/svg+xml";
}

void setClipboardPicture(const QByteArray& svg) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return;
  auto* data = new QMimeData;
  data->setData(kSvgMime, svg);
  QSvgRenderer renderer(svg);
  // An SVG that does not parse or has an empty size still reaches the clipboard, just without a
  // bitmap.
  if (renderer.isValid() && !renderer.defaultSize().isEmpty()) {
    QImage image(renderer.defaultSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    data->setImageData(image);
  }
  // The clipboard takes ownership of data, so it is not deleted here.
  clipboard->setMimeData(data);
}

QByteArray clipboardPicture() {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
  return data && data->hasFormat(kSvgMime) ? data->data(kSvgMime) : QByteArray();
}

}  // namespace halvane::platform
