// The run report (--report FILE): one JSON object written at the end of a run. Managers add the keys they
// own through providers, so the report reads the game as it is when the run ends. Keys are fixed once
// chosen; a key whose feature does not exist is left out.
#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace pellmoor {

class RunReport {
 public:
  using Provider = std::function<void(nlohmann::json&)>;
  // `owner` identifies the provider so it can be removed when its scene ends.
  void AddProvider(const void* owner, Provider provider) {
    providers_.emplace_back(owner, std::move(provider));
  }
  void RemoveProviders(const void* owner) {
    std::erase_if(providers_, [owner](const auto& p) { return p.first == owner; });
  }
  // Values set directly (counters that outlive scenes).
  nlohmann::json& Values() { return values_; }
  nlohmann::json Build() const {
    nlohmann::json out = values_.is_null() ? nlohmann::json::object() : values_;
    for (const auto& [owner, provider] : providers_) provider(out);
    return out;
  }

 private:
  std::vector<std::pair<const void*, Provider>> providers_;
  nlohmann::json values_ = nlohmann::json::object();
};

}  // namespace pellmoor
