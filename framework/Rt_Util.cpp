/*
 * Independent helpers for arithmetic, key states, folders and painting. The user folder functions
 * fetch a system folder and hand it to OstrelFolderBelow, which creates the subfolder; an empty
 * string stands for failure all along that path. FillVerticalGradient paints the bands that
 * VerticalGradientBands computes, and these rest on the rounding of MulDiv.
 */
#include "Rt_Util.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <filesystem>

#include "platform/Modules.h"
#include "platform/SpecialFolders.h"
#include "platform/Text.h"

namespace rt {

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  // Widened before multiplying, so the product of two ints cannot overflow; the quotient itself
  // still has to fit an int.
  const std::int64_t product = static_cast<std::int64_t>(a) * b;
  const std::int64_t half = std::llabs(c) / 2;
  const bool negative = (product < 0) != (c < 0);
  // Works on magnitudes and restores the sign afterwards, since integer division truncates towards
  // zero: -5 * 1 / 2 becomes (5 + 1) / 2 = 3, then -3.
  const std::int64_t magnitude = (std::llabs(product) + half) / std::llabs(c);
  return static_cast<int>(negative ? -magnitude : magnitude);
}

// Every system this runs on has the newer window themes.
bool IsWindowsXPOrLater() { return true; }

// These three ask for the keys as they are now, not as they were at the last event handled.
bool IsCtrlDown() { return QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier; }
bool IsShiftDown() { return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier; }
bool IsAltDown() { return QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier; }

void GetSpecialFolderPath(int folder, std::string& path) { path = halvane::platform::specialFolderPath(folder); }

std::string GetHostFolder() {
  return std::filesystem::path(halvane::platform::modulePath(halvane::platform::mainProgram())).parent_path().string();
}

std::string GetAppDataFolder() {
  std::string path;
  GetSpecialFolderPath(halvane::platform::kFolderAppData, path);
  return path;
}

namespace {
std::string OstrelFolderBelow(const std::string& parent) {
  // Without the parent folder there is no user folder: never one at the root.
  if (parent.empty()) return {};
  const std::string folder = (std::filesystem::path(parent) / "Ostrel").string();
  return halvane::platform::ensureFolder(folder) ? folder : std::string();
}
}  // namespace

std::string GetUserDataFolder() { return OstrelFolderBelow(GetAppDataFolder()); }

std::string GetLocalAppDataFolder() {
  std::string path;
  GetSpecialFolderPath(halvane::platform::kFolderLocalAppData, path);
  return path;
}

std::string GetUserLocalDataFolder() { return OstrelFolderBelow(GetLocalAppDataFolder()); }

std::string IncludeTrailingBackslash(const std::string& path) {
  // The separator tested for and added is "/", despite the function's name.
  return path.empty() || path.back() == '/' ? path : path + "/";
}

bool IsSameText(const std::string& a, const std::string& b) { return halvane::text::equalsNoCase(a, b); }

void ReplaceBitmapColor(QImage& bitmap, QColor oldColor, QColor newColor) {
  // An image without a colour table has a count of 0 and stays unchanged.
  for (int i = 0; i < bitmap.colorCount(); ++i) {
    const QRgb entry = bitmap.color(i);
    if (qRed(entry) == oldColor.red() && qGreen(entry) == oldColor.green() && qBlue(entry) == oldColor.blue()) {
      // The entry keeps its own alpha, which the comparison ignored.
      bitmap.setColor(i, qRgba(newColor.red(), newColor.green(), newColor.blue(), qAlpha(entry)));
      return;
    }
  }
}

std::array<TGradientBand, kGradientBands> VerticalGradientBands(const QRect& rect, QColor top, QColor bottom) {
  std::array<TGradientBand, kGradientBands> bands;
  const int height = rect.height();
  // Dividing by one less than the number of bands makes band 0 exactly the top colour and band 255
  // exactly the bottom one.
  auto channel = [](int from, int to, int i) { return from + MulDiv(i, to - from, kGradientBands - 1); };
  for (int i = 0; i < kGradientBands; ++i) {
    const int y0 = rect.top() + MulDiv(i, height, kGradientBands);
    // This is the same expression as y0 of the next band, so bands neither overlap nor leave gaps,
    // and the last ends at the rectangle's bottom. At height 100, band 0 runs from 0 to 0 and is
    // empty, while band 1 gets the first row.
    const int y1 = rect.top() + MulDiv(i + 1, height, kGradientBands);
    // A QRect made from two points includes both, hence y1 - 1.
    bands[static_cast<std::size_t>(i)] = {
        QRect(QPoint(rect.left(), y0), QPoint(rect.right(), y1 - 1)),
        QColor(channel(top.red(), bottom.red(), i), channel(top.green(), bottom.green(), i),
               channel(top.blue(), bottom.blue(), i))};
  }
  return bands;
}

void FillVerticalGradient(QPainter& dc, const QRect& rect, QColor top, QColor bottom) {
  // Rectangles lower than 256 rows have empty bands, which are passed over.
  for (const auto& band : VerticalGradientBands(rect, top, bottom))
    if (!band.Rect.isEmpty()) dc.fillRect(band.Rect, band.Color);
}

}  // namespace rt
