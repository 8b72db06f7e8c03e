#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/table/seats/poker_table_player_container.h"

namespace tndpokerlib {

class CPlayerJPPKOBountyBadge;
class CSpineAnimation;

// The seat view of tournament tables and of the hand replayer: the plain
// seat view, and at jackpot progressive-knockout (JP PKO) tables a JP PKO
// bounty badge per seat and two Spine animations over the avatar when an
// elimination moves the player to another bounty level (110370): the old
// level's level-down and the new level's level-up, after which the badge
// takes the new level and the avatar may change. The JP PKO parts are
// found by the process-wide child-index paths "jppkoBountyContainer",
// "jppkoAvatarLevelDownAnimation" and "jppkoAvatarLevelUpAnimation" of the
// seat's "childrenPatterns". Made shared by the tournament table's factory
// entry and kept for the table's life; runs on the table window's message
// thread, display changes under the seat's stage lock.
class CMttTablePlayerContainer : public CTndPokerTablePlayerContainer {
 public:
  explicit CMttTablePlayerContainer(ITndPokerTable* table);
  ~CMttTablePlayerContainer() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void Build(const CTndVariant& commonConfig) override;
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;

  // The current layout's JP PKO bounty container (null without one).
  virtual std::shared_ptr<libvint::CDisplayObject> GetJpPkoBountyContainer() const;
  // Stores the seat's JP PKO record and shows it on the badge.
  virtual void SetJpPkoBountyData(const CTndVariant& record);
  // The stored record's level; 0 without one.
  virtual int32_t GetJpPkoLevel() const;
  // The table core's name of SetJpPkoBountyData.
  void SetProgressiveBounty(const CTndVariant& record) { SetJpPkoBountyData(record); }

  const CTndVariant& GetJpPkoBountyData() const { return m_jpPkoData; }
  CPlayerJPPKOBountyBadge* GetJpPkoBadge() const { return m_jpPkoBadge.get(); }
  CSpineAnimation* GetLevelDownAnimation() const;
  CSpineAnimation* GetLevelUpAnimation() const;
  // Whether the seat is drawn on its design side (false: mirrored).
  bool IsOnNormalSide() const { return IsAvatarLeftAligned(); }
  int32_t GetPendingAvatarId() const { return m_pendingAvatarId; }
  // Forgets the process-wide paths and masks (tests only).
  static void ResetJpPkoPathsForTests();

 protected:
  struct SMttParts : SPlayerContainerParams {
    std::shared_ptr<libvint::CDisplayObject> jpPkoBountyContainer;
    std::shared_ptr<CSpineAnimation> levelDown;
    std::shared_ptr<CSpineAnimation> levelUp;
  };

  // Hooks of the base, in its order (this format's names in the comments).
  // CreateLayoutRecord.
  std::unique_ptr<SPlayerContainerParams> CreatePartsRecord() override;
  // BindExtraLayoutParts.
  void OnPartsResolved(libvint::IStage* stage, SPlayerContainerParams& parts, int32_t orientation) override;
  // CreateSeatPositionRecord.
  std::unique_ptr<SPlayerContainerAnimParams> CreateLayoutRecord() override;
  // ApplySeatSideToExtraParts.
  void OnOrientationLayoutApplied(SPlayerContainerParams& parts, SPlayerContainerAnimParams& layout) override;
  // PositionBountyBadge.
  void UpdateBountyBadgePosition() override;

 private:
  SMttParts* Parts() const;
  bool IsJpPko() const;
  void OnLevelAnimationComplete(SMttParts& parts, bool levelUp);
  // True when the record was this seat's winner record (the scan stops).
  bool ApplyWinner(const CTndVariant& winner);
  void StartLevelAnimation(CSpineAnimation& animation, const TTndString<char>& name, int32_t position);

  CTndVariant m_jpPkoData;
  std::unique_ptr<CPlayerJPPKOBountyBadge> m_jpPkoBadge;
  bool m_savedContainerVisible = false;
  int32_t m_levelDownResume = -1;
  int32_t m_levelUpResume = -1;
  int32_t m_pendingAvatarId = -1;
  TTndString<char> m_levelDownName;
  TTndString<char> m_levelUpName;
};

}  // namespace tndpokerlib
