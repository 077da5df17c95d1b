#include "Rt_Param.h"

#include <cstring>

#include "platform/Text.h"

namespace rt {
namespace text = halvane::text;

TParameter::TParameter(std::string_view name, std::string_view value) : Name(text::shortText(name)), Value(value) {}

void TParameterList::ClearParameters() { items_.clear(); }

void TParameterList::AddParameter(std::string_view name, std::string_view value) {
  // Characters past the 255th of a name are dropped before it is trimmed.
  const std::string cut = text::shortText(name);
  const std::string_view trimmed = text::trim(cut);
  if (trimmed.empty()) return;
  items_.push_back(std::make_unique<TParameter>(trimmed, value));
}

bool SameParameterName(std::string_view a, std::string_view b) {
  return text::equalsNoCase(text::trim(a), text::trim(b));
}

TParameter* TParameterList::FindParameter(std::string_view name) const {
  for (const auto& p : items_)
    if (SameParameterName(p->Name, name)) return p.get();
  return nullptr;
}

void TParameterList::ParseParameters(const char* text) {
  ClearParameters();
  if (!text) return;
  std::string name, value;
  bool inValue = false;
  auto endPair = [&] {
    // Only a pair that reached its "=" is kept; its value stays untrimmed until it is read.
    if (inValue) AddParameter(name, value);
    name.clear();
    value.clear();
    inValue = false;
  };
  for (const char* p = text; *p; ++p) {
    const char c = *p;
    if (c == '|') {
      endPair();
    } else if (c == '=' && !inValue) {
      inValue = true;
    } else if (inValue) {
      value += c;
    } else {
      name += c;
    }
  }
  endPair();
}

namespace {
struct LookupCache {
  TParameterList list;
  std::string text;
  std::size_t parses = 0;
};

LookupCache& cache() {
  static LookupCache c;
  return c;
}
}  // namespace

bool GetParameterValue(const char* text, std::string_view name, std::string& value) {
  value.clear();
  if (!text || !*text) return false;
  LookupCache& c = cache();
  if (c.text != text) {
    c.text = text;
    c.list.ParseParameters(text);
    ++c.parses;
  }
  const TParameter* p = c.list.FindParameter(name);
  if (!p) return false;
  value = std::string(text::trim(text::cutUtf8(p->Value, 255)));
  return true;
}

std::size_t ParameterCacheParseCount() { return cache().parses; }

}  // namespace rt
