// An engine library that cannot be stopped: it exports only its start entry.

#include <cstdint>

extern "C" __attribute__((visibility("default"))) std::int32_t Quarn_Start(const char*) { return 0; }
