/*
 * Maps locale names to the language names of the text table and passes window, controller and
 * capture requests to the attached back ends. LanguageFromEnvironment picks one variable's value
 * and hands it to LanguageFromLocale. Without a back end the requests return false, and the
 * full-screen state falls back to the last value set.
 */
#include "platform/engine/Application.h"

#include <cstdlib>
#include <string_view>

#include "platform/engine/Backend.h"
#include "platform/engine/Log.h"

namespace pellmoor {

std::string Application::LanguageFromLocale(const std::string& locale) {
  std::string_view l = locale;
  if (l.empty() || l == "C" || l == "POSIX") return "English";
  // Cuts at the first separator, so "pt_BR.UTF-8" gives "pt"; a name without one is taken whole.
  const auto lang = l.substr(0, l.find_first_of("_.@:-"));
  auto region = [&]() -> std::string_view {
    const auto p = l.find_first_of("_-");
    if (p == std::string_view::npos) return {};
    auto r = l.substr(p + 1);
    // For "zh_TW.UTF-8" the first cut leaves "TW.UTF-8" and this one "TW".
    return r.substr(0, r.find_first_of(".@:"));
  };
  if (lang == "de") return "German";
  if (lang == "pt") return "Portuguese";
  if (lang == "es") return "Spanish";
  if (lang == "it") return "Italian";
  if (lang == "ru") return "Russian";
  if (lang == "ko") return "Korean";
  if (lang == "ja") return "Japanese";
  if (lang == "vi") return "Vietnamese";
  if (lang == "tr") return "Turkish";
  if (lang == "zh") {
    const auto r = region();
    if (r == "TW" || r == "HK" || r == "MO" || r == "Hant") return "ChineseTraditional";
    if (r == "CN" || r == "SG" || r == "Hans") return "ChineseSimplified";
    return "Chinese";
  }
  if (lang == "fr") return "French";
  return "English";
}

std::string Application::LanguageFromEnvironment() {
  for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    // A variable set to an empty string counts as unset, and the search goes on.
    if (const char* v = std::getenv(var); v && *v) {
      std::string s = v;
      // LANGUAGE may list several ("de:en"); the first one counts.
      s = s.substr(0, s.find(':'));
      // A value starting with ":" leaves nothing here, so the next variable is tried.
      if (!s.empty()) return LanguageFromLocale(s);
    }
  }
  return "English";
}

bool Application::OpenAddress(const std::string& url) {
  log::Info("open address: " + url);
  return events_ && events_->OpenAddress(url);
}

void Application::SetFullscreen(bool on) {
  // Kept even without an event source, so that Fullscreen has an answer when no window reports
  // one.
  fullscreen_ = on;
  if (events_) events_->SetFullscreen(on);
}

bool Application::Fullscreen() const {
  if (events_)
    if (const std::optional<bool> shown = events_->Fullscreen()) return *shown;
  return fullscreen_;
}

bool Application::Rumble(float power, float seconds) { return events_ && events_->Rumble(power, seconds); }

bool Application::CaptureScreen(const std::string& pngPath) {
  if (!renderer_) {
    log::Warning("screen capture unavailable without a renderer: " + pngPath);
    return false;
  }
  return renderer_->Capture(pngPath);
}

LocalDateTime Application::Now() const {
  if (clock_) return clock_();
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  // std::tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1; tm_wday
  // already has Sunday as 0.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_wday};
}

}  // namespace pellmoor
