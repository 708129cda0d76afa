// Names with a numbered variant ("sfx_se_sword_01" .. "sfx_se_sword_03"), built once, so that picking a
// random variant during play builds no string.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace pellmoor {

class NameVariants {
 public:
  // `prefix` + first .. `prefix` + last.
  NameVariants(std::string_view prefix, int first, int last) : first_(first) {
    for (int n = first; n <= last; ++n) names_.push_back(std::string(prefix) + std::to_string(n));
  }
  // The variant n, held to the range.
  const std::string& operator[](int n) const {
    const int i = n - first_;
    return names_[static_cast<std::size_t>(i < 0                                  ? 0
                                           : i >= static_cast<int>(names_.size()) ? names_.size() - 1
                                                                                  : i)];
  }

 private:
  int first_;
  std::vector<std::string> names_;
};

}  // namespace pellmoor
