#pragma once
// Runs the body of an exported function so that no exception leaves it: a throwing body
// answers the fallback.

namespace halvane::host {

template <class F>
auto guarded(F body, decltype(body()) fallback) noexcept {
  try {
    return body();
  } catch (...) {
    return fallback;
  }
}

}  // namespace halvane::host
