// The system clipboard through SDL; needs SDL's video part (a window or the off-screen driver).
#pragma once
#include "platform/services/Share.h"

namespace pellmoor {

class SdlClipboard final : public Clipboard {
 public:
  bool SetText(std::string_view text) override;
  std::string GetText() const override;
};

}  // namespace pellmoor
