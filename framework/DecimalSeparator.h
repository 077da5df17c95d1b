#pragma once
// The decimal separator this plug-in formats and reads numbers with at this moment: the
// user's, unless a run or a file writer has switched it (each plug-in has its own).

namespace rt {

// The current separator; the user's until something sets another.
char DecimalSeparator();
// Sets the separator for this plug-in; 0 goes back to the user's (read afresh).
void SetDecimalSeparator(char separator);

// Switches the separator for a scope (a simulation run, the writing of a file) and puts the
// previous one back when it ends.
class TDecimalSeparatorScope {
 public:
  explicit TDecimalSeparatorScope(char separator);
  ~TDecimalSeparatorScope();
  TDecimalSeparatorScope(const TDecimalSeparatorScope&) = delete;
  TDecimalSeparatorScope& operator=(const TDecimalSeparatorScope&) = delete;

 private:
  char previous_;
};

}  // namespace rt
