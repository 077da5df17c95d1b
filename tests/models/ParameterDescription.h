#pragma once
// A model editor frame's parameters as texts that tests compare in one go.

#include <string>
#include <vector>

#include "models/Rt_DrevanTemplate.h"

// "Name=Value" each, with "*" after a component parameter.
inline std::vector<std::string> describe(const drevan::TParameterDataList& parameters) {
  std::vector<std::string> out;
  for (int i = 0; i < parameters.Count(); ++i)
    out.push_back(parameters.Items(i)->Name + "=" + parameters.Items(i)->Value +
                  (parameters.Items(i)->IsComponentParameter ? "*" : ""));
  return out;
}
