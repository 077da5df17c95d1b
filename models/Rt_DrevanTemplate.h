#pragma once
// The netlist template language: the named parameter values a template reads, its tokens, and
// the parser and evaluator that turn a template into SPICE netlist lines. Pins and parameters
// are resolved by a derived parser that knows where they come from.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace drevan {

// Parameter types of the schematic and the model editors.
enum TParamType : std::uint8_t { ptString = 0, ptBoolean = 1, ptInteger = 2, ptFloat = 3 };

class TParameterData {
 public:
  TParameterData() = default;
  TParameterData(const TParameterData&) = default;

  std::string Name;
  std::string Value;
  std::uint8_t ParamType = ptString;
  // Bit 0: the name is read-only; bit 1: the value is read-only.
  std::uint8_t ReadOnlyState = 0;
  bool IsComponentParameter = false;
};

// Named values, the first of a name (ignoring case) winning; the list owns its items.
class TParameterDataList {
 public:
  // The index of the new item, or -1 (and the item is dropped) when its name is taken.
  int Add(std::unique_ptr<TParameterData> item);
  int AddValue(std::string_view name, std::string_view value);
  void AddCopies(const TParameterDataList* other);
  TParameterData* Items(int index) const;
  TParameterData* Find(std::string_view name) const;
  // Frees the item at that index; nothing outside 0 to Count()-1.
  void Delete(int index);
  int Count() const { return static_cast<int>(items_.size()); }

 private:
  std::vector<std::unique_ptr<TParameterData>> items_;
};

enum TTemplateTokenType : std::uint8_t {
  ttText = 0,
  ttLineBreak = 1,
  ttFirstGroup = 2,
  ttSecondGroup = 3,
  ttPin = 4,
  ttParameter = 5,
  ttQuietParameter = 6,
  ttIfValue = 7,
  ttIfValueElse = 8,
  ttIfNoValue = 9,
  ttIfNoValueElse = 10,
  ttRestIfValue = 11,
  ttRestIfNotBlank = 12,
};

// Port modes handed to the pin hook: analogue, input, output, voltage.
enum TPortMode : std::uint8_t { pmAnalog = 0, pmInput = 1, pmOutput = 2, pmVoltage = 3 };

// The pin hook receives its receiver, the net name (at most 255 characters), the port mode
// and a result buffer of kPinHookResultSize bytes preset to the net name.
using TPinHookProc = void (*)(void* receiver, const char* netName, std::uint8_t portMode, char* result);
struct TPinHook {
  TPinHookProc Code = nullptr;
  void* Receiver = nullptr;
};
inline constexpr std::size_t kPinHookResultSize = 256;

// Sub-parsers nest once per construct; deeper nesting than this is refused with an error.
inline constexpr int kMaxTemplateNesting = 64;

class TAbstractNetlistTemplateParser;

class TAbstractNetlistTemplateToken {
 public:
  explicit TAbstractNetlistTemplateToken(TAbstractNetlistTemplateParser* parser) : Parser(parser) {}
  virtual ~TAbstractNetlistTemplateToken() = default;

  TAbstractNetlistTemplateParser* Parser;
  std::uint8_t TokenType = ttText;
  std::string Text;
  std::unique_ptr<TAbstractNetlistTemplateParser> Part1;
  std::unique_ptr<TAbstractNetlistTemplateParser> Part2;
};

class TAbstractNetlistTemplateParser {
 public:
  TAbstractNetlistTemplateParser(std::string templateText, std::vector<std::string>* errors, TPinHook pinHook,
                                 bool silent);
  virtual ~TAbstractNetlistTemplateParser();
  TAbstractNetlistTemplateParser(const TAbstractNetlistTemplateParser&) = delete;
  TAbstractNetlistTemplateParser& operator=(const TAbstractNetlistTemplateParser&) = delete;

  void Parse();
  // Appends the template's output to `lines`; `parameters` may be null, and the values then
  // come from ResolveParameter.
  void Evaluate(std::vector<std::string>& lines, const TParameterDataList* parameters);
  void ReportError(const std::string& message);

  int Count() const { return static_cast<int>(tokens_.size()); }
  TAbstractNetlistTemplateToken* Token(int index) const { return tokens_[static_cast<std::size_t>(index)].get(); }

  std::string Template;
  TAbstractNetlistTemplateParser* ParentParser = nullptr;
  std::vector<std::string>* Errors;
  TPinHook PinHook;
  std::uint8_t GroupMode = 0;
  bool Silent;
  bool FirstGroupSeen = false;
  bool SecondGroupSeen = false;

 protected:
  virtual std::unique_ptr<TAbstractNetlistTemplateToken> CreateToken() = 0;
  virtual std::unique_ptr<TAbstractNetlistTemplateParser> CreateSubParser(const std::string& text) = 0;
  virtual std::string ResolvePin(const std::string& portId, const TParameterDataList* parameters) = 0;
  virtual std::string ResolveParameter(const std::string& name) = 0;

 private:
  std::unique_ptr<TAbstractNetlistTemplateToken> NextToken();
  std::unique_ptr<TAbstractNetlistTemplateToken> NewToken(std::uint8_t type, std::string text = {});
  std::string ReadName();
  bool ReadSeparatedPart(bool required, std::string& part);
  std::unique_ptr<TAbstractNetlistTemplateParser> SubParser(const std::string& text, std::uint8_t groupMode = 0);
  int Depth() const;

  std::string ParameterValue(const std::string& name, const TParameterDataList* parameters);
  void EvaluateToken(const TAbstractNetlistTemplateToken& token, std::vector<std::string>& lines,
                     const TParameterDataList* parameters);
  void EvaluatePin(const std::string& portId, std::vector<std::string>& lines, const TParameterDataList* parameters);
  void EvaluateRest(const TAbstractNetlistTemplateToken& token, std::vector<std::string>& lines,
                    const TParameterDataList* parameters);

  std::vector<std::unique_ptr<TAbstractNetlistTemplateToken>> tokens_;
  std::size_t position_ = 0;
};

// The designator with the SPICE prefix in front, unless it already starts with the prefix's
// letter (ignoring case); an empty designator stays empty.
std::string ApplySpicePrefix(const std::string& designator, const std::string& prefix);

// Where ReportError sends a message when the parser has no error list: the error box unless
// something else is installed (tests).
using TErrorBoxHandler = void (*)(const std::string& message);
void SetTemplateErrorBox(TErrorBoxHandler handler);

}  // namespace drevan
