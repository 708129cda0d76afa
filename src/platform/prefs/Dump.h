// --dump-prefs and --check-prefs: every entry of the saved state, for players' bug reports and for tests.
#pragma once
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/prefs/PrefStore.h"

namespace pellmoor {

// Prints every entry of the store under dataDir, sorted by key, one per line: key, a tab, the kind (int,
// float, text), a tab, the value. Backslashes and control characters in keys and texts are escaped (\\, \t,
// \n, \r, \xNN) so that each entry stays on one line. The file is only read, never repaired. Returns the
// process exit code: 0, or 1 when the file cannot be read (the reason is logged). A data folder without a
// store prints nothing.
int DumpPrefs(const std::string& dataDir, std::ostream& out);

// Reads the store under dataDir as the dump does: read only, after SQLite's integrity check, in key order.
// Each entry is visited; a row that holds no valid entry is visited with a null entry and what is wrong
// with it. False, with the reason in `why`, when the file cannot be read, is damaged or is not this game's
// store; a folder without a store, or an empty store, visits nothing.
using PrefRowVisitor =
    std::function<void(std::string_view key, const PrefEntry* entry, std::string_view problem)>;
bool ReadPrefsFile(const std::string& dataDir, const PrefRowVisitor& visit, std::string& why);

// Escapes a key or a text as the dump prints it.
void WriteEscaped(std::ostream& out, std::string_view text);

}  // namespace pellmoor
