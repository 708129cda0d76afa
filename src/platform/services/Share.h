// Sharing a text with the world. On phones this is the device's share dialog; the desktop build has none,
// so its share service puts the text on the system clipboard and tells the game whether that worked. The
// clipboard itself is a narrow interface: the SDL back end provides the real one, tests an in-memory one.
#pragma once
#include <string>
#include <string_view>

namespace pellmoor {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // Replaces the clipboard's text; false when the system refused it.
  virtual bool SetText(std::string_view text) = 0;
  virtual std::string GetText() const = 0;
};

// A clipboard that lives in the process only (tests, runs without a window system).
class MemoryClipboard final : public Clipboard {
 public:
  bool SetText(std::string_view text) override {
    text_ = text;
    return true;
  }
  std::string GetText() const override { return text_; }

 private:
  std::string text_;
};

// What became of a share: the game words its message from this.
enum class ShareOutcome { Copied, Failed, Unavailable };

class ShareService {
 public:
  virtual ~ShareService() = default;
  // `subject` and `title` are the dialog's texts where a dialog exists; `text` is what is shared.
  virtual ShareOutcome Share(std::string_view subject, std::string_view title, std::string_view text) = 0;

  // The service the game shares through; null until the application installs one (then every share is
  // Unavailable).
  static ShareService* Current();
  static void Install(ShareService* service);
  // Shares through the installed service, or reports Unavailable.
  static ShareOutcome Open(std::string_view subject, std::string_view title, std::string_view text);
};

// The desktop's share: the text goes to the clipboard, where the player pastes it wherever they like.
class ClipboardShare final : public ShareService {
 public:
  explicit ClipboardShare(Clipboard& clipboard) : clipboard_(clipboard) {}
  ShareOutcome Share(std::string_view subject, std::string_view title, std::string_view text) override;

 private:
  Clipboard& clipboard_;
};

}  // namespace pellmoor
