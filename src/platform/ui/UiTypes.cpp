#include "platform/ui/UiTypes.h"

#include "platform/engine/Registry.h"
#include "platform/ui/Label.h"
#include "platform/ui/Widget.h"

namespace pellmoor {

void RegisterUiTypes() {
  auto& r = TypeRegistry::Get();
  r.Add<Label>("Label");
  r.Add<Panel>("Panel");
  r.Add<UiRoot>("UiRoot");
}

}  // namespace pellmoor
