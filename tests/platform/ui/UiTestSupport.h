// Shared helpers of the UI toolkit tests: an engine fixture with the toolkit's types registered and a
// clean text table, and a few finders over the last draw list.
#pragma once
#include <filesystem>
#include <fstream>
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

  // Writes a PNG header of the given size under the asset folder ("ui/bar" -> TempDir/ui/bar.png) and
  // re-indexes the folder; the engine reads only the size.
  void WritePicture(const std::string& path, int width, int height) {
    const auto file = std::filesystem::path(TempDir()) / (path + ".png");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    const unsigned char head[24] = {0x89,
                                    'P',
                                    'N',
                                    'G',
                                    '\r',
                                    '\n',
                                    0x1a,
                                    '\n',
                                    0,
                                    0,
                                    0,
                                    13,
                                    'I',
                                    'H',
                                    'D',
                                    'R',
                                    static_cast<unsigned char>(width >> 24),
                                    static_cast<unsigned char>(width >> 16),
                                    static_cast<unsigned char>(width >> 8),
                                    static_cast<unsigned char>(width),
                                    static_cast<unsigned char>(height >> 24),
                                    static_cast<unsigned char>(height >> 16),
                                    static_cast<unsigned char>(height >> 8),
                                    static_cast<unsigned char>(height)};
    out.write(reinterpret_cast<const char*>(head), sizeof head);
    out.close();
    engine().GetResources().SetRoot(TempDir());
  }

  std::vector<const DrawCommand*> Drawn(DrawKind kind) {
    std::vector<const DrawCommand*> out;
    for (const DrawCommand* d : engine().LastDrawList().Sorted())
      if (d->kind == kind) out.push_back(d);
    return out;
  }
};

}  // namespace pellmoor::testing
