// --check-prefs: whether the saved state is sound and every value in it carries a digest that matches,
// for players' bug reports and for the crash tests.
#pragma once
#include <ostream>
#include <string>

namespace pellmoor {

// Reads the store under dataDir as the dump does (read only, after SQLite's integrity check, never
// repaired) and checks every value against its digest with the build's key texts. Prints one line for each
// problem (a value whose digest does not match or is missing, a digest without its value, a row that holds
// no valid entry), then a summary. Returns the process exit code: 0 when the file is sound and every digest
// matches, 1 otherwise. A data folder without a store is sound. Leaves SecurePrefs without a store.
int CheckSavedState(const std::string& dataDir, std::ostream& out);

}  // namespace pellmoor
