#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "minigames/pokerflips/poker_flips_promo_game_data_storage.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class CDisplayObjectsCreator;
class CListView;
class IAnimation;
class IProgressBar;
class IStage;
class ITextField;
}  // namespace libvint

namespace tandu_pokerflips {

class CTndPokerFlipsPrizeTableCtrlListDataProvider;

// The prize levels of the current tier as a scrolling list, for layouts
// without a prize ladder: the top prize in a container of its own above the
// list (its text, a ticket and a separators animation with their progress
// bars, the static separators), every other level a row, the lowest at the
// bottom. Reaching a level plays its row's (or the top prize's) animations;
// a scroll hint invites the player to scroll until the first press or wheel
// turn on the list. The tier's prizes are copied from the storage when the
// items are refreshed: the list binds its rows on the render thread, which
// never reads the storage.
// Owned (shared) by the flips game and registered with its window; the
// window's message thread, display changes under the stage's lock.
//   table->SetDataStorage(storage);
//   table->Create(layout->FindObjectByNameShared("pokerflipsPrizeTableCtrl"), definitions);
//   table->RefreshItems(); table->ResetProgress(); table->ScrollToLevel(1); table->Show(true);
class CTndPokerFlipsPrizeTableCtrl : public libvint::IWindowMessageCallback, public tndpokerlib::ITndAppCommonUIView {
 public:
  // The display objects of one stage, found by the table's name and a
  // suffix; the display tree owns them.
  struct SPrizeTableDisplayObjects {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* mainPrizeContainer = nullptr;
    libvint::CDisplayObject* mainPrizeTicketObject = nullptr;
    libvint::IAnimation* mainPrizeTicket = nullptr;
    libvint::CDisplayObject* mainPrizeTicketProgressObject = nullptr;
    libvint::IProgressBar* mainPrizeTicketProgress = nullptr;
    libvint::CDisplayObject* separatorsObject = nullptr;
    libvint::IAnimation* separators = nullptr;
    libvint::CDisplayObject* separatorsProgressObject = nullptr;
    libvint::IProgressBar* separatorsProgress = nullptr;
    libvint::CDisplayObject* staticSeparators = nullptr;
    libvint::ITextField* mainPrizeText = nullptr;
    libvint::CDisplayObject* scrollHintObject = nullptr;
    libvint::IAnimation* scrollHint = nullptr;
    libvint::CListView* prizesList = nullptr;
  };

  CTndPokerFlipsPrizeTableCtrl();
  ~CTndPokerFlipsPrizeTableCtrl() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  // Before Create; the storage outlives the table.
  virtual void SetDataStorage(CTndPokerFlipsPromoGameDataStorage* storage) { m_storage = storage; }
  virtual void SetInputEnabled(bool enabled);
  // The top prize's text and the rows from the storage's current tier.
  virtual void RefreshItems();
  // `level` of the tier's levels reached: the top one plays the main
  // prize's animations, a lower one its row's.
  virtual void AnimateLevelReached(int32_t level);
  virtual void ResetProgress();
  // The level's row at the top of the list; the top level shows its separators animation.
  virtual void ScrollToLevel(int32_t level);
  virtual void ResetMainPrize();
  // Levels 1 .. count shown as reached, without animation.
  virtual void MarkLevelsReached(int32_t count);
  virtual void ShowScrollHint(bool show);
  virtual void BuildForStage(libvint::IStage* stage);

  // Refused without a storage, a stage, a name, the tag's provider prefix
  // or the definition's row patterns.
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& object, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  // The copied levels of the current tier (entry i is level i + 1).
  int32_t GetLevelCount() const { return static_cast<int32_t>(m_levels.size()); }
  const SPokerFlipsPrizeEntry& GetLevelEntry(int32_t index) const;
  bool IsInputEnabled() const { return m_inputEnabled; }
  libvint::IStage* GetStage() const { return m_stage; }
  const SPrizeTableDisplayObjects* GetCurrentSet() const { return m_currentSet; }
  std::shared_ptr<CTndPokerFlipsPrizeTableCtrlListDataProvider> GetProvider() const { return m_provider; }
  // The creator rows are made with in place of the engine's (tests); before Create.
  void SetDisplayObjectsCreator(libvint::CDisplayObjectsCreator* creator) { m_creator = creator; }

 private:
  void CopyLevels();
  void SaveAnimation(libvint::IAnimation* animation, bool& playing, float& ratio);
  void RestoreAnimation(libvint::IAnimation* animation, bool playing, float ratio);

  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_name;
  bool m_shown = false;
  bool m_inputEnabled = false;
  CTndPokerFlipsPromoGameDataStorage* m_storage = nullptr;
  std::shared_ptr<CTndPokerFlipsPrizeTableCtrlListDataProvider> m_provider;
  std::map<libvint::IStage*, std::unique_ptr<SPrizeTableDisplayObjects>> m_displaySets;
  SPrizeTableDisplayObjects* m_currentSet = nullptr;
  bool m_savedStaticSeparatorsVisible = false;
  bool m_savedTicketPlaying = false;
  bool m_savedSeparatorsPlaying = false;
  float m_savedTicketProgress = 0.0f;
  float m_savedSeparatorsProgress = 0.0f;
  float m_savedTicketFrameRatio = 0.0f;
  float m_savedSeparatorsFrameRatio = 0.0f;
  std::vector<SPokerFlipsPrizeEntry> m_levels;
  libvint::CDisplayObjectsCreator* m_creator = nullptr;
};

}  // namespace tandu_pokerflips
