// The system's language as the game names it ("German", "ChineseTraditional", "Chinese", ...), from SDL's
// list of the user's preferred locales: the first one counts. Without that list, the environment decides.
#pragma once
#include <string>

namespace pellmoor {

std::string LanguageFromPreferredLocales();

}  // namespace pellmoor
