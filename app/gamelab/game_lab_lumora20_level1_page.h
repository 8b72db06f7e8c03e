#pragma once

#include <cstdint>
#include <vector>

#include "app/gamelab/game_lab_achievements_page_base.h"
#include "foundation/string.h"
#include "tndpokerlib/media/ipoker_texture_services.h"

namespace libvint {
class CImage;
class CTextField;
}  // namespace libvint

// The fast format's first game-lab page: the avatars the player has used in
// colour and the others in black and white, then the black-belt and sensei
// images (the last two images) with their counts. The avatar pictures named
// "avatar_<id>" in its definition are asked of the texture services when the
// page is shown, and set on their images once loaded (an image made before
// its picture was loaded keeps no name). Threads as the section page base;
// the services' answers come on the main thread, under the stage lock.
class CGameLabLumora20Level1Page : public CGameLabAchievementsPageBase {
 public:
  using CGameLabAchievementsPageBase::CGameLabAchievementsPageBase;
  CGameLabLumora20Level1Page(const SGameLabPageServices& services, tndpokerlib::ITndPokerTextureServices* textures)
      : CGameLabAchievementsPageBase(services) {
    SetTextureServices(textures);
  }
  // Withdraws from the avatars still asked for.
  ~CGameLabLumora20Level1Page() override;

  // Not owned; null asks for no avatar.
  void SetTextureServices(tndpokerlib::ITndPokerTextureServices* textures) { m_textures = textures; }
  // The base's, then the missing avatars asked for.
  bool Show(bool visible) override;

 protected:
  void BindRoles(int32_t slot, libvint::CDisplayObject& root, const CTndVariant& patterns) override;
  void ReadData(const CTndVariant& data) override;
  void FillValues(int32_t slot) override;
  libvint::CDisplayObject* LockablePart() const override;
  bool RefreshesOnUnlock() const override { return true; }

 private:
  struct SRecord {
    libvint::CDisplayObject* containerContent = nullptr;
    std::vector<libvint::CImage*> avatars;
    // The picture each image names in the definition.
    std::vector<TTndString<char>> pictures;
    libvint::CTextField* left = nullptr;
    libvint::CTextField* right = nullptr;
  };

  void RequestAvatars();
  void ApplyLoadedAvatars();

  SRecord m_records[2];
  tndpokerlib::ITndPokerTextureServices* m_textures = nullptr;
  uint32_t m_usedAvatars = 0;
  uint32_t m_blackBelt = 0;
  uint32_t m_sensei = 0;
  std::vector<int64_t> m_requested;
  tndpokerlib::TTndTexturesListener m_listener;
};
