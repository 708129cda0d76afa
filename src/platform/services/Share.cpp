/*
 * Shares go through one process-wide service pointer: Open forwards to whatever Install last set,
 * and the clipboard version turns a share into a clipboard write whose result becomes the outcome.
 */
#include "platform/services/Share.h"

#include "platform/engine/Log.h"

namespace pellmoor {

namespace {
ShareService* g_share = nullptr;
}

ShareService* ShareService::Current() { return g_share; }
void ShareService::Install(ShareService* service) { g_share = service; }

ShareOutcome ShareService::Open(std::string_view subject, std::string_view title, std::string_view text) {
  if (!g_share) {
    log::Warning("share: no share service is installed");
    return ShareOutcome::Unavailable;
  }
  return g_share->Share(subject, title, text);
}

ShareOutcome ClipboardShare::Share(std::string_view subject, std::string_view /*title*/,
                                   std::string_view text) {
  // An empty text fails before the clipboard is touched, so what the player had copied stays
  // there.
  if (text.empty()) return ShareOutcome::Failed;
  if (!clipboard_.SetText(text)) {
    log::Warning("share: the clipboard refused the text");
    return ShareOutcome::Failed;
  }
  log::Info("share: '" + std::string(subject) + "' copied to the clipboard");
  return ShareOutcome::Copied;
}

}  // namespace pellmoor
