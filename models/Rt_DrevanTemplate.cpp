/*
 * Turns a netlist template into output lines in two passes. Parse cuts the text into tokens, and a
 * construct with inner text gets sub-parsers that are parsed at once, so the result is a tree.
 * Evaluate then walks that tree and writes to one shared list of lines, where output continues the
 * last line until a line break token starts another. Parse must run before Evaluate; evaluation
 * leaves the tokens unchanged, so one parse can serve several parameter lists. Values come from
 * the given list or, without one, from the derived class, which also resolves the pins.
 */
#include "Rt_DrevanTemplate.h"

#include "SimParameterNames.h"
#include "framework/DAVClientMessageBox.h"
#include "platform/Text.h"

namespace drevan {
namespace text = halvane::text;

namespace {

// Each of these characters opens a construct and ends a run of plain text. "]" is missing on
// purpose of the scan: outside a group it is ordinary text.
constexpr std::string_view kSpecialChars = "#%&?@[\\~";
// Whichever of these opens a part must also close it, so the others can appear inside: "/a,b/"
// holds "a,b".
constexpr std::string_view kSeparators = ",./;|";

bool isSpecial(char c) { return kSpecialChars.find(c) != std::string_view::npos; }
bool isSeparator(char c) { return kSeparators.find(c) != std::string_view::npos; }
bool isNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

void removeTrailingBlanks(std::string& line) {
  while (!line.empty() && static_cast<unsigned char>(line.back()) <= 32) line.pop_back();
}

// Appends `more` to `lines`: its first line continues the current line.
void appendLines(std::vector<std::string>& lines, const std::vector<std::string>& more) {
  // `lines` must already hold a line, since its last one is extended. Appending "c","d" to "a","b"
  // gives "a","bc","d".
  if (more.empty()) return;
  lines.back() += more.front();
  lines.insert(lines.end(), more.begin() + 1, more.end());
}

void showErrorBox(const std::string& message) { rt::ShowError(message); }
// Shared by all parsers of the program, not kept per parser.
TErrorBoxHandler errorBox = showErrorBox;

}  // namespace

// ---- Parameter values -------------------------------------------------------------------------

int TParameterDataList::Add(std::unique_ptr<TParameterData> item) {
  // A refused item is freed when `item` goes out of scope, so the caller must not keep a raw
  // pointer to it.
  if (!item || Find(item->Name)) return -1;
  items_.push_back(std::move(item));
  return Count() - 1;
}

int TParameterDataList::AddValue(std::string_view name, std::string_view value) {
  auto item = std::make_unique<TParameterData>();
  item->Name = name;
  item->Value = value;
  return Add(std::move(item));
}

void TParameterDataList::AddCopies(const TParameterDataList* other) {
  if (!other) return;
  // Names already in the list keep their present values, so lists should be added in order of
  // priority. Passing the list to itself adds nothing, because each name is found.
  for (const auto& item : other->items_) Add(std::make_unique<TParameterData>(*item));
}

void TParameterDataList::Delete(int index) {
  // Later items move down by one index. Pointers to the other items stay valid, since the vector
  // holds pointers and not the items themselves.
  if (index >= 0 && index < Count()) items_.erase(items_.begin() + index);
}

TParameterData* TParameterDataList::Items(int index) const {
  return index >= 0 && index < Count() ? items_[static_cast<std::size_t>(index)].get() : nullptr;
}

// The list keeps ownership of the returned item; the pointer is good until that item is deleted or
// the list is destroyed.
TParameterData* TParameterDataList::Find(std::string_view name) const {
  for (const auto& item : items_)
    if (text::equalsNoCase(item->Name, name)) return item.get();
  return nullptr;
}

// Only the first letters are compared. With prefix "X", "U1" becomes "XU1" and "x1" stays as it
// is; with prefix "XA", "X1" also stays unchanged.
std::string ApplySpicePrefix(const std::string& designator, const std::string& prefix) {
  if (designator.empty() || prefix.empty()) return designator;
  if (text::equalsNoCase(designator.substr(0, 1), prefix.substr(0, 1))) return designator;
  return prefix + designator;
}

// A null handler brings back the standard error box, so errorBox can be called without a check.
void SetTemplateErrorBox(TErrorBoxHandler handler) { errorBox = handler ? handler : showErrorBox; }

// ---- Parser -----------------------------------------------------------------------------------

TAbstractNetlistTemplateParser::TAbstractNetlistTemplateParser(std::string templateText,
                                                               std::vector<std::string>* errors, TPinHook pinHook,
                                                               bool silent)
    : Template(std::move(templateText)), Errors(errors), PinHook(pinHook), Silent(silent) {}

TAbstractNetlistTemplateParser::~TAbstractNetlistTemplateParser() = default;

// Silent comes first: it drops the message even when an error list is present.
void TAbstractNetlistTemplateParser::ReportError(const std::string& message) {
  if (Silent) return;
  if (Errors)
    Errors->push_back(message);
  else
    errorBox(message);
}

// Counts the parsers above this one, so the outermost parser has depth 0.
int TAbstractNetlistTemplateParser::Depth() const {
  int depth = 0;
  for (const auto* p = ParentParser; p; p = p->ParentParser) ++depth;
  return depth;
}

// Starts from scratch, so it can be repeated after Template has changed. NextToken returns null at
// the end of the text and also after an error; the tokens read before an error are kept and will
// be evaluated.
void TAbstractNetlistTemplateParser::Parse() {
  tokens_.clear();
  position_ = 0;
  FirstGroupSeen = SecondGroupSeen = false;
  while (auto token = NextToken()) tokens_.push_back(std::move(token));
}

std::unique_ptr<TAbstractNetlistTemplateToken> TAbstractNetlistTemplateParser::NewToken(std::uint8_t type,
                                                                                        std::string tokenText) {
  auto token = CreateToken();
  token->TokenType = type;
  token->Text = std::move(tokenText);
  return token;
}

std::unique_ptr<TAbstractNetlistTemplateParser> TAbstractNetlistTemplateParser::SubParser(const std::string& part,
                                                                                          std::uint8_t groupMode) {
  // The outermost parser counts as a level, so with a limit of 64 the deepest sub-parser has depth
  // 63. The null result ends the parse of the caller too.
  if (Depth() + 1 >= kMaxTemplateNesting) {
    ReportError("Template nested too deeply");
    return nullptr;
  }
  auto sub = CreateSubParser(part);
  // The parent must be set before Parse, because parsing can create further sub-parsers and Depth
  // follows this chain to count them.
  sub->ParentParser = this;
  sub->GroupMode = groupMode;
  sub->Parse();
  return sub;
}

// Quotes allow characters that isNameChar refuses, such as the blank in @"Max Power". An empty
// result covers a missing name, an empty pair of quotes and an unclosed quote alike.
std::string TAbstractNetlistTemplateParser::ReadName() {
  std::string name;
  if (position_ < Template.size() && Template[position_] == '"') {
    const auto close = Template.find('"', position_ + 1);
    if (close == std::string::npos) {
      // No name, and nothing left: the construct then says what it lacks.
      ReportError("Expected closing delimiter");
      position_ = Template.size();
      return name;
    }
    name = Template.substr(position_ + 1, close - position_ - 1);
    position_ = close + 1;
    return name;
  }
  while (position_ < Template.size() && isNameChar(Template[position_])) name += Template[position_++];
  return name;
}

// Reads one part and leaves the position just after its closing separator. With `required` false,
// a missing opening separator is no error, but an unclosed part is still reported.
bool TAbstractNetlistTemplateParser::ReadSeparatedPart(bool required, std::string& part) {
  part.clear();
  if (position_ >= Template.size() || !isSeparator(Template[position_])) {
    if (required) ReportError("Expected Separator Character");
    return false;
  }
  // The next occurrence of the same character closes the part, so a construct inside a part needs
  // a different separator: "?A/x ?B,y,/" works because the inner one uses commas.
  const auto close = Template.find(Template[position_], position_ + 1);
  if (close == std::string::npos) {
    ReportError("Expected closing Separator");
    position_ = Template.size();
    return false;
  }
  part = Template.substr(position_ + 1, close - position_ - 1);
  position_ = close + 1;
  return true;
}

std::unique_ptr<TAbstractNetlistTemplateToken> TAbstractNetlistTemplateParser::NextToken() {
  if (position_ >= Template.size()) return nullptr;
  const char c = Template[position_];
  // Plain text up to the next special character becomes a single token.
  if (!isSpecial(c)) {
    const std::size_t start = position_;
    while (position_ < Template.size() && !isSpecial(Template[position_])) ++position_;
    return NewToken(ttText, Template.substr(start, position_ - start));
  }
  ++position_;
  std::string name;
  switch (c) {
    case '\\': {
      // A backslash at the very end of the template ends the parse and gives no output.
      if (position_ >= Template.size()) return nullptr;
      if (Template[position_] == 'n' || Template[position_] == 'N') {
        ++position_;
        return NewToken(ttLineBreak);
      }
      // The backslash is no escape for other characters: it is output itself, and the next
      // character is read as usual, so "\@R" gives a backslash followed by the value of R.
      return NewToken(ttText, "\\");
    }
    case '@':
    case '&': {
      name = ReadName();
      if (name.empty()) {
        ReportError("Expected parameter name");
        return nullptr;
      }
      return NewToken(c == '@' ? ttParameter : ttQuietParameter, name);
    }
    case '%': {
      if (position_ < Template.size() && Template[position_] == '%') {
        ++position_;
        return NewToken(ttText, "%");
      }
      while (position_ < Template.size() && isNameChar(Template[position_])) name += Template[position_++];
      // Pin names cannot be quoted. A mode letter stays part of the name here; EvaluatePin splits
      // it off.
      if (name.empty()) {
        ReportError("Expected Alphanumeric Pin ID after % character");
        return nullptr;
      }
      return NewToken(ttPin, name);
    }
    case '?':
    case '~': {
      name = ReadName();
      if (name.empty()) {
        ReportError("Expected parameter name");
        return nullptr;
      }
      std::string first, second;
      // An empty first part is refused as well, so "?R//" is an error.
      if (!ReadSeparatedPart(true, first) || first.empty()) {
        ReportError("Expected separator character after parameter name");
        return nullptr;
      }
      // A separator directly after the first part opens the else part: "?R/yes//no/" has the parts
      // "yes" and "no". Literal text after the construct must therefore not begin with a separator
      // character.
      const bool hasElse = position_ < Template.size() && isSeparator(Template[position_]);
      if (hasElse && !ReadSeparatedPart(false, second)) return nullptr;
      const std::uint8_t type =
          c == '?' ? (hasElse ? ttIfValueElse : ttIfValue) : (hasElse ? ttIfNoValueElse : ttIfNoValue);
      auto token = NewToken(type, name);
      // SubParser fails only at the nesting limit and has then reported it.
      if (!(token->Part1 = SubParser(first))) return nullptr;
      if (hasElse && !(token->Part2 = SubParser(second))) return nullptr;
      return token;
    }
    case '#': {
      // The name is optional: "#R/x/" depends on the value of R, "#/x/" on whether the rest gives
      // output.
      name = ReadName();
      std::string first;
      if (!ReadSeparatedPart(true, first) || first.empty()) {
        ReportError(name.empty() ? "Expected separator character after # character"
                                 : "Expected separator character after parameter name");
        return nullptr;
      }
      const std::string rest = Template.substr(position_);
      // Moving to the end makes this the last token of its parser. Several "#" constructs in a row
      // therefore nest, each in the rest of the one before, and count towards the nesting limit.
      position_ = Template.size();  // the rest belongs to this token
      auto token = NewToken(name.empty() ? ttRestIfNotBlank : ttRestIfValue, name);
      if (!(token->Part1 = SubParser(first)) || !(token->Part2 = SubParser(rest))) return nullptr;
      return token;
    }
    case '[': {
      std::string content;
      // The first "]" closes the group, so groups cannot contain one another.
      const auto close = Template.find(']', position_);
      if (close == std::string::npos) {
        ReportError("Expected closing brace ]");
        position_ = Template.size();
      } else {
        content = Template.substr(position_, close - position_);
        position_ = close + 1;
      }
      // With these starting values a later group becomes a text token with an empty Text, which is
      // why it adds nothing to the output.
      std::uint8_t type = ttText, mode = 0;
      if (!FirstGroupSeen) {
        FirstGroupSeen = true;
        type = ttFirstGroup;
        // Modes 1 and 2 are the values of pmInput and pmOutput; EvaluatePin uses them for pins
        // without a mode letter of their own.
        mode = 1;
      } else if (!SecondGroupSeen) {
        SecondGroupSeen = true;
        type = ttSecondGroup;
        mode = 2;
      }
      // A third group is parsed like the others but never output.
      auto token = NewToken(type);
      if (!(token->Part1 = SubParser(content, mode))) return nullptr;
      return token;
    }
    default:
      // Each character of kSpecialChars has a case above. One added there without a case would end
      // the parse at this point without a message.
      return nullptr;
  }
}

// ---- Evaluation -------------------------------------------------------------------------------

void TAbstractNetlistTemplateParser::Evaluate(std::vector<std::string>& lines, const TParameterDataList* parameters) {
  // The token code writes to lines.back(), so there has to be a line before the first token.
  if (lines.empty()) lines.emplace_back();
  for (const auto& token : tokens_) EvaluateToken(*token, lines, parameters);
}

// A missing parameter and one with an empty value both give an empty text, which the conditions
// treat as no value. The designator is special when a list is given: it is returned with its SPICE
// prefix, or bare after an error message when there is no prefix.
std::string TAbstractNetlistTemplateParser::ParameterValue(const std::string& name,
                                                           const TParameterDataList* parameters) {
  if (!parameters) return ResolveParameter(name);
  const TParameterData* item = parameters->Find(name);
  if (!item) return {};
  if (!text::equalsNoCase(name, kParamDesignator)) return item->Value;
  const TParameterData* prefix = parameters->Find(kParamSpicePrefix);
  if (!prefix || prefix->Value.empty()) {
    ReportError("No Spice Prefix specified");
    return item->Value;
  }
  return ApplySpicePrefix(item->Value, prefix->Value);
}

void TAbstractNetlistTemplateParser::EvaluateToken(const TAbstractNetlistTemplateToken& token,
                                                   std::vector<std::string>& lines,
                                                   const TParameterDataList* parameters) {
  auto evaluatePart = [&](const std::unique_ptr<TAbstractNetlistTemplateParser>& part) {
    if (part) part->Evaluate(lines, parameters);
  };
  switch (token.TokenType) {
    case ttText:
      lines.back() += token.Text;
      return;
    case ttLineBreak:
      lines.emplace_back();
      return;
    case ttFirstGroup:
    case ttSecondGroup:
      // The brackets were removed while parsing and are written again around the content.
      lines.back() += "[";
      evaluatePart(token.Part1);
      lines.back() += "]";
      return;
    case ttPin:
      EvaluatePin(token.Text, lines, parameters);
      return;
    case ttParameter:
    case ttQuietParameter: {
      const std::string value = ParameterValue(token.Text, parameters);
      if (!value.empty()) {
        lines.back() += value;
        return;
      }
      // Drops the blanks that were meant to separate the missing value, so "R1 1 2 @Tol" ends in
      // "2". The quiet form does the same without a message.
      removeTrailingBlanks(lines.back());
      if (token.TokenType == ttParameter) ReportError("Parameter Undefined (" + token.Text + ")");
      return;
    }
    case ttIfValue:
    case ttIfValueElse:
    case ttIfNoValue:
    case ttIfNoValueElse: {
      const bool hasValue = !ParameterValue(token.Text, parameters).empty();
      const bool wantsValue = token.TokenType == ttIfValue || token.TokenType == ttIfValueElse;
      const bool hasElse = token.TokenType == ttIfValueElse || token.TokenType == ttIfNoValueElse;
      // "?" chooses the first part when there is a value, "~" when there is none. Without an else
      // part the other case gives no output.
      if (hasValue == wantsValue)
        evaluatePart(token.Part1);
      else if (hasElse)
        evaluatePart(token.Part2);
      return;
    }
    case ttRestIfValue:
    case ttRestIfNotBlank:
      EvaluateRest(token, lines, parameters);
      return;
    default:
      ReportError("Internal Error parsing conditional statement");
  }
}

void TAbstractNetlistTemplateParser::EvaluatePin(const std::string& portId, std::vector<std::string>& lines,
                                                 const TParameterDataList* parameters) {
  std::string net = ResolvePin(portId, parameters);
  char modeLetter = 0;
  // The full id is tried first, so a port really named "3V" wins. Otherwise "%3V" means port "3"
  // in voltage mode. An id of one character is not split, as nothing would be left to look up.
  if (net.empty() && portId.size() > 1) {
    const char last = text::asciiUpper(portId.substr(portId.size() - 1))[0];
    if (last == 'A' || last == 'I' || last == 'O' || last == 'V') {
      net = ResolvePin(portId.substr(0, portId.size() - 1), parameters);
      modeLetter = last;
    }
  }
  if (net.empty()) {
    ReportError("Could not map Pin (" + portId + ")");
    return;
  }
  // A mode letter overrides the mode of the group. Outside a group GroupMode is 0, which is
  // pmAnalog.
  std::uint8_t mode = GroupMode;
  switch (modeLetter) {
    case 'A':
      mode = pmAnalog;
      break;
    case 'I':
      mode = pmInput;
      break;
    case 'O':
      mode = pmOutput;
      break;
    case 'V':
      mode = pmVoltage;
      break;
    default:
      break;
  }
  if (!PinHook.Code) {
    lines.back() += net;
    return;
  }
  const std::string shortNet = text::shortText(net);
  char result[kPinHookResultSize];
  // The buffer starts with the net name, so a hook that writes nothing leaves the net name as the
  // output.
  text::copyToBuffer(shortNet, result, sizeof result);
  PinHook.Code(PinHook.Receiver, shortNet.c_str(), mode, result);
  // Ends the text even if the hook filled the whole buffer, since it is appended as a C string.
  result[sizeof result - 1] = '\0';
  lines.back() += result;
}

void TAbstractNetlistTemplateParser::EvaluateRest(const TAbstractNetlistTemplateToken& token,
                                                  std::vector<std::string>& lines,
                                                  const TParameterDataList* parameters) {
  // Without a value nothing is output, and as the rest of the template belongs to this token, that
  // is left out too.
  if (token.TokenType == ttRestIfValue && ParameterValue(token.Text, parameters).empty()) return;
  // Both parts go to lists of their own, so the output of the rest can be inspected before
  // anything reaches `lines`. It also keeps a missing parameter at the start of the rest from
  // trimming the blanks at the end of the first part.
  std::vector<std::string> first, rest;
  if (token.Part1) token.Part1->Evaluate(first, parameters);
  if (token.Part2) token.Part2->Evaluate(rest, parameters);
  // If the first line of the rest is blank, both parts are dropped: in "#/ params: /&A" the
  // keyword disappears together with an empty A. Messages reported while evaluating them remain.
  if (token.TokenType == ttRestIfNotBlank && (rest.empty() || text::trim(rest.front()).empty())) return;
  appendLines(lines, first);
  appendLines(lines, rest);
}

}  // namespace drevan
