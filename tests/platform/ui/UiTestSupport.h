// Shared helpers of the UI toolkit tests: an engine fixture with the toolkit's types registered and a
// clean text table, and a few finders over the last draw list.
#pragma once
#include <string>
#include <vector>

#include "platform/ui/TextTable.h"
#include "platform/ui/UiTypes.h"
#include "support/AllocCounter.h"
#include "support/EngineFixture.h"

namespace pellmoor::testing {

class UiFixture : public EngineFixture {
 protected:
  UiFixture() {
    RegisterUiTypes();
    TextTable::Instance().Clear();
  }
  ~UiFixture() override { TextTable::Instance().Clear(); }

  // A scene of one UI root holding `children` (a JSON list of nodes).
  Scene& LoadUi(const std::string& children) {
    return Load(R"({"objects": [{"name": "UI", "components": [{"type": "UiRoot"}], "children": )" + children +
                "}]}");
  }

  // Text of every text command, concatenated run by run, in paint order.
  static std::string RunText(const DrawCommand& d) {
    std::string s;
    for (int i = 0; i < d.runCount; ++i) s += d.runs[i].text;
    return s;
  }

  std::vector<const DrawCommand*> Drawn(DrawKind kind) {
    std::vector<const DrawCommand*> out;
    for (const DrawCommand* d : engine().LastDrawList().Sorted())
      if (d->kind == kind) out.push_back(d);
    return out;
  }
};

}  // namespace pellmoor::testing
