// --dump-prefs: every entry of the saved state, for players' bug reports and for tests.
#pragma once
#include <ostream>
#include <string>

namespace pellmoor {

// Prints every entry of the store under dataDir, sorted by key, one per line: key, a tab, the kind (int,
// float, text), a tab, the value. Backslashes and control characters in keys and texts are escaped (\\, \t,
// \n, \r, \xNN) so that each entry stays on one line. The file is only read, never repaired. Returns the
// process exit code: 0, or 1 when the file cannot be read (the reason is logged). A data folder without a
// store prints nothing.
int DumpPrefs(const std::string& dataDir, std::ostream& out);

}  // namespace pellmoor
