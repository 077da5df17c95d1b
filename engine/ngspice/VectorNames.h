#pragma once
// ngspice's plain vector names in the forms users expect: node "out" is V(out), the branch
// current "v1#branch" of a source is I(V1), the one a code model's port "aamp#branch_1_0" is
// I(AAMP_1_0); the values of a transfer function keep ngspice's names.

#include <string>
#include <string_view>

namespace quarn {

struct WaveName {
  std::string name;
  std::string units;  // "V", "A", or empty for other quantities
};

WaveName userWaveName(std::string_view vector);
WaveName transferFunctionName(std::string_view vector);

}  // namespace quarn
