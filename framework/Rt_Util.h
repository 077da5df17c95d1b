#pragma once
// Small utilities of the forms: rounded multiply-divide, key states, the per-user folders,
// a palette colour swap and a banded vertical gradient. The standard message boxes come
// with this unit too.

#include <QColor>
#include <QRect>
#include <array>
#include <cstdint>
#include <string>

#include "DAVClientMessageBox.h"

class QImage;
class QPainter;

namespace rt {

// a * b / c rounded to the nearest integer, halves away from zero; -1 when c is 0.
int MulDiv(int a, int b, int c);

bool IsWindowsXPOrLater();

bool IsCtrlDown();
bool IsShiftDown();
bool IsAltDown();

// The folder of a special-folder identifier (26: per-user application data); empty when the
// folder cannot be found.
void GetSpecialFolderPath(int folder, std::string& path);
// The folder of the host executable, beside which its help and example files lie.
std::string GetHostFolder();
std::string GetAppDataFolder();
// The application-data folder with "Ostrel" below it, created when missing; empty when there
// is no such folder and none can be made.
std::string GetUserDataFolder();

// The per-user local application-data folder; empty when there is none.
std::string GetLocalAppDataFolder();
// The local application-data folder with "Ostrel" below it, created when missing; empty when
// there is no such folder and none can be made.
std::string GetUserLocalDataFolder();
// The path with a trailing folder separator, unless it is empty or already has one.
std::string IncludeTrailingBackslash(const std::string& path);
// Equal when only the case of ASCII letters differs.
bool IsSameText(const std::string& a, const std::string& b);

// Replaces the first colour-table entry equal (in red, green and blue) to oldColor.
void ReplaceBitmapColor(QImage& bitmap, QColor oldColor, QColor newColor);

struct TGradientBand {
  QRect Rect;
  QColor Color;
};
inline constexpr int kGradientBands = 256;
std::array<TGradientBand, kGradientBands> VerticalGradientBands(const QRect& rect, QColor top, QColor bottom);
// Fills the rectangle with 256 horizontal bands from the top colour to the bottom colour.
void FillVerticalGradient(QPainter& dc, const QRect& rect, QColor top, QColor bottom);

}  // namespace rt
