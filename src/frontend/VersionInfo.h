// The version label of the menu: "Ver {0} ({1}){2}" with the version text, the version code and "!" in
// the free edition.
#pragma once
#include <string>
#include <string_view>

#include "platform/engine/Component.h"

namespace pellmoor {

class Label;

class VersionInfo : public Component {
 public:
  Label* versionLabel = nullptr;
  int versionCode = 0;

  VersionInfo();
  void Configure(const Props& props) override;
  void OnStart() override;

  static std::string Format(std::string_view version, int code, bool paid);
};

}  // namespace pellmoor
