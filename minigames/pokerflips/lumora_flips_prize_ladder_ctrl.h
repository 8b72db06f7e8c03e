#pragma once

#include <cstdint>
#include <memory>

#include "minigames/pokerflips/poker_flips_prize_ladder_ctrl.h"

namespace tndpokerlib {
class CTndPokerAvatar;
class ITndPokerTextureServices;
}  // namespace tndpokerlib

namespace tandu_pokerflips {

// The lumora-flips prize ladder: the flips ladder with a villain to beat on
// every ticket, shown in a villains bar beside it: the opponent's avatar (the
// top ticket's the strongest), the current level's highlight and a mark on
// each level won. Owned (shared) by the flips game in its lumora variant and
// registered as its window callback; threads and locks as the flips ladder.
class CTndLumoraFlipsPrizeLadderCtrl : public CTndPokerFlipsPrizeLadderCtrl {
 public:
  struct SLumoraFlipsItemDisplayObjectsSet : SItemDisplayObjectsSet {
    libvint::CDisplayObject* villainIndicator = nullptr;
    libvint::CDisplayObject* currentLevelHighlight = nullptr;
    tndpokerlib::CTndPokerAvatar* villainAvatar = nullptr;
    libvint::CDisplayObject* avatarBackground = nullptr;
    libvint::CDisplayObject* wonLevelIndicator = nullptr;
    libvint::CDisplayObject* stencilContainer = nullptr;
  };
  struct SLumoraFlipsDisplayObjectsSet : SDisplayObjectsSet {
    libvint::CDisplayObject* villainsBar = nullptr;
  };

  CTndLumoraFlipsPrizeLadderCtrl();

  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;

  // The ticket's villain parts; null out of range.
  const SLumoraFlipsItemDisplayObjectsSet* GetVillain(int32_t index) const;
  libvint::CDisplayObject* GetVillainsBar() const;

 protected:
  bool LoadConfiguration(const CTndVariant& configuration, const CTndVariant& definitions) override;
  void BuildStageExtras(libvint::IStage* stage, int32_t orientation, SDisplayObjectsSet& set) override;
  std::unique_ptr<SDisplayObjectsSet> CreateDisplayObjectsSet() override;
  std::unique_ptr<SItemDisplayObjectsSet> CreateItemDisplayObjectsSet() override;
  void UpdateItemExtras(int32_t index, SItemDisplayObjectsSet& ticket, const SLevelTexts& level) override;
  void HideItemExtras(int32_t index) override;
  void OnAfterShow() override;
  void OnHidden() override;
  virtual void ReleaseVillainAvatars();

 private:
  uint32_t m_villainNormalColour = 0xFF3A3333u;
  uint32_t m_villainCurrentColour = 0xFFE9E8D6u;
  int32_t m_topVillainAvatarId = 5209;
  int32_t m_lowestVillainAvatarId = 5200;
  TTndString<char> m_villainsBarName;
  TTndString<char> m_villainItemPrefix;
  CTndVariant m_villainItemDefinition;
  bool m_hasVillainItem = false;
  tndpokerlib::ITndPokerTextureServices* m_textures = nullptr;
  bool m_releaseTexturesOnResize = false;
};

}  // namespace tandu_pokerflips
