// Lines of the document files, key-and-value readers, tokens, progress and the colour dialog.

#include <charconv>
#include <cmath>
#include <cstring>

#include "WaveUtils.h"
#include "framework/RT_API.h"
#include "framework/Rt_Param.h"
#include "framework/VFSAPI.h"
#include "platform/ReplacingFile.h"
#include "platform/Text.h"

namespace korvel {
namespace {

// Moves text lines between document files and strings, splits them into keys and values, and also
// drives the status bar progress and the host's colour dialog. Reading goes byte by byte through
// ReadByte into ReadRawLine, which the line readers share; writing ends in WriteWholeLine. The
// ReadKey functions first strip the key with AfterKey, and its tokenizer, NextTokenStr, eats the
// text it is given from the front. Progress lives in one shared state, so only one run is tracked
// at a time, between ProgressStart and ProgressEnd.
constexpr std::size_t kLongestLineRead = 2047;

bool IsDelimiter(char c) {
  return c == '\0' || c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == '\'' || c == ',';
}
bool IsDelimiterButQuote(char c) { return c != '\'' && IsDelimiter(c); }

// Leaves a quote at the front, because NextTokenStr needs to see it to recognise a quoted token.
void DropLeadingDelimitersButQuote(std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && IsDelimiterButQuote(text[i])) ++i;
  text.erase(0, i);
}

// Reads one byte from either kind of file.
bool ReadByte(TLineFile& file, bool throughHost, char& byte) {
  if (throughHost) {
    std::int32_t done = 0;
    rt::VFSBlockRead(file.Host, &byte, 1, done);
    return done == 1;
  }
  if (!file.Plain) return false;
  // The result stays an int until EOF is ruled out; as a char, the byte 0xFF could be mistaken for
  // the end of the file.
  const int c = std::fgetc(file.Plain);
  if (c == EOF) return false;
  byte = static_cast<char>(c);
  return true;
}

// The bytes of one line, its line feed included, up to a zero byte: false at the end.
bool ReadRawLine(TLineFile& file, bool throughHost, std::string& text) {
  text.clear();
  char byte = 0;
  // The length is tested before the read, so no byte is taken and lost at the limit. A line of
  // 3000 bytes comes back as 2047 bytes and, on the next call, the other 953.
  while (text.size() < kLongestLineRead && ReadByte(file, throughHost, byte)) {
    text += byte;
    if (byte == '\n') break;
  }
  // Tested before the cut at a zero byte: a blank line still holds its line feed, and a line
  // starting with a zero byte gives empty text with true, so neither looks like the end of the
  // file.
  if (text.empty()) return false;
  if (const std::size_t zero = text.find('\0'); zero != std::string::npos) text.resize(zero);
  return true;
}

// The key is the first token; the value is what follows it and its delimiters.
std::string AfterKey(std::string_view line) {
  // Works on a copy, since NextTokenStr removes what it reads. "WaveEq: a b" leaves "a b";
  // delimiters at the end of the value, such as the line feed, stay.
  std::string rest(line);
  std::string key;
  NextTokenStr(rest, key);
  return rest;
}

// The host takes precedence, then Replacing, then Plain. For the host and the plain file, a
// partial write counts as failure.
bool WriteWholeLine(TLineFile& file, std::string_view text, bool throughHost) {
  const std::string line = std::string(text) + '\n';
  const auto size = static_cast<std::int32_t>(line.size());
  if (throughHost) {
    std::int32_t done = 0;
    rt::VFSBlockWrite(file.Host, line.data(), size, done);
    return done == size;
  }
  if (file.Replacing) return file.Replacing->write(line);
  return file.Plain && std::fwrite(line.data(), 1, line.size(), file.Plain) == line.size();
}

}  // namespace

// ---- Lines -------------------------------------------------------------------------------

bool WriteFileLine(TLineFile& file, std::string_view text, bool throughHost) {
  return WriteWholeLine(file, halvane::text::shortText(text), throughHost);
}

bool WriteKeyLine(TLineFile& file, std::string_view key, std::string_view value, bool throughHost) {
  return WriteWholeLine(file, std::string(key) + halvane::text::shortText(value), throughHost);
}

// Cuts only after the line has been read, so the excess is dropped and does not turn up as the
// next line.
bool ReadFileLine(TLineFile& file, std::string& text, bool throughHost) {
  if (!ReadRawLine(file, throughHost, text)) return false;
  text = halvane::text::shortText(text);
  return true;
}

bool ReadKeyLine(TLineFile& file, std::string& text, bool throughHost) { return ReadRawLine(file, throughHost, text); }

bool ReadFileLineStr(std::FILE* file, std::string& text) {
  TLineFile plain;
  plain.Plain = file;
  return ReadRawLine(plain, false, text);
}

// ---- Tokens and keys -----------------------------------------------------------------------

void NextTokenStr(std::string& text, std::string& token) {
  token.clear();
  if (text.empty()) return;
  DropLeadingDelimitersButQuote(text);
  std::size_t end = 0;
  if (!text.empty() && text[0] == '\'') {
    const std::size_t close = text.find('\'', 1);
    // Inside quotes, blanks and commas belong to the token: 'a b',c gives "a b" and leaves "c".
    // Without a closing quote the token takes all the remaining text.
    token = text.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    text.erase(0, close == std::string::npos ? text.size() : close + 1);
  } else {
    while (end < text.size() && !IsDelimiter(text[end])) ++end;
    token = text.substr(0, end);
    text.erase(0, end);
  }
  DropLeadingDelimitersButQuote(text);
  // An empty token does not prove that the text is used up, because '' gives one too.
  token = std::string(halvane::text::trim(token));
}

void NextToken(std::string& text, std::string& token) {
  // The cut is made in the caller's string, so whatever lies past the limit is gone for later
  // calls as well.
  text = halvane::text::shortText(text);
  NextTokenStr(text, token);
}

std::int32_t ReadKeyInt(std::string_view line, std::int32_t fallback) {
  std::string rest = AfterKey(line);
  std::string token;
  NextTokenStr(rest, token);
  std::string_view digits = token;
  // from_chars accepts a minus sign but no plus sign, so a leading plus is removed first.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  std::int32_t value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The whole token must be a number that fits 32 bits: "12x", "1.5" and an empty value all give
  // the fallback.
  if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty()) return fallback;
  return value;
}

// A comma ends the token, so "1,5" reads as 1; a missing value gives 0.
double ReadKeyFloat(std::string_view line) {
  std::string rest = AfterKey(line);
  std::string token;
  NextTokenStr(rest, token);
  double value = 0;
  ParseFloatText(token, value);
  return value;
}

std::string ReadKeyString(std::string_view line) { return halvane::text::shortText(AfterKey(line)); }

// Searches the whole value in any letter case, so quotes or a trailing line feed around the word
// do not matter; an empty value is false.
bool ReadKeyBool(std::string_view line) {
  return halvane::text::asciiUpper(AfterKey(line)).find("TRUE") != std::string::npos;
}

std::string_view BoolToText(bool value) { return value ? "TRUE" : "FALSE"; }

// ---- Progress ------------------------------------------------------------------------------

namespace {
TProgressState progress;
}  // namespace

void ProgressStart(std::string_view, std::int32_t total) {
  // Each start pushes the status bar once and so needs one ProgressEnd to pop it.
  rt::PushStatusBar();
  progress = TProgressState{total, 0, 0, true};
}

void ProgressStep(std::int32_t amount) {
  if (!progress.Active) return;
  progress.Done += amount;
  // A total of 0 counts as complete, which avoids the division. The factor 100.0 keeps the product
  // in floating point: 1 of 3 gives 33.
  std::int32_t percent = progress.Total == 0 ? 100 : RoundToInt(progress.Done * 100.0 / progress.Total);
  percent = std::min(percent, 100);
  // Updates the status bar only when the whole percentage changes, however small the steps are.
  if (percent == progress.LastShown) return;
  rt::SetStatusBarText(3, std::to_string(percent) + "%");
  progress.LastShown = percent;
}

void ProgressEnd() {
  rt::PopStatusBar();
  progress.Active = false;
}

const TProgressState& ProgressState() { return progress; }

// ---- Colour dialog -------------------------------------------------------------------------

bool ShowColorDialog(TColor& color) {
  constexpr std::int32_t kBufferSize = 4048;
  std::string buffer(kBufferSize, '\0');
  // The buffer carries the request out and is then parsed for the reply, hence a size well beyond
  // the request text.
  halvane::text::copyToBuffer("Dialog = Color | Color = " + std::to_string(color), buffer.data(), buffer.size());
  rt::RunProcess("Client:RunCommonDialog", buffer.data(), kBufferSize, rt::GetCurrentView().get());
  std::string result, chosen;
  if (!rt::GetParameterValue(buffer.c_str(), "Result", result) || halvane::text::asciiUpper(result) != "TRUE")
    return false;
  if (!rt::GetParameterValue(buffer.c_str(), "Color", chosen)) return false;
  TColor value = 0;
  const auto [end, ec] = std::from_chars(chosen.data(), chosen.data() + chosen.size(), value);
  if (ec != std::errc() || end != chosen.data() + chosen.size()) return false;
  // Assigned only after every check has passed, so a cancelled dialog or an unreadable reply
  // leaves the caller's colour as it was.
  color = value;
  return true;
}

}  // namespace korvel
