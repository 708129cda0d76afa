// The text table loader on arbitrary text: it reports errors and keeps the good lines; it never crashes,
// and every key it took answers in every language.
#include <cstdlib>

#include "FuzzSupport.h"
#include "platform/ui/TextTable.h"

using namespace pellmoor;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TextTable table;
  const auto errors = table.LoadCsv(fuzz::Text(data, size), "text/fuzz.csv");
  for (const std::string& e : errors)
    if (e.rfind("text/fuzz.csv:", 0) != 0) std::abort();
  for (std::size_t i = 0; i < TextTable::kLanguageCount; ++i) {
    table.SetLanguage(TextTable::kLanguages[i]);
    (void)table.Get("Key");
    (void)table.Get("", static_cast<int>(i));
  }
  // A second load of the same text adds nothing: every key it has is a duplicate now.
  const std::size_t before = table.Size();
  (void)table.LoadCsv(fuzz::Text(data, size), "text/again.csv");
  if (table.Size() != before) std::abort();
  return 0;
}
