#pragma once

#include <gtest/gtest.h>

#include "libvint/render/video_driver_window.h"

// A stand-in for an engine window as the video drivers see it: the drivers
// only hand the window pointer to the installed query, which reads this back.
struct SFakeVideoWindow {
  int32_t clientWidth = 0;
  int32_t clientHeight = 0;
  uintptr_t nativeHandle = 0;
  bool answers = true;

  libvint::IWindow* AsWindow() { return reinterpret_cast<libvint::IWindow*>(this); }
};

// Installs a query that reads SFakeVideoWindow for the test's duration.
class CFakeVideoWindowTest : public testing::Test {
 protected:
  void SetUp() override { libvint::TndSetVideoDriverWindowQuery(&Query); }
  void TearDown() override { libvint::TndSetVideoDriverWindowQuery(nullptr); }

 private:
  static bool Query(libvint::IWindow* window, libvint::SVideoDriverWindow* out) {
    const auto* fake = reinterpret_cast<const SFakeVideoWindow*>(window);
    if (!fake->answers) return false;
    *out = {fake->clientWidth, fake->clientHeight, fake->nativeHandle};
    return true;
  }
};
