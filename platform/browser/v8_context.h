#pragma once

#include <memory>

namespace platform::browser {

class CFrame;

// The script context that is running right now in a renderer, and the frame
// whose document it belongs to. Only valid during a call from page script.
class CV8Context {
 public:
  explicit CV8Context(std::shared_ptr<CFrame> frame) : m_frame(std::move(frame)) {}

  // Null when no page script is running on this thread.
  static std::shared_ptr<CV8Context> GetCurrentContext();
  // Set by the page runner around each script run; null clears.
  static void SetCurrentFrame(std::shared_ptr<CFrame> frame);

  const std::shared_ptr<CFrame>& GetFrame() const { return m_frame; }

 private:
  std::shared_ptr<CFrame> m_frame;
};

}  // namespace platform::browser
