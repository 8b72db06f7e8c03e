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
}  // namespace libvint

namespace tndpokerlib {
class CTndPokerPromotionGameBase;
}  // namespace tndpokerlib

namespace tandu_ragstoriches {

class CTndRagsToRichesPromoGameDataStorage;
class CTndRagsToRichesTierSelector;

// The end of a round on the layout stage: the main prize, a consolation prize
// or nothing, whether tokens are left, and the tier buttons of the next round
// with an exit button. Its entrance plays the tweens of the result's key
// ("[No]Tokens{MainWin,ConsolidationWin,NoWin}") from "<root>Configuration";
// at its end the buttons work and the view posts the round's finish. Owned
// by the game module and registered as its layout stage's view and window
// callback; its window's message thread, display changes under the stage's
// lock.
class CTndRagsToRichesGameRoundResultView : public tndpokerlib::ITndAppCommonUIView,
                                            public libvint::IWindowMessageCallback {
 public:
  explicit CTndRagsToRichesGameRoundResultView(tndpokerlib::CTndPokerPromotionGameBase* owner);
  ~CTndRagsToRichesGameRoundResultView() override;

  // Refused a second time, without an owner, a named root on a stage or its
  // configuration.
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  // Only hides: a result is shown by ShowResult.
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  // A fresh result from `storage`, its entrance played; without one the last
  // result again at its end frames with the buttons working.
  void ShowResult(CTndRagsToRichesPromoGameDataStorage* storage);
  void UpdateTokens(CTndRagsToRichesPromoGameDataStorage* storage);

  bool IsEntranceFinished() const { return m_entranceFinished; }
  CTndRagsToRichesTierSelector* GetTierSelector() const { return m_tierSelector.get(); }
  // The entrance key of the result shown, empty before one.
  const TTndString<char>& GetAnimationKey() const { return m_animationKey; }

 private:
  struct SRecord {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* exitButton = nullptr;
    libvint::CDisplayObject* tierSelectorAni = nullptr;
    libvint::CDisplayObject* resultPartAni = nullptr;
    libvint::CDisplayObject* noWinTryAgain = nullptr;
    libvint::CDisplayObject* noWinButPrizeTryAgain = nullptr;
    libvint::CDisplayObject* noTokens = nullptr;
    libvint::CDisplayObject* mainPrizeLayout = nullptr;
    libvint::CDisplayObject* mainPrizeText = nullptr;
    libvint::CDisplayObject* consolidationPrize = nullptr;
    libvint::CDisplayObject* noWin = nullptr;
  };

  void BindStage(libvint::IStage* stage);
  void EnableButtons(bool finish);
  void StartEntrance(libvint::CDisplayObject* object, const CTndVariant& tweens, bool fresh);

  tndpokerlib::CTndPokerPromotionGameBase* m_owner;
  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_name;
  bool m_shown = false;
  bool m_entranceFinished = false;
  CTndVariant m_topLayoutTweens;
  CTndVariant m_tierSelectorPartTweens;
  std::shared_ptr<CTndRagsToRichesTierSelector> m_tierSelector;
  CTndRagsToRichesPromoGameDataStorage* m_storage = nullptr;
  int32_t m_reachedPosition = -1;
  bool m_hasPrize = false;
  bool m_mainPrize = false;
  int32_t m_roundTier = -1;
  TTndString<char> m_prizeText;
  TTndString<char> m_animationKey;
  std::map<libvint::IStage*, SRecord> m_records;
  SRecord* m_record = nullptr;
};

}  // namespace tandu_ragstoriches
