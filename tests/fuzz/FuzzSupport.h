// What every fuzz target shares: a silent log (the inputs are bad on purpose, and writing each complaint
// would cost more than the parsing) and the bytes of an input as text.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/engine/Log.h"

namespace pellmoor::fuzz {

inline void SilenceLog() {
  log::SetSink([](LogLevel, std::string_view) {});
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace pellmoor::fuzz
