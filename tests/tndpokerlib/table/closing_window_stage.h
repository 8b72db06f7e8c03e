#pragma once

#include <cstdint>
#include <memory>

#include "libvint/display/stage.h"
#include "tests/libvint/core/test_window.h"

namespace tabletest {

// A test window of its own with one stage, for a view that outlives its
// window: Close() destroys the window, and with it the stage, its juggler
// and its listeners, while the view still holds on. Owned by one test, on
// the test's thread.
class CClosingWindowStage {
 public:
  CClosingWindowStage() = default;
  CClosingWindowStage(const CClosingWindowStage&) = delete;
  CClosingWindowStage& operator=(const CClosingWindowStage&) = delete;

  // Creates the window and a stage of the given size; nullptr when either fails.
  libvint::CStage* Open(int32_t width, int32_t height) {
    m_window = std::make_unique<libvint_test::CTestWindow>(nullptr);
    if (!m_window->Create()) return nullptr;
    libvint::CStage* stage = libvint_test::AsStage(m_window->CreateStage());
    if (stage != nullptr) stage->SetSize(width, height);
    return stage;
  }
  libvint_test::CTestWindow& Window() { return *m_window; }
  void Close() {
    m_window->Destroy();
    m_window.reset();
  }

 private:
  std::unique_ptr<libvint_test::CTestWindow> m_window;
};

}  // namespace tabletest
