#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class IAnimation;
}  // namespace libvint

namespace tndpokerlib {
class CTndPokerCardDeck;
class CTndPokerAvatar;
}  // namespace tndpokerlib

namespace tandu_pokerflips {

class CTndPokerFlipsPlayerEquityBoxCtrl;

// One seat of the poker flips table (the house's or the player's): its
// avatar, alias and hand strength, found under the seat's object by the
// paths of its tag's "childrenPatterns" ("avatar", "textPlayerAlias",
// "containerHandStrength", "textHandStrength"), and its equity control over
// the object named after the seat + "AIEIndicator" (the bar in lumora flips,
// the box otherwise). A change of player turns the seat away when its object
// is an animation, swaps the player when it has turned (4096) and turns it
// back. Owned by the game module; its window thread, under the stage lock.
class CTndPokerFlipsPlayerContainer : public libvint::IWindowMessageCallback, public tndpokerlib::ITndAppCommonUIView {
 public:
  explicit CTndPokerFlipsPlayerContainer(bool lumoraFlips);
  ~CTndPokerFlipsPlayerContainer() override;

  // 0 for its root's animation end and a hole card dealt to this seat; the
  // rest goes to the equity control.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& object, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  int32_t GetAvatarId() const { return m_avatarId; }
  void SetAvatarId(int32_t id);
  const TTndString<char>& GetAlias() const { return m_alias; }
  void SetAlias(const TTndString<char>& alias);
  const TTndString<char>& GetHandStrength() const { return m_handStrength; }
  void SetHandStrength(const TTndString<char>& text);
  void ClearHandStrength();
  // Kept for the seat; the deck is the game's.
  void SetCardDeck(tndpokerlib::CTndPokerCardDeck* deck) { m_cardDeck = deck; }
  // The new player shows once the seat has turned away; at once without an
  // animation. The shown player again changes nothing.
  void ChangePlayer(int32_t avatarId, const TTndString<char>& alias);
  bool IsChangePending() const { return m_changePending; }
  void SetEquity(float percent, bool winning);
  void HideEquity();
  CTndPokerFlipsPlayerEquityBoxCtrl* GetEquityControl() const { return m_equity.get(); }
  int32_t GetSeatIndex() const { return m_seatIndex; }

 private:
  struct SSet {
    std::shared_ptr<libvint::CDisplayObject> root;
    libvint::IAnimation* animation = nullptr;
    tndpokerlib::CTndPokerAvatar* avatar = nullptr;
    std::shared_ptr<libvint::CDisplayObject> alias;
    std::shared_ptr<libvint::CDisplayObject> strengthContainer;
    std::shared_ptr<libvint::CDisplayObject> strengthText;
  };

  void BuildForStage(libvint::IStage* stage);
  std::shared_ptr<CTndPokerFlipsPlayerEquityBoxCtrl> CreateEquityControl() const;
  void ShowAvatar();
  void ShowAlias();
  void Rewind();
  int32_t OnAnimationComplete();

  bool m_lumoraFlips;
  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_name;
  bool m_shown = false;
  int32_t m_avatarId = 0;
  TTndString<char> m_alias;
  TTndString<char> m_handStrength;
  int32_t m_seatIndex = -1;
  bool m_changePending = false;
  int32_t m_pendingAvatarId = 0;
  TTndString<char> m_pendingAlias;
  tndpokerlib::CTndPokerCardDeck* m_cardDeck = nullptr;
  std::shared_ptr<CTndPokerFlipsPlayerEquityBoxCtrl> m_equity;
  std::map<libvint::IStage*, SSet> m_sets;
  SSet* m_current = nullptr;
};

}  // namespace tandu_pokerflips
