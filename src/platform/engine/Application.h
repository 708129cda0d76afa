// Application services: identity, version, system language, quitting, opening an address, the local date
// and time (injectable for tests and holiday checks) and screen capture.
#pragma once
#include <ctime>
#include <functional>
#include <string>

namespace pellmoor {

class EventSource;
class Renderer;

struct LocalDateTime {
  int year = 2000, month = 1, day = 1;  // month 1..12
  int hour = 0, minute = 0, second = 0;
  int weekday = 0;  // 0 Sunday
};

class Application {
 public:
  const std::string& Identifier() const { return identifier_; }
  const std::string& VersionText() const { return version_; }
  void SetIdentity(std::string identifier, std::string version) {
    identifier_ = std::move(identifier);
    version_ = std::move(version);
  }

  // Language names as the game's text table uses them ("German", "Korean", "ChineseSimplified", ...).
  const std::string& SystemLanguage() const { return language_; }
  void SetSystemLanguage(std::string name) { language_ = std::move(name); }
  // The language was named on the command line for this run (it then outranks the game's own setting).
  bool LanguageFromCommandLine() const { return languageFromCommandLine_; }
  void SetLanguageFromCommandLine(bool named) { languageFromCommandLine_ = named; }
  // Full screen: the window's state where there is one, else what was last asked for.
  void SetFullscreen(bool on);
  bool Fullscreen() const;
  // From the environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG): "de_DE.UTF-8" gives "German", "zh_TW"
  // gives "ChineseTraditional", "zh" alone "Chinese"; unknown locales give "English".
  static std::string LanguageFromEnvironment();
  static std::string LanguageFromLocale(const std::string& locale);

  void Quit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }
  // Ends the run because it cannot go on (a damaged table, say): like Quit, the runner stops before the
  // next frame, and it then reports `message` and exits with code 1. The first such error is the one kept.
  void QuitWithError(std::string message) {
    quitRequested_ = true;
    if (quitError_.empty())
      quitError_ = message.empty() ? std::string("the run cannot go on") : std::move(message);
  }
  // Empty unless QuitWithError was called.
  const std::string& QuitError() const { return quitError_; }

  bool OpenAddress(const std::string& url);
  // A game controller rumble; false when no controller takes it (the caller then shows it another way).
  bool Rumble(float power, float seconds);
  // Saves the last rendered frame as PNG; false when no renderer can.
  bool CaptureScreen(const std::string& pngPath);

  LocalDateTime Now() const;
  void SetClock(std::function<LocalDateTime()> clock) { clock_ = std::move(clock); }

  bool Paused() const { return paused_; }

  // The folder of the saved state and of what the game writes for the player (screenshots); empty when
  // the run has none.
  const std::string& DataDir() const { return dataDir_; }
  void SetDataDir(std::string dir) { dataDir_ = std::move(dir); }

  // Engine side.
  void Attach(EventSource* events, Renderer* renderer) {
    events_ = events;
    renderer_ = renderer;
  }
  void SetPaused(bool paused) { paused_ = paused; }

 private:
  std::string identifier_ = "org.pellmoor.game";
  std::string version_ = "0";
  std::string language_ = "English";
  bool languageFromCommandLine_ = false;
  bool fullscreen_ = false;
  bool quitRequested_ = false;
  std::string quitError_;
  std::string dataDir_;
  bool paused_ = false;
  std::function<LocalDateTime()> clock_;
  EventSource* events_ = nullptr;
  Renderer* renderer_ = nullptr;
};

}  // namespace pellmoor
