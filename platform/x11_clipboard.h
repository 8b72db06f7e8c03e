#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <variant>

#include "platform/clipboard.h"

struct _XDisplay;
union _XEvent;

namespace platform {

// The X display's shared clipboard: the CLIPBOARD selection, offered as
// UTF8_STRING (with TARGETS to tell so), so that text moves between windows
// of this and every other client. It has its own connection, with a hidden
// window that owns the selection, and a thread that answers other clients'
// requests while the program does anything else. Both forms go out as the
// same UTF-8 text (the 8-bit form as its bytes are); text read from another
// client comes back as units only. A read gives up after two seconds on an
// owner that does not answer.
//   auto clipboard = CX11Clipboard::Connect(nullptr);  // $DISPLAY
//   clipboard->PutUnits(u"copied");  // another client now pastes "copied"
class CX11Clipboard final : public IClipboard {
 public:
  static constexpr std::chrono::milliseconds kReadTimeout{2000};

  // Null when the display (null: $DISPLAY) cannot be opened.
  static std::unique_ptr<CX11Clipboard> Connect(const char* displayName);

  CX11Clipboard(const CX11Clipboard&) = delete;
  CX11Clipboard& operator=(const CX11Clipboard&) = delete;
  ~CX11Clipboard() override;

  // False when the selection could not be taken, or for text too long for
  // one property of this server (it could not be handed over).
  bool PutUnits(std::u16string_view units) override;
  bool PutBytes(std::string_view bytes) override;
  std::optional<std::u16string> GetUnits() override;
  std::optional<std::string> GetBytes() override;
  // Leaves the selection without an owner, whoever had it.
  void Empty() override;

  // The window that owns the selection while this clipboard holds it.
  unsigned long NativeWindow() const { return m_window; }

 private:
  using Content = std::variant<std::monostate, std::u16string, std::string>;
  using Text = std::optional<std::u16string>;

  struct SAtoms {
    unsigned long clipboard = 0;
    unsigned long targets = 0;
    unsigned long utf8String = 0;
    unsigned long incremental = 0;
    // Where another owner's answer is put on our window.
    unsigned long transfer = 0;
  };

  // A read of another owner's text, kept by the clipboard's thread.
  struct SRead;

  CX11Clipboard(_XDisplay* display, int wake);

  // Runs `work` on the clipboard's thread; false when it did not finish in
  // time.
  bool OnThread(std::function<void()> work);
  // Queues a task for the thread and wakes it.
  void Push(std::function<void()> task);
  void Wake();
  Content HeldContent();
  bool Put(Content content);

  // The clipboard's thread and what runs on it.
  void Run();
  void RunTasks();
  void Handle(_XEvent& event);
  void Answer(_XEvent& event);
  void StartRead(std::shared_ptr<SRead> read);
  void OnSelectionNotify(_XEvent& event);
  void OnPropertyNotify(_XEvent& event);
  void FinishRead(Text text);
  // What the transfer property holds, deleted once read; none when it is missing.
  std::optional<std::pair<unsigned long, std::string>> TakeTransfer();
  bool Owns();
  int PollTimeoutMs() const;

  _XDisplay* m_display = nullptr;
  unsigned long m_window = 0;
  SAtoms m_atoms;
  size_t m_maxPropertyBytes = 0;
  int m_wake = -1;

  std::mutex m_mutex;
  std::deque<std::function<void()>> m_tasks;
  bool m_stopping = false;
  // One read at a time, so an answer cannot be taken for another.
  std::mutex m_readMutex;

  // The thread's own: what we serve while we own the selection, and the read
  // under way.
  Content m_content;
  std::shared_ptr<SRead> m_read;
  std::thread m_thread;
};

}  // namespace platform
