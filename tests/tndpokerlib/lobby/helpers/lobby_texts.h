#pragma once

#include <gtest/gtest.h>

#include <string>

#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"

namespace tndpokerlib::testing {

// The project's English lobby texts as the default localizer, for the scope.
class CLobbyTexts {
 public:
  CLobbyTexts() {
    const std::string path = std::string(TND_TEST_DATA_DIR) + "/../../assets/lobby/language/en_US.txt";
    loaded = texts.LoadFile(path.c_str(), "en_US", false);
    libvint::TndSetLocalizerOverride(&texts);
  }
  ~CLobbyTexts() { libvint::TndSetLocalizerOverride(nullptr); }
  CLobbyTexts(const CLobbyTexts&) = delete;
  CLobbyTexts& operator=(const CLobbyTexts&) = delete;

  libvint::CLangLocalizer texts;
  bool loaded = false;
};

}  // namespace tndpokerlib::testing
