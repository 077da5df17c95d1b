// The recent-expressions file, as the server module loads it when it is created (both the
// numbered and the old format) and saves it when it is released.

#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "framework/Rt_RecentExpressions.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartApplication();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  rt::TRecentExpressionList list("Fuzz");
  const std::string user = list.UserFileName();
  if (user.empty()) return 0;
  std::filesystem::create_directories(std::filesystem::path(user).parent_path());
  std::ofstream(user, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  rt::TRecentExpressionList loaded("Fuzz");
  for (std::size_t i = 0; i < loaded.Count(); ++i)
    rt::TRecentExpressionList::UnescapeExpression(
        rt::TRecentExpressionList::EscapeExpression(loaded.ItemAt(i)->Expression));
  if (loaded.Count() > rt::TRecentExpressionList::kCapacity) __builtin_trap();
  return 0;
}
