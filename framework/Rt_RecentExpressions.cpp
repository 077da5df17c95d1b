/*
 * Holds a module's filter expressions behind a leading "(All)" entry, filled from one file on
 * construction and written out on destruction. A marker in the module's section decides whether a
 * file is read as numbered entries or as the older text with blank lines between expressions; both
 * readers append through AddExpression, which applies the capacity. Saving writes the same section
 * to the registry and then to the per-user file, while the constructor reads from files alone.
 * Move is the operation that calls the change listeners.
 */
#include "Rt_RecentExpressions.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <set>
#include <string_view>

#include "Rt_Util.h"
#include "platform/BoundaryGuard.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "platform/Text.h"

namespace rt {

TRecentExpressionList* RecentExpressions = nullptr;

namespace fs = std::filesystem;

namespace {
const char* const kRegistryKey = "Software\\Ostrel\\Halvane";
const char* const kCrLf = "\r\n";
constexpr std::string_view kExpressionKey = "RecentExpression";

// The entry number of a key "RecentExpressionN" written as the list writes it, else 0.
int StoredEntryNumber(std::string_view key) {
  // The key must be longer than the prefix, so at least one character is left to be read as a
  // number.
  if (key.size() <= kExpressionKey.size() ||
      !halvane::text::equalsNoCase(key.substr(0, kExpressionKey.size()), kExpressionKey))
    return 0;
  const std::string_view digits = key.substr(kExpressionKey.size());
  int n = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // Printing the number again rejects spellings such as "007", which would otherwise share entry
  // 7. "RecentExpressionCount" has the same prefix and fails here because "Count" is no number. A
  // negative number does pass, and the loader filters it out.
  if (error != std::errc() || end != digits.data() + digits.size() || std::to_string(n) != digits) return 0;
  return n;
}
}  // namespace

TRecentExpressionList::TRecentExpressionList(std::string moduleName) : moduleName_(std::move(moduleName)) {
  // Pushed directly because AddExpression refuses an empty expression. It has to come before the
  // loading, since saving skips index 0 and the capacity counts this entry.
  entries_.push_back({"", std::make_unique<TRecentExpression>(TRecentExpression{"", "(All)", true})});
  const std::string user = UserFileName();
  // The example file is a substitute for a missing user file; the two are not merged.
  if (!user.empty() && fs::is_regular_file(user))
    LoadFromFile(user);
  else
    LoadFromFile(ExampleFileName());
}

// A list that cannot be saved keeps the stored one; nothing may escape a destructor.
TRecentExpressionList::~TRecentExpressionList() {
  halvane::platform::guarded([this] { Save(); });
}

std::string TRecentExpressionList::SectionName() const { return "Recent " + moduleName_ + " Filter Expressions"; }

std::string TRecentExpressionList::UserFileName() const {
  const std::string folder = GetUserDataFolder();
  return folder.empty() ? std::string() : (fs::path(folder) / (moduleName_ + "RecentFilters.Txt")).string();
}

std::string TRecentExpressionList::ExampleFileName() const {
  return (fs::path(GetHostFolder()) / "System" / ("Example" + moduleName_ + "Filters.Txt")).string();
}

void TRecentExpressionList::AddExpression(const std::string& expression, const std::string& description) {
  if (expression.empty()) return;
  // Duplicates are not looked for. In a full list the entry just appended is the one taken off
  // again, so those already there keep their places.
  entries_.push_back(
      {expression, std::make_unique<TRecentExpression>(TRecentExpression{expression, description, false})});
  if (entries_.size() > kCapacity) entries_.pop_back();
}

void TRecentExpressionList::Delete(std::size_t index) {
  if (index < entries_.size()) entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
}

// The entry ends up at index "to" in either direction, because the insertion happens after the
// removal: moving 1 to 3 in A B C D leaves A C D, then A C D B. Pointers from ItemAt survive, as
// just their owners move. A rejected move, or one onto itself, notifies nobody.
void TRecentExpressionList::Move(std::size_t from, std::size_t to) {
  if (from == to || from >= entries_.size() || to >= entries_.size()) return;
  Entry moved = std::move(entries_[from]);
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(from));
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(to), std::move(moved));
  const auto snapshot = listeners_;  // a listener may remove itself
  // A listener removed during this round is still called if its turn comes later, because the copy
  // holds it.
  for (const auto& [id, listener] : snapshot) listener(*this);
}

// The list keeps ownership; the pointer is good until the entry is deleted or the list goes.
TRecentExpression* TRecentExpressionList::ItemAt(std::size_t index) const {
  return index < entries_.size() ? entries_[index].Object.get() : nullptr;
}

int TRecentExpressionList::IndexOf(const std::string& text) const {
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (halvane::text::equalsNoCase(entries_[i].Text, text)) return static_cast<int>(i);
  return -1;
}

int TRecentExpressionList::AddChangeListener(TChangeListener listener) {
  listeners_.emplace_back(nextListener_, std::move(listener));
  // The number is stored first and advanced afterwards. Numbers are not handed out twice, so
  // removing with an old one has no effect on later listeners.
  return nextListener_++;
}

void TRecentExpressionList::RemoveChangeListener(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

// Makes an expression fit on one stored line: "a|b" becomes "a||b", and a, line break, b becomes
// "a|b".
std::string TRecentExpressionList::EscapeExpression(const std::string& expression) {
  std::string out;
  for (std::size_t i = 0; i < expression.size(); ++i) {
    const char c = expression[i];
    if (c == '|') {
      out += "||";
    } else if (c == '\r' || c == '\n') {
      // A line break of any kind becomes one "|"; a bare one would break the stored line.
      if (c == '\r' && i + 1 < expression.size() && expression[i + 1] == '\n') ++i;
      out += '|';
    } else {
      out += c;
    }
  }
  return out;
}

std::string TRecentExpressionList::UnescapeExpression(const std::string& stored) {
  // Read from the end, as the stored texts were always read: "||" is one "|", a single "|"
  // is a line break.
  std::string reversed;
  // The direction decides how an odd run of bars is paired: in "a|||b" the last two make one "|"
  // and the first is the line break before it.
  std::size_t i = stored.size();
  while (i > 0) {
    const char c = stored[--i];
    if (c != '|') {
      reversed += c;
    } else if (i > 0 && stored[i - 1] == '|') {
      reversed += '|';
      --i;
    } else {
      // Written backwards because the whole text is reversed at the end, which turns it into
      // "\r\n".
      reversed += "\n\r";
    }
  }
  return std::string(reversed.rbegin(), reversed.rend());
}

// Adds to the entries already present instead of replacing them.
void TRecentExpressionList::LoadFromFile(const std::string& fileName) {
  if (fileName.empty() || !fs::is_regular_file(fileName)) return;
  const halvane::platform::IniFile ini(fileName);
  const std::string section = SectionName();
  // A file without the marker, or without this module's section, is taken as the old format.
  if (!halvane::text::equalsNoCase(ini.readString(section, "NewFileFormat", ""), "True"))
    return LoadOldFormat(fileName);
  LoadNewFormat(ini);
}

void TRecentExpressionList::LoadNewFormat(const halvane::platform::IniFile& ini) {
  const std::string section = SectionName();
  // Entries 1 to the stored count, in order: only those the section holds are looked at, and
  // none once the list is full, so that a damaged count costs nothing.
  const int count = ini.readInteger(section, "RecentExpressionCount", 0);
  // The set puts the numbers in numeric order, 9 before 10, whatever the order of the keys in the
  // file.
  std::set<int> stored;
  for (const std::string& key : ini.keys(section))
    if (const int n = StoredEntryNumber(key); n > 0 && n <= count) stored.insert(n);
  for (const int n : stored) {
    if (entries_.size() >= kCapacity) break;
    const std::string expression =
        UnescapeExpression(ini.readString(section, "RecentExpression" + std::to_string(n), ""));
    if (!expression.empty())
      AddExpression(expression, ini.readString(section, "RecentDescription" + std::to_string(n), ""));
  }
}

void TRecentExpressionList::LoadOldFormat(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  std::string expression;
  for (std::string line; std::getline(in, line);) {
    // The file is opened in binary mode, so the "\r" of a Windows line ending is still there; left
    // in place it would keep a blank line from being seen as empty.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) {
      // Several blank lines in a row do no harm, as AddExpression ignores the empty text between
      // them.
      AddExpression(expression, "");
      expression.clear();
    } else {
      expression += (expression.empty() ? "" : kCrLf) + line;
    }
  }
  // The last expression counts even when no empty line ends the file.
  AddExpression(expression, "");
}

void TRecentExpressionList::SaveTo(halvane::platform::IniSections& ini) const {
  const std::string section = SectionName();
  // Without this, a list that has become shorter would leave its former higher-numbered keys
  // behind.
  ini.eraseSection(section);
  ini.writeString(section, "NewFileFormat", "True");
  // The count includes "(All)", and the numbers written below start at 2: with "(All)", X and Y
  // the count is 3, X is stored as 2 and Y as 3. The loader accepts numbers up to the count, so
  // both must keep the same base.
  ini.writeInteger(section, "RecentExpressionCount", static_cast<int>(entries_.size()));
  for (std::size_t index = 1; index < entries_.size(); ++index) {
    const std::string n = std::to_string(index + 1);
    // Taken from the object, so a change made through ItemAt is saved, whereas IndexOf compares
    // the entry's own text.
    ini.writeString(section, "RecentExpression" + n, EscapeExpression(entries_[index].Object->Expression));
    ini.writeString(section, "RecentDescription" + n, entries_[index].Object->Description);
  }
}

void TRecentExpressionList::Save() {
  halvane::platform::RegistryIniFile registry(kRegistryKey);
  // The registry comes first, so it gets the list even when there is no user data folder.
  SaveTo(registry);
  const std::string user = UserFileName();
  if (user.empty()) return;
  halvane::platform::IniFile file(user);
  SaveTo(file);
  file.save();
}

}  // namespace rt
