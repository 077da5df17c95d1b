#pragma once
// Parameter strings: "Name=Value|Name=Value", their parsed form, and the module-wide cached
// lookup that command handlers use once per name.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class TParameter {
 public:
  TParameter(std::string_view name, std::string_view value);
  // A short text of at most 255 characters.
  std::string Name;
  std::string Value;
};

class TParameterList {
 public:
  void ClearParameters();
  // Trims the name; an empty name adds nothing. Duplicates are appended.
  void AddParameter(std::string_view name, std::string_view value);
  // The first parameter whose name equals `name`, both trimmed, ignoring ASCII case.
  TParameter* FindParameter(std::string_view name) const;
  void ParseParameters(const char* text);
  // The value (at most 255 characters, trimmed) of the first parameter of that name; false
  // and an empty value when there is none.
  bool GetValue(std::string_view name, std::string& value) const;
  // Removes the first parameter of that name; nothing when there is none.
  void RemoveParameter(std::string_view name);
  // The list as a parameter string: values exactly as stored, a blank for an empty value.
  std::string Text() const;
  // Writes Text() into a buffer of `size` bytes, cut (never inside a UTF-8 sequence) to fit;
  // false when it had to be cut.
  bool WriteToBuffer(char* buffer, std::size_t size) const;

  std::size_t Count() const { return items_.size(); }
  TParameter& operator[](std::size_t index) const { return *items_[index]; }

 private:
  std::vector<std::unique_ptr<TParameter>> items_;
};

// Name comparison of parameter strings: trimmed, ASCII letters upper-cased.
bool SameParameterName(std::string_view a, std::string_view b);

// The cached lookup: true and the value (at most 255 characters, trimmed) when the name is
// present; false and an empty value otherwise. An absent or empty text leaves the cache as
// it is.
bool GetParameterValue(const char* text, std::string_view name, std::string& value);

// Replaces the value of the first parameter of that name in the buffer's parameter string,
// or appends the pair when there is none; the value is trimmed, an empty name changes
// nothing. The buffer holds `size` bytes; false when the text had to be cut to fit.
bool SetParameterValue(char* buffer, std::size_t size, std::string_view name, std::string_view value);
// Grows the text as needed: the form the simulation run uses for its start text.
void SetParameterValue(std::string& parameters, std::string_view name, std::string_view value);

// The cached lookup for a parameter string of any length.
bool GetParameterValueStr(const std::string& text, std::string_view name, std::string& value);

// How many times the cached lookup has parsed a text (for tests of the cache).
std::size_t ParameterCacheParseCount();

}  // namespace rt
