#pragma once
// The whole content of a file, byte for byte; empty when it cannot be read.

#include <fstream>
#include <sstream>
#include <string>

inline std::string readWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}
