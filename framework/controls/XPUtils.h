#pragma once
// Drawing helpers shared by the XP-style controls: enabled chain, aligned text, gradient fill,
// and the colour names they use.

#include <QWidget>
#include <string_view>

#include "platform/Canvas.h"

namespace rt {

using TColor = halvane::platform::Color;
using TCanvas = halvane::platform::Canvas;
using TRect = halvane::platform::Rect;
using TFont = halvane::platform::Font;

using halvane::platform::SystemColor;
using halvane::platform::systemColor;
inline constexpr TColor clBlack = halvane::platform::rgb(0, 0, 0);
inline constexpr TColor clBtnFace = systemColor(SystemColor::ButtonFace);
inline constexpr TColor clBtnShadow = systemColor(SystemColor::ButtonShadow);
inline constexpr TColor clWindow = systemColor(SystemColor::Window);
inline constexpr TColor clWindowFrame = systemColor(SystemColor::WindowFrame);
inline constexpr TColor clWindowText = systemColor(SystemColor::WindowText);
inline constexpr TColor clCaptionText = systemColor(SystemColor::CaptionText);
inline constexpr TColor clGrayText = systemColor(SystemColor::GrayText);
inline constexpr TColor clHotLight = systemColor(SystemColor::HotLight);
inline constexpr TColor clHighlight = systemColor(SystemColor::Highlight);
inline constexpr TColor clHighlightText = systemColor(SystemColor::HighlightText);

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// True when the control exists and neither it nor any parent up the chain is disabled.
bool ControlAndParentsEnabled(const QWidget* control);

// One line, vertically centred, aligned horizontally, on a transparent background; the
// canvas state is left as it was.
void DrawTextAligned(TCanvas& canvas, const TRect& rect, std::string_view text, TAlignment alignment, TColor color,
                     const TFont& font);

// A linear gradient from start to end colour, left to right when horizontal, else top to
// bottom; each channel is interpolated and rounded half to even.
void GradientFillRect(TCanvas& canvas, const TRect& rect, TColor startColor, TColor endColor, bool horizontal);

}  // namespace rt
