#pragma once

#include <cstdint>
#include <functional>

class CTndVariant;

namespace tndpokerlib {

// Posts to the engine's main window (without a sender), as the buy-in
// popups release their reality-check request there; nothing without a
// windows manager. Any thread.
void TndPostToMainWindow(uint32_t id, const CTndVariant& data);

// Replaces the post for the tests that run without the engine's windows
// manager; an empty function restores it.
void TndSetMainWindowPostForTests(std::function<void(uint32_t id, const CTndVariant& data)> post);

}  // namespace tndpokerlib
