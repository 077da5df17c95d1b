// The netlist template language of the model editor: parsing and expanding a template whose
// pins and parameters come from small tables.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "models/Rt_DrevanTemplate.h"
#include "platform/Text.h"

namespace {

using Table = std::map<std::string, std::string>;

// Supplies the three things the base parser leaves to its user: tokens, parsers for nested text,
// and the values behind pins and parameters. Both lookups go through Find, so expansion depends on
// the input text and two constant tables alone.
class TableParser : public drevan::TAbstractNetlistTemplateParser {
 public:
  TableParser(std::string text, std::vector<std::string>* errors)
      : TAbstractNetlistTemplateParser(std::move(text), errors, {}, false) {}

 protected:
  std::unique_ptr<drevan::TAbstractNetlistTemplateToken> CreateToken() override {
    return std::make_unique<drevan::TAbstractNetlistTemplateToken>(this);
  }
  // Nested text gets this same class, so its pins and parameters resolve from the same tables.
  std::unique_ptr<drevan::TAbstractNetlistTemplateParser> CreateSubParser(const std::string& text) override {
    return std::make_unique<TableParser>(text, Errors);
  }
  std::string ResolvePin(const std::string& id, const drevan::TParameterDataList*) override { return Find(kNets, id); }
  std::string ResolveParameter(const std::string& name) override { return Find(kValues, name); }

 private:
  // Keys are upper-cased before the lookup, so table entries must be in upper case: "model" finds
  // MODEL and gives "D1N4148". An unknown key gives an empty string, just as EMPTY does.
  static std::string Find(const Table& table, const std::string& key) {
    const auto it = table.find(halvane::text::asciiUpper(key));
    return it == table.end() ? std::string() : it->second;
  }
  inline static const Table kNets = {{"1", "IN"}, {"2", "0"}, {"3", "OUT"}};
  inline static const Table kValues = {{"R", "1k"}, {"MODEL", "D1N4148"}, {"EMPTY", ""}, {"L", "1u 2u"}};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Declared before the parser, which holds their address, so the errors outlive it.
  std::vector<std::string> errors, lines;
  TableParser parser(fuzz::Text(data, size), &errors);
  parser.Parse();
  parser.Evaluate(lines, nullptr);
  return 0;
}
