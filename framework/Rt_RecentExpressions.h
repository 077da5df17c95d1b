#pragma once
// The recent filter expressions of a server module: loaded from the per-user file (or the
// example file beside the host) when the module is created, saved to the registry and the
// per-user file when it is released. Entry 0 is always "(All)".

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace halvane::platform {
class IniFile;
class IniSections;
}  // namespace halvane::platform

namespace rt {

struct TRecentExpression {
  std::string Expression;
  std::string Description;
  bool IsAll = false;
};

class TRecentExpressionList {
 public:
  using TChangeListener = std::function<void(TRecentExpressionList&)>;
  static constexpr std::size_t kCapacity = 100;  // entries, "(All)" included

  // Loads the list of the named module.
  explicit TRecentExpressionList(std::string moduleName);
  // Saves the list.
  ~TRecentExpressionList();
  TRecentExpressionList(const TRecentExpressionList&) = delete;
  TRecentExpressionList& operator=(const TRecentExpressionList&) = delete;

  void AddExpression(const std::string& expression, const std::string& description);
  void Delete(std::size_t index);
  void Move(std::size_t from, std::size_t to);
  TRecentExpression* ItemAt(std::size_t index) const;
  std::size_t Count() const { return entries_.size(); }
  // The entry's text, compared without regard to case; -1 when absent.
  int IndexOf(const std::string& text) const;

  // Returns a number that RemoveChangeListener takes back.
  int AddChangeListener(TChangeListener listener);
  void RemoveChangeListener(int id);

  void LoadFromFile(const std::string& fileName);
  // Adds the entries of the list's section in a file of the numbered format.
  void LoadNewFormat(const halvane::platform::IniFile& ini);
  void Save();

  const std::string& ModuleName() const { return moduleName_; }
  std::string SectionName() const;
  // Empty when there is no user data folder: then nothing is read or written there.
  std::string UserFileName() const;
  std::string ExampleFileName() const;

  static std::string EscapeExpression(const std::string& expression);
  static std::string UnescapeExpression(const std::string& stored);

 private:
  struct Entry {
    std::string Text;
    std::unique_ptr<TRecentExpression> Object;
  };
  void SaveTo(halvane::platform::IniSections& ini) const;
  void LoadOldFormat(const std::string& fileName);

  std::vector<Entry> entries_;
  std::string moduleName_;
  std::vector<std::pair<int, TChangeListener>> listeners_;
  int nextListener_ = 1;
};

// The module-wide list of this plug-in, made and freed by the server module.
extern TRecentExpressionList* RecentExpressions;

}  // namespace rt
