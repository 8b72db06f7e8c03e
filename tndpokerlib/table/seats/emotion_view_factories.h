#pragma once

namespace tndpokerlib {

// Fills the seat child factory entry of every seat's emote player. Called by
// the program's start-up and by test mains before any table opens.
void TndRegisterEmotionViewFactories();

}  // namespace tndpokerlib
