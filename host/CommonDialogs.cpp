#include "CommonDialogs.h"

#include <QColorDialog>
#include <charconv>
#include <string>
#include <string_view>

#include "platform/Modal.h"
#include "platform/Text.h"

namespace halvane::host {
namespace {

// The value of "name = value" among the parameters separated by "|"; empty when absent.
std::string parameter(std::string_view parameters, std::string_view name) {
  while (!parameters.empty()) {
    const auto bar = parameters.find('|');
    const std::string_view item = parameters.substr(0, bar);
    const auto equals = item.find('=');
    if (equals != std::string_view::npos && text::equalsNoCase(text::trim(item.substr(0, equals)), name))
      return std::string(text::trim(item.substr(equals + 1)));
    if (bar == std::string_view::npos) break;
    parameters.remove_prefix(bar + 1);
  }
  return {};
}

std::uint32_t readColor(const std::string& text) {
  std::uint32_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value & 0xFFFFFF;
}

// Colours travel as 0x00BBGGRR.
QColor toQColor(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
std::uint32_t fromQColor(const QColor& c) {
  return static_cast<std::uint32_t>(c.red()) | static_cast<std::uint32_t>(c.green()) << 8 |
         static_cast<std::uint32_t>(c.blue()) << 16;
}

}  // namespace

bool runCommonDialog(char* parameters, std::int32_t size) {
  if (!parameters || size <= 0) return false;
  if (!text::equalsNoCase(parameter(parameters, "Dialog"), "Color")) return false;
  QColorDialog dialog(toQColor(readColor(parameter(parameters, "Color"))));
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  const platform::ModalDescription description{"Color", {}, "color", {"OK", "Cancel"}, "OK", "Cancel"};
  const bool chosen = platform::runModal(dialog, description) == QDialog::Accepted;
  const std::string answer =
      chosen ? "Result=True|Color=" + std::to_string(fromQColor(dialog.currentColor())) : "Result=False";
  text::copyToBuffer(answer, parameters, static_cast<std::size_t>(size));
  return true;
}

}  // namespace halvane::host
