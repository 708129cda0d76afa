// Collects every generated picture: the file under its resource path, its line in the texture index
// and its thumbnail on a review sheet.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Image.h"

namespace pellmoor::artgen {

class Output {
 public:
  explicit Output(std::string assetDir) : dir_(std::move(assetDir)) {}

  // Registers the picture `art` (drawn at art resolution), written scaled up by `scale` to
  // <assetDir>/<path>.png, and shown on the review sheet `sheet` (none when empty).
  void Add(const std::string& path, const Image& art, int scale, const std::string& sheet = {});
  bool Has(const std::string& path) const { return seen_.count(path) != 0; }

  // Writes all pictures (in parallel), the texture index and, when `sheetDir` is set, the sheets;
  // removes pictures that an earlier run listed in its index and this run no longer makes.
  bool Write(const std::string& sheetDir);

  size_t Count() const { return jobs_.size(); }

 private:
  struct Job {
    std::string path;
    Image art;
    int scale;
  };
  struct Thumb {
    std::string label;
    Image art;
  };
  std::string dir_;
  std::vector<Job> jobs_;
  std::map<std::string, int> seen_;
  std::map<std::string, std::vector<Thumb>> sheets_;
};

}  // namespace pellmoor::artgen
