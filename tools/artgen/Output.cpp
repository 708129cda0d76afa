/*
 * Gathers finished pictures in memory and writes them out in one go. Pictures queue up under
 * unique paths; the final write scales and encodes them on several threads, uses the previous
 * index to delete leftovers, replaces that index, and last draws the sheets from the unscaled art.
 * Add all pictures before that write, because a listed path still absent then counts as a leftover
 * and loses its file. A failed picture is reported and turns the result false, but the remaining
 * steps still run.
 */
#include "Output.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "Palette.h"
#include "Png.h"
#include "Tables.h"

namespace pellmoor::artgen {

namespace fs = std::filesystem;

void Output::Add(const std::string& path, const Image& art, int scale, const std::string& sheet) {
  // A repeated path is dropped before anything is stored, so it gets no second thumbnail, and no
  // two threads in Write receive the same path.
  if (seen_.count(path)) {
    std::fprintf(stderr, "artgen: the picture %s is made twice; the first one is kept\n", path.c_str());
    return;
  }
  seen_[path] = int(jobs_.size());
  jobs_.push_back(Job{path, art, scale});
  if (!sheet.empty()) {
    // Without a slash, npos + 1 wraps to 0 and the whole path becomes the label.
    std::string label = path.substr(path.find_last_of('/') + 1);
    sheets_[sheet].push_back(Thumb{label, art});
  }
}

namespace {

// Lays thumbnails out in rows with their names under them, on a dark checker so transparency shows.
Image MakeSheet(const std::string& title, const std::vector<std::pair<std::string, Image>>& thumbs) {
  int cellW = 0, cellH = 0;
  for (auto& [label, img] : thumbs)
    cellW = std::max(cellW, img.Width()), cellH = std::max(cellH, img.Height());
  int big = std::max(cellW, cellH);
  // Small art is enlarged more: if the largest side is a width of 32, k is 3, cw is 96 + 8 = 104
  // and a row holds up to 1400 / 104 = 13 cells.
  int k = big <= 24 ? 4 : big <= 48 ? 3 : big <= 96 ? 2 : 1;
  int cw = std::max(cellW * k, 88) + 8, chh = cellH * k + 16;
  int cols = std::max(1, std::min(int(thumbs.size()), std::max(1, 1400 / cw)));
  int rows = (int(thumbs.size()) + cols - 1) / cols;
  Image sheet(cols * cw + 8, rows * chh + 24, Hex(0x241c30));
  DrawText(sheet, 6, 6, title, Hex(0xf0e0b0), 2);
  for (size_t i = 0; i < thumbs.size(); ++i) {
    int x = 4 + int(i % cols) * cw, y = 20 + int(i / cols) * chh;
    for (int j = 0; j < cellH * k; ++j)
      for (int q = 0; q < cw - 8; ++q)
        sheet.Set(x + 4 + q, y + j, ((q / 8 + j / 8) & 1) ? Hex(0x3a3048) : Hex(0x332a40));
    const Image& img = thumbs[i].second;
    // Centred across the cell but aligned to its bottom, so pictures of different heights stand on
    // one line.
    int ox = x + 4 + (cw - 8 - img.Width() * k) / 2, oy = y + (cellH * k - img.Height() * k);
    BlitScaled(sheet, img, ox, oy, k);
    std::string label = thumbs[i].first;
    size_t maxChars = size_t(std::max(1, (cw - 4) / 4));
    if (label.size() > maxChars) label = label.substr(0, maxChars);
    DrawText(sheet, x + 4, y + cellH * k + 4, label, Hex(0xd8d0e0));
  }
  return sheet;
}

}  // namespace

bool Output::Write(const std::string& sheetDir) {
  std::atomic<size_t> next{0};
  std::atomic<bool> ok{true};
  auto work = [&] {
    // The atomic counter hands each index to one thread; jobs_ is only read here, so it needs no
    // lock.
    for (size_t i; (i = next.fetch_add(1)) < jobs_.size();) {
      const Job& j = jobs_[i];
      std::string err;
      Image img = j.scale == 1 ? j.art : Scale(j.art, j.scale);
      if (!WritePng(dir_ + "/" + j.path + ".png", img, &err)) {
        std::fprintf(stderr, "artgen: %s\n", err.c_str());
        ok = false;
      }
    }
  };
  // hardware_concurrency may return 0 when the count is unknown; the clamp still gives one worker.
  unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < n; ++t) threads.emplace_back(work);
  for (auto& t : threads) t.join();

  // Pictures that the previous run made and this one does not (a renamed table row) go away; only
  // plain resource paths from our own index are ever removed.
  std::string indexPath = dir_ + "/texture-index.txt";
  {
    // The old list has to be read before the truncating write below erases it. On a first run the
    // open fails, no line is read and nothing is removed.
    std::ifstream old(indexPath);
    std::string line;
    while (std::getline(old, line)) {
      if (line.empty() || seen_.count(line)) continue;
      bool plain = line.front() != '/';
      // Checks the line segment by segment between slashes; one rejected segment keeps the file.
      for (size_t a = 0, b; plain && a <= line.size(); a = b + 1) {
        b = line.find('/', a);
        if (b == std::string::npos) b = line.size();
        plain = SafeName(line.substr(a, b - a));
      }
      if (plain) {
        std::error_code ec;
        fs::remove(dir_ + "/" + line + ".png", ec);
      }
    }
  }
  std::vector<std::string> paths;
  for (auto& j : jobs_) paths.push_back(j.path);
  // Sorting makes the index independent of the order of the Add calls.
  std::sort(paths.begin(), paths.end());
  {
    std::ofstream idx(indexPath, std::ios::trunc);
    for (auto& p : paths) idx << p << '\n';
    if (!idx) {
      std::fprintf(stderr, "artgen: cannot write %s\n", indexPath.c_str());
      ok = false;
    }
  }

  if (!sheetDir.empty()) {
    for (auto& [name, thumbs] : sheets_) {
      std::vector<std::pair<std::string, Image>> list;
      for (auto& t : thumbs) list.emplace_back(t.label, t.art);
      std::string err;
      if (!WritePng(sheetDir + "/" + name + ".png", MakeSheet(name, list), &err)) {
        std::fprintf(stderr, "artgen: %s\n", err.c_str());
        ok = false;
      }
    }
  }
  return ok;
}

}  // namespace pellmoor::artgen
