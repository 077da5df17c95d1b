#pragma once
// Holds the C numeric locale while ngspice works: it prints and parses numbers through the
// C library, and the host's toolkit may have switched the process to a comma locale. The
// locale in force before is put back when the guard ends.

#include <clocale>
#include <string>

namespace quarn {

class NumericLocaleGuard {
 public:
  NumericLocaleGuard() {
    const char* current = std::setlocale(LC_NUMERIC, nullptr);
    previous_ = current ? current : "C";
    std::setlocale(LC_NUMERIC, "C");
  }
  ~NumericLocaleGuard() { std::setlocale(LC_NUMERIC, previous_.c_str()); }
  NumericLocaleGuard(const NumericLocaleGuard&) = delete;
  NumericLocaleGuard& operator=(const NumericLocaleGuard&) = delete;

 private:
  std::string previous_;
};

}  // namespace quarn
