/*
 * Converts "Name=Value|Name=Value" text to a list of pairs and back, and answers single lookups
 * from a parsed copy kept between calls. Both setters parse the text into a temporary list, change
 * or append one pair and write the text out again, leaving the kept copy alone. The lookup
 * compares the given text with the one it parsed last and parses again when they differ, so asking
 * many names of one text costs one parse. Where names repeat, the first match wins.
 */
#include "Rt_Param.h"

#include <algorithm>
#include <cstring>

#include "platform/Text.h"

namespace rt {
namespace text = halvane::text;

TParameter::TParameter(std::string_view name, std::string_view value) : Name(text::shortText(name)), Value(value) {}

void TParameterList::ClearParameters() { items_.clear(); }

void TParameterList::AddParameter(std::string_view name, std::string_view value) {
  // Characters past the 255th of a name are dropped before it is trimmed.
  const std::string cut = text::shortText(name);
  // This is a view into cut, which therefore has to stay a named local until the pair is stored.
  const std::string_view trimmed = text::trim(cut);
  if (trimmed.empty()) return;
  items_.push_back(std::make_unique<TParameter>(trimmed, value));
}

bool SameParameterName(std::string_view a, std::string_view b) {
  return text::equalsNoCase(text::trim(a), text::trim(b));
}

// The list keeps ownership. Adding parameters leaves the returned pointer valid, as each object
// has its own allocation; removing it or parsing again ends its life.
TParameter* TParameterList::FindParameter(std::string_view name) const {
  for (const auto& p : items_)
    if (SameParameterName(p->Name, name)) return p.get();
  return nullptr;
}

// The first "=" of a pair ends its name and later ones belong to the value: "A=1|B|C=x=y" gives A
// with "1" and C with "x=y", while B is dropped.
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

bool TParameterList::GetValue(std::string_view name, std::string& value) const {
  const TParameter* p = FindParameter(name);
  // The cut comes before the trim, so leading blanks count towards the 255.
  value = p ? std::string(text::trim(text::cutUtf8(p->Value, 255))) : std::string();
  return p != nullptr;
}

void TParameterList::RemoveParameter(std::string_view name) {
  const auto it =
      std::find_if(items_.begin(), items_.end(), [name](const auto& p) { return SameParameterName(p->Name, name); });
  if (it != items_.end()) items_.erase(it);
}

std::string TParameterList::Text() const {
  std::string result;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (i > 0) result += '|';
    // Nothing is escaped: a "|" inside a value would start a new pair at the next parse.
    result += items_[i]->Name + "=" + (items_[i]->Value.empty() ? std::string(" ") : items_[i]->Value);
  }
  return result;
}

bool TParameterList::WriteToBuffer(char* buffer, std::size_t size) const {
  if (!buffer || size == 0) return false;
  const std::string all = Text();
  // One byte is held back for the terminator. "A=1|B=2" in 6 bytes becomes "A=1|B", and a later
  // parse drops that B for want of a "=".
  const std::string fitted = text::cutUtf8(all, size - 1);
  std::memcpy(buffer, fitted.c_str(), fitted.size() + 1);
  return fitted.size() == all.size();
}

namespace {
void SetValueInList(TParameterList& list, std::string_view name, std::string_view value) {
  const std::string_view trimmed = text::trim(value);
  if (TParameter* p = list.FindParameter(name))
    p->Value = std::string(trimmed);
  else
    list.AddParameter(name, trimmed);
}
}  // namespace

bool SetParameterValue(char* buffer, std::size_t size, std::string_view name, std::string_view value) {
  if (!buffer || size == 0) return false;
  TParameterList list;
  // The buffer must be terminated on entry; the list holds copies, so it can be overwritten
  // afterwards.
  list.ParseParameters(buffer);
  SetValueInList(list, name, value);
  return list.WriteToBuffer(buffer, size);
}

void SetParameterValue(std::string& parameters, std::string_view name, std::string_view value) {
  TParameterList list;
  list.ParseParameters(parameters.c_str());
  SetValueInList(list, name, value);
  parameters = list.Text();
}

bool GetParameterValueStr(const std::string& text, std::string_view name, std::string& value) {
  return GetParameterValue(text.c_str(), name, value);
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
  // Cleared before text is read, so text must not point into value.
  value.clear();
  if (!text || !*text) return false;
  LookupCache& c = cache();
  // The kept text starts out empty and an empty text has returned above, so the first lookup
  // always parses.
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
