// Maps keyed by text that are looked up by a string_view without making a string: names, paths and keys
// are looked up during play, where a temporary string would be an allocation.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace pellmoor {

struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

template <class T>
using TextMap = std::unordered_map<std::string, T, TextHash, std::equal_to<>>;

}  // namespace pellmoor
