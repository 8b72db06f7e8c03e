#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/object.h"
#include "foundation/string.h"
#include "foundation/variant.h"

namespace libvint {
class IDisplayObject;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class CTndPokerTableBase;

// The table's chat-open button: whether it shows, where it sits for the
// orientation and the game, and the emote cool-down that hides it for a while.
// Owned by its table; runs on the table's window message thread under the
// module mutex.
class CTndTableChatButton {
 public:
  explicit CTndTableChatButton(CTndPokerTableBase& table);
  CTndTableChatButton(const CTndTableChatButton&) = delete;
  CTndTableChatButton& operator=(const CTndTableChatButton&) = delete;

  bool UpdateChatButton();
  void PositionChatButton(libvint::IDisplayObject* object);
  void OnChatButtonClick();
  void StartChatCooldown();
  void ResumeChatCooldown(libvint::IStage* stage);

 private:
  CTndPokerTableBase& m_table;
  // Once shown for the hero, the button stays.
  bool m_chatButtonShown = false;
  // Server seconds of the last emote sent from the chat popup.
  int64_t m_chatCooldownStart = 0;
};

}  // namespace tndpokerlib
