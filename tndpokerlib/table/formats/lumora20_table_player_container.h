#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"
#include "tndpokerlib/table/seats/poker_table_player_container.h"

namespace tndpokerlib {

class CSpineAnimation;

// A fast cash seat (also each seat copy of the big all-in scene): the seat
// view with the fast cash equity bar, and two Spine animations when the
// player's level avatar moves up (one over the avatar, one over the seat;
// the hero's seat also hears "lumoraLevelUp"). The animations are found by
// the process-wide child-index paths "lumora20AvatarLevelUpAnimation" and
// "lumora20LevelUpAnimation" of the seat's "childrenPatterns". Made shared
// by the fast cash table's factory entry and kept for the table's life;
// runs on the table window's message thread, display changes under the
// seat's stage lock.
class CLumora20TablePlayerContainer : public CTndPokerTablePlayerContainer {
 public:
  static constexpr int32_t kDefaultStartAvatarId = 5000;
  static constexpr int32_t kDefaultSenseiAvatarId = 5009;

  explicit CLumora20TablePlayerContainer(ITndPokerTable* table);
  ~CLumora20TablePlayerContainer() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void Build(const CTndVariant& commonConfig) override;
  void SetSeatState(int32_t state) override;
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;

  // The fast format's name of the avatar step.
  void SetAvatarId(int32_t avatarId) { SetAvatarPicture(avatarId); }
  int32_t GetCurrentAvatarId() const { return m_currentAvatarId; }
  CSpineAnimation* GetAvatarLevelUpAnimation() const;
  CSpineAnimation* GetLevelUpAnimation() const;
  // Forgets the process-wide animation paths (tests only).
  static void ResetAnimationPathsForTests();

 protected:
  struct SLumoraParts : SPlayerContainerParams {
    std::shared_ptr<CSpineAnimation> avatarLevelUp;
    std::shared_ptr<CSpineAnimation> levelUp;
  };
  struct SLumoraLayout : SPlayerContainerAnimParams {
    libvint::SPoint avatarLevelUpOffset;
    float avatarLevelUpScale = 1.0f;
    libvint::SPoint levelUpOffset;
  };

  // Hooks of the base, in its order (the fast format's names in the comments).
  // CreateLayoutRecord.
  std::unique_ptr<SPlayerContainerParams> CreatePartsRecord() override;
  // BindExtraLayoutParts.
  void OnPartsResolved(libvint::IStage* stage, SPlayerContainerParams& parts, int32_t orientation) override;
  // CreateSeatPositionRecord.
  std::unique_ptr<SPlayerContainerAnimParams> CreateLayoutRecord() override;
  // ReadSeatPositionRecord.
  void OnSeatConfigApplied(const CTndVariant& seat, const CTndVariant& common,
                           SPlayerContainerAnimParams& layout) override;
  // ApplySeatSideToExtraParts.
  void OnOrientationLayoutApplied(SPlayerContainerParams& parts, SPlayerContainerAnimParams& layout) override;
  void CreateEquityBox() override;
  // SetAvatarId.
  void SetAvatarPicture(int32_t avatarId) override;

 private:
  SLumoraParts* Parts() const;
  // Stops and hides both animations and the seat's "eliminatedGroup".
  void StopLevelUp(SLumoraParts& parts);
  bool PlayAvatarLevelUp(SLumoraParts& parts, int32_t level);
  bool PlayLevelUp(SLumoraParts& parts, int32_t level);

  int32_t m_startAvatarId = kDefaultStartAvatarId;
  int32_t m_senseiAvatarId = kDefaultSenseiAvatarId;
  TTndString<char> m_avatarLevelUpMask;
  TTndString<char> m_levelUpMask;
  TTndString<char> m_levelUpDefault;
  int32_t m_currentAvatarId = 0;
};

}  // namespace tndpokerlib
