#include "Help.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QToolTip>
#include <QUrl>

namespace halvane::platform {
namespace {

// Help files of the original format cannot be shown here; the desktop's viewer gets the file
// and a popup names the topic, so that the user sees which help was asked for.
void defaultHandler(const HelpRequest& request) {
  const QString file = QString::fromStdString(request.file);
  if (!QFileInfo(file).isFile()) return;
  if (request.kind == HelpRequest::Kind::Context) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(file));
  } else {
    QToolTip::showText(QPoint(request.x, request.y),
                       QString("Help topic %1 of %2").arg(request.context).arg(QFileInfo(file).fileName()));
  }
}

HelpHandler& handler() {
  static HelpHandler h;
  return h;
}

void dispatch(const HelpRequest& request) {
  if (handler())
    handler()(request);
  else
    defaultHandler(request);
}

}  // namespace

void showHelpContext(const std::string& file, int context, WindowHandle owner) {
  dispatch({HelpRequest::Kind::Context, file, context, 0, 0, owner});
}

void showHelpPopup(const std::string& file, int context, int x, int y) {
  dispatch({HelpRequest::Kind::Popup, file, context, x, y, nullptr});
}

HelpHandler setHelpHandler(HelpHandler h) { return std::exchange(handler(), std::move(h)); }

}  // namespace halvane::platform
