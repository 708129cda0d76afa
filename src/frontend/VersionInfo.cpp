/*
 * Builds the version text and writes it to a label once, in OnStart; the constructor's default
 * code must come before Configure, which may replace it.
 */
#include "frontend/VersionInfo.h"

#include <charconv>
#include <cstring>

#include "pellmoor/Settings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Props.h"
#include "platform/ui/Label.h"
#include "platform/ui/Widget.h"

namespace pellmoor {

VersionInfo::VersionInfo() {
  // The build's code, unless the scene gives its own.
  const char* code = settings::kVersionCode;
  // If the text has no leading number, from_chars leaves versionCode at 0.
  std::from_chars(code, code + std::strlen(code), versionCode);
}

void VersionInfo::Configure(const Props& props) {
  CheckPropertyKeys(props, {"versionLabel", "versionCode"});
  if (props.Has("versionLabel")) versionLabel = props.Get<Label>("versionLabel");
  if (props.Has("versionCode")) versionCode = props.Int("versionCode");
}

void VersionInfo::OnStart() {
  // Without a configured label, the one on this object is used.
  Label* label = versionLabel ? versionLabel : Object().Get<Label>();
  if (label) label->SetText(Format(GetEngine().App().VersionText(), versionCode, settings::kPaidEdition));
}

std::string VersionInfo::Format(std::string_view version, int code, bool paid) {
  // "1.2", 7 and false give "Ver 1.2 (7)!".
  return "Ver " + std::string(version) + " (" + std::to_string(code) + ")" + (paid ? "" : "!");
}

}  // namespace pellmoor
