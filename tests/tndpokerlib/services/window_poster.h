#pragma once

#include <cstdint>

#include "foundation/variant.h"
#include "libvint/core/window.h"
#include "tndpokerlib/net/inet_message_poster.h"

namespace tndpokerlib::testing {

// Posts to one window, as the client's windows get the store's posts, and
// hands every post to a second poster too, which records it. The test owns
// both posters and the window; posts may come from any thread, as the
// window's queue takes them.
class CWindowPoster : public ITndNetMessagePoster {
 public:
  CWindowPoster(libvint::IWindow* window, ITndNetMessagePoster* recorder) : m_window(window), m_recorder(recorder) {}
  bool PostToAllWindows(uint32_t id, const CTndVariant& data) override {
    m_recorder->PostToAllWindows(id, data);
    return m_window->PostMessage(nullptr, id, data) == 0;
  }
  bool PostToMainWindow(uint32_t id, const CTndVariant& data) override { return PostToAllWindows(id, data); }

 private:
  libvint::IWindow* m_window;
  ITndNetMessagePoster* m_recorder;
};

}  // namespace tndpokerlib::testing
