// pellmoor_artgen: draws every picture the game loads, at build time, into the build's asset folder.
//   pellmoor_artgen --out ASSET_DIR --tables TABLE_DIR [--sheets SHEET_DIR] [--stamp FILE]
// The output depends only on the table names, so two runs give the same bytes.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "Art.h"

using namespace pellmoor::artgen;

int main(int argc, char** argv) {
  std::string outDir, tableDir, sheetDir, stamp;
  for (int i = 1; i < argc; ++i) {
    auto value = [&](std::string* dst) {
      if (i + 1 >= argc) return false;
      *dst = argv[++i];
      return true;
    };
    bool ok = true;
    if (!std::strcmp(argv[i], "--out"))
      ok = value(&outDir);
    else if (!std::strcmp(argv[i], "--tables"))
      ok = value(&tableDir);
    else if (!std::strcmp(argv[i], "--sheets"))
      ok = value(&sheetDir);
    else if (!std::strcmp(argv[i], "--stamp"))
      ok = value(&stamp);
    else
      ok = false;
    if (!ok) {
      std::fprintf(stderr,
                   "usage: %s --out ASSET_DIR --tables TABLE_DIR [--sheets SHEET_DIR] [--stamp FILE]\n",
                   argv[0]);
      return 2;
    }
  }
  if (outDir.empty() || tableDir.empty()) {
    std::fprintf(stderr, "artgen: --out and --tables are required\n");
    return 2;
  }
  auto start = std::chrono::steady_clock::now();
  Tables tables = LoadTables(tableDir);
  for (auto& w : tables.warnings) std::fprintf(stderr, "artgen: warning: %s\n", w.c_str());

  Output out(outDir);
  MakeHeroes(out);
  MakeMonsters(out, tables);
  MakeItems(out, tables);
  MakeArtifacts(out);
  MakeWorld(out, tables);
  MakeEffects(out);
  MakeUi(out);
  MakeBackgrounds(out);
  MakePrologue(out);
  if (!out.Write(sheetDir)) return 1;

  if (!stamp.empty()) {
    std::ofstream s(stamp, std::ios::trunc);
    s << out.Count() << " pictures\n";
  }
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("artgen: %zu pictures (%zu monsters, %zu items) in %.2f s\n", out.Count(),
              tables.monsters.size(), tables.items.size(), secs);
  return 0;
}
