#include "tndpokerlib/table/tournament/mtt_table_player_container.h"

#include <array>
#include <mutex>
#include <vector>

#include "foundation/record_members.h"
#include "libvint/animation/ianimation.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "tndpokerlib/controls/poker_avatar.h"
#include "tndpokerlib/controls/spine_animation.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"
#include "tndpokerlib/lobby/helpers/lobby_text_format.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/tablecore/poker_table.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/table/tournament/jp_pko_bounty_record.h"
#include "tndpokerlib/table/tournament/player_jp_pko_bounty_badge.h"

namespace tndpokerlib {
namespace {

// The JP PKO parts' child-index paths per layout (portrait, landscape) and
// the animation name masks, shared by every tournament seat of the process.
// The first seat built fills them once, whichever window thread builds it.
struct SJpPkoPaths {
  std::once_flag filled;
  std::array<std::vector<int64_t>, 2> container;
  std::array<std::vector<int64_t>, 2> levelDown;
  std::array<std::vector<int64_t>, 2> levelUp;
  TTndString<char> levelDownMask;
  TTndString<char> levelUpMask;
};

std::mutex g_pathsMutex;
std::shared_ptr<SJpPkoPaths> g_paths = std::make_shared<SJpPkoPaths>();

std::shared_ptr<SJpPkoPaths> Paths() {
  const std::lock_guard lock(g_pathsMutex);
  return g_paths;
}

void ReadPath(const CTndVariant& patterns, const char* key, std::vector<int64_t>& path) {
  const TTndString<char>& text = TndRecord::TextOf(TndRecord::MemberPointer(patterns, key));
  if (text.empty()) return;
  path.clear();
  TndParseSlashSeparatedIntegers(text, path);
}

void FillPaths(SJpPkoPaths& paths, const CTndVariant& commonConfig) {
  if (commonConfig.GetType() != CTndVariant::TYPE_VECTOR || commonConfig.Count() < 2) return;
  for (size_t i = 0; i < 2; ++i) {
    const auto& layout = commonConfig.GetVector()[i];
    if (!layout || layout->GetType() != CTndVariant::TYPE_MAP) continue;
    const CTndVariant* patterns = TndRecord::MemberPointer(*layout, "childrenPatterns");
    if (patterns != nullptr && patterns->GetType() == CTndVariant::TYPE_MAP) {
      ReadPath(*patterns, "jppkoBountyContainer", paths.container[i]);
      ReadPath(*patterns, "jppkoAvatarLevelDownAnimation", paths.levelDown[i]);
      ReadPath(*patterns, "jppkoAvatarLevelUpAnimation", paths.levelUp[i]);
    }
    // A mask of another kind clears the one kept.
    if (const CTndVariant* mask = TndRecord::MemberPointer(*layout, "mttJpPkoAnimationAvatarLevelDowndIdMask"))
      paths.levelDownMask = TndRecord::Text(*mask);
    if (const CTndVariant* mask = TndRecord::MemberPointer(*layout, "mttJpPkoAnimationAvatarLevelUpdIdMask"))
      paths.levelUpMask = TndRecord::Text(*mask);
  }
}

void StopAndHide(CSpineAnimation* animation) {
  if (animation == nullptr) return;
  animation->SetPlaying(false);
  animation->SetVisible(false);
}

}  // namespace

CMttTablePlayerContainer::CMttTablePlayerContainer(ITndPokerTable* table) : CTndPokerTablePlayerContainer(table) {}

CMttTablePlayerContainer::~CMttTablePlayerContainer() { m_jpPkoBadge.reset(); }

void CMttTablePlayerContainer::ResetJpPkoPathsForTests() {
  const std::lock_guard lock(g_pathsMutex);
  g_paths = std::make_shared<SJpPkoPaths>();
}

void CMttTablePlayerContainer::Build(const CTndVariant& commonConfig) {
  CTndPokerTablePlayerContainer::Build(commonConfig);
  const std::shared_ptr<SJpPkoPaths> paths = Paths();
  std::call_once(paths->filled, [&] { FillPaths(*paths, commonConfig); });
}

bool CMttTablePlayerContainer::IsJpPko() const { return m_table != nullptr && m_table->IsJpPkoTable(); }

CMttTablePlayerContainer::SMttParts* CMttTablePlayerContainer::Parts() const {
  return dynamic_cast<SMttParts*>(const_cast<SPlayerContainerParams*>(GetParts()));
}

CSpineAnimation* CMttTablePlayerContainer::GetLevelDownAnimation() const {
  SMttParts* parts = Parts();
  return parts != nullptr ? parts->levelDown.get() : nullptr;
}

CSpineAnimation* CMttTablePlayerContainer::GetLevelUpAnimation() const {
  SMttParts* parts = Parts();
  return parts != nullptr ? parts->levelUp.get() : nullptr;
}

std::unique_ptr<SPlayerContainerParams> CMttTablePlayerContainer::CreatePartsRecord() {
  return std::make_unique<SMttParts>();
}

std::unique_ptr<SPlayerContainerAnimParams> CMttTablePlayerContainer::CreateLayoutRecord() {
  return CTndPokerTablePlayerContainer::CreateLayoutRecord();
}

void CMttTablePlayerContainer::OnPartsResolved(libvint::IStage*, SPlayerContainerParams& record, int32_t orientation) {
  auto* parts = dynamic_cast<SMttParts*>(&record);
  if (parts == nullptr || !parts->root) return;
  const size_t index = orientation == 1 ? 0 : 1;
  const std::shared_ptr<SJpPkoPaths> paths = Paths();
  const auto find = [&](const std::vector<int64_t>& path) -> std::shared_ptr<libvint::CDisplayObject> {
    if (path.empty()) return nullptr;
    return TndViewObject(libvint::TndGetChildByIndices(parts->root.get(), path));
  };
  parts->jpPkoBountyContainer = find(paths->container[index]);
  if (parts->jpPkoBountyContainer) {
    // Definitions cannot hide objects: the badge shows its container.
    parts->jpPkoBountyContainer->SetVisible(false);
    if (IsJpPko()) {
      parts->bountyPosition = parts->jpPkoBountyContainer->GetPosition();
      parts->bountyAnchorX = parts->jpPkoBountyContainer->GetAnchor().x;
    }
  }
  parts->levelDown = std::dynamic_pointer_cast<CSpineAnimation>(find(paths->levelDown[index]));
  parts->levelUp = std::dynamic_pointer_cast<CSpineAnimation>(find(paths->levelUp[index]));
  StopAndHide(parts->levelDown.get());
  StopAndHide(parts->levelUp.get());
  if (parts->eliminatedGroup) parts->eliminatedGroup->SetVisible(false);
}

void CMttTablePlayerContainer::OnOrientationLayoutApplied(SPlayerContainerParams& record,
                                                          SPlayerContainerAnimParams& layout) {
  auto* parts = dynamic_cast<SMttParts*>(&record);
  if (parts == nullptr || !IsJpPko()) return;
  if (const std::shared_ptr<libvint::CDisplayObject>& container = parts->jpPkoBountyContainer) {
    if (layout.avatarOnLeft) {
      TndViewMoveTo(*container, parts->bountyPosition.x, parts->bountyPosition.y);
      container->SetAnchorX(parts->bountyAnchorX);
    } else {
      const int32_t plateWidth = parts->plateImage ? parts->plateImage->GetWidth() : 0;
      TndViewMoveTo(*container, plateWidth - parts->bountyPosition.x, parts->bountyPosition.y);
      container->SetAnchorX(1.0f - parts->bountyAnchorX);
    }
  }
  const libvint::SPoint at = parts->avatar ? parts->avatar->GetPosition() : libvint::SPoint{0, 0};
  const float scale = parts->avatar ? parts->avatar->GetScaleX() : 1.0f;
  for (CSpineAnimation* animation : {parts->levelDown.get(), parts->levelUp.get()}) {
    if (animation == nullptr) continue;
    TndViewMoveTo(*animation, at.x, at.y);
    animation->SetScaleX(scale);
  }
}

void CMttTablePlayerContainer::UpdateBountyBadgePosition() {
  if (!IsJpPko()) {
    CTndPokerTablePlayerContainer::UpdateBountyBadgePosition();
    return;
  }
  if (!m_jpPkoBadge) return;
  const libvint::SPoint offset = GetBountyBadgeOffset();
  m_jpPkoBadge->SetOffset(offset.x, offset.y);
}

std::shared_ptr<libvint::CDisplayObject> CMttTablePlayerContainer::GetJpPkoBountyContainer() const {
  SMttParts* parts = Parts();
  return parts != nullptr ? parts->jpPkoBountyContainer : nullptr;
}

int32_t CMttTablePlayerContainer::GetJpPkoLevel() const { return TndJpPkoLevelOf(m_jpPkoData); }

void CMttTablePlayerContainer::SetJpPkoBountyData(const CTndVariant& record) {
  m_jpPkoData = record;
  bool made = false;
  const int32_t type = m_jpPkoData.GetType();
  const bool filled = (type == CTndVariant::TYPE_VECTOR || type == CTndVariant::TYPE_MAP) && m_jpPkoData.Count() > 0;
  SMttParts* parts = Parts();
  if (!m_jpPkoBadge && filled && parts != nullptr) {
    m_jpPkoBadge = std::make_unique<CPlayerJPPKOBountyBadge>(GetSeatIndex());
    m_jpPkoBadge->SetContainer(GetJpPkoBountyContainer());
    if (!m_jpPkoBadge->Create(parts->root, GetDefinitions())) {
      m_jpPkoBadge.reset();
      return;
    }
    made = true;
  }
  if (!m_jpPkoBadge) return;
  m_jpPkoBadge->Update(m_jpPkoData);
  if (made) UpdateBountyBadgePosition();
}

void CMttTablePlayerContainer::StartLevelAnimation(CSpineAnimation& animation, const TTndString<char>& name,
                                                   int32_t position) {
  animation.SetAnimation(name);
  animation.SetRepeatCount(1);
  animation.SetCurrentFrame(position);
  animation.SetPlaying(true);
  animation.SetVisible(true);
}

bool CMttTablePlayerContainer::ApplyWinner(const CTndVariant& winner) {
  CTndPokerDataTableState* model = m_table != nullptr ? m_table->GetDataState() : nullptr;
  const CTndPokerTableDataPlayerState* state =
      model != nullptr && GetSeatIndex() >= 0 ? model->GetPlayerState(static_cast<uint32_t>(GetSeatIndex())) : nullptr;
  if (state == nullptr || state->GetAlias().empty() || winner.GetType() != CTndVariant::TYPE_MAP) return false;
  const CTndVariant* alias = TndRecord::MemberPointer(winner, "alias");
  const CTndVariant* mpko = TndRecord::MemberPointer(winner, "mpko");
  if (alias == nullptr || alias->GetType() != CTndVariant::TYPE_STRING || alias->GetStringRef() != state->GetAlias() ||
      mpko == nullptr) {
    return false;
  }
  const int32_t oldLevel = GetJpPkoLevel();
  m_jpPkoData = *mpko;
  const int32_t newLevel = GetJpPkoLevel();
  SMttParts* parts = Parts();
  if (oldLevel == newLevel || parts == nullptr) return true;
  const std::shared_ptr<SJpPkoPaths> paths = Paths();
  if (parts->levelDown) {
    // The mask comes from data: only its integer conversions are filled.
    m_levelDownName = TndFormatDataText(paths->levelDownMask, {oldLevel});
    StartLevelAnimation(*parts->levelDown, m_levelDownName, 0);
  }
  if (parts->levelUp) {
    m_levelUpName = TndFormatDataText(paths->levelUpMask, {newLevel});
    StartLevelAnimation(*parts->levelUp, m_levelUpName, 0);
  }
  m_pendingAvatarId = 0;
  if (const CTndVariant* avatar = TndRecord::MemberPointer(winner, "avatar"))
    TndJpPkoReadInt(*avatar, m_pendingAvatarId);
  if (parts->eliminatedGroup) parts->eliminatedGroup->SetVisible(true);
  if (parts->jpPkoBountyContainer) {
    m_savedContainerVisible = parts->jpPkoBountyContainer->IsVisible();
    parts->jpPkoBountyContainer->SetVisible(false);
  }
  return true;
}

void CMttTablePlayerContainer::OnLevelAnimationComplete(SMttParts& parts, bool levelUp) {
  const CTndStageLock lock(GetSeatStage());
  if (!levelUp) {
    parts.levelDown->SetVisible(false);
    return;
  }
  parts.levelUp->SetVisible(false);
  if (parts.levelDown && !parts.levelDown->IsPlaying()) {
    if (parts.jpPkoBountyContainer) parts.jpPkoBountyContainer->SetVisible(m_savedContainerVisible);
    if (parts.eliminatedGroup) parts.eliminatedGroup->SetVisible(false);
    if (m_jpPkoBadge) m_jpPkoBadge->Update(m_jpPkoData);
    if (m_pendingAvatarId > 0 && parts.avatar) parts.avatar->SetAvatarId(static_cast<uint32_t>(m_pendingAvatarId));
  }
  UpdateAvatarVisibility();
}

int32_t CMttTablePlayerContainer::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  const int32_t handled = CTndPokerTablePlayerContainer::OnMessage(sender, id, data);
  if (handled >= 0) return handled;
  SMttParts* parts = Parts();
  if (sender != nullptr && id == libvint::VRM_LIBVINT_ANIMATION_COMPLETE && parts != nullptr) {
    if (parts->levelUp && sender == parts->levelUp.get()) {
      OnLevelAnimationComplete(*parts, true);
      return 0;
    }
    if (parts->levelDown && sender == parts->levelDown.get()) {
      OnLevelAnimationComplete(*parts, false);
      return 0;
    }
  }
  if (sender != nullptr && id == VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_DONE && IsJpPko() &&
      data.GetType() == CTndVariant::TYPE_VECTOR) {
    for (const auto& winner : data.GetVector()) {
      if (!winner) continue;
      const CTndStageLock lock(GetSeatStage());
      if (ApplyWinner(*winner)) break;
    }
  }
  if (m_jpPkoBadge && m_jpPkoBadge->OnMessage(sender, id, data) == 0) return 0;
  return handled;
}

bool CMttTablePlayerContainer::Show(bool show) {
  const bool changed = CTndPokerTablePlayerContainer::Show(show);
  SMttParts* parts = Parts();
  if (!changed || show || parts == nullptr) return changed;
  const CTndStageLock lock(GetSeatStage());
  StopAndHide(parts->levelDown.get());
  if (parts->levelUp && parts->levelUp->IsPlaying()) {
    parts->levelUp->SetPlaying(false);
    if (parts->jpPkoBountyContainer) parts->jpPkoBountyContainer->SetVisible(m_savedContainerVisible);
  }
  if (parts->levelUp) parts->levelUp->SetVisible(false);
  if (parts->eliminatedGroup) parts->eliminatedGroup->SetVisible(false);
  return changed;
}

void CMttTablePlayerContainer::SetOrientation(int32_t orientation, int32_t extra) {
  CTndPokerTablePlayerContainer::SetOrientation(orientation, extra);
  if (m_jpPkoBadge) m_jpPkoBadge->SetOrientation(orientation);
  SMttParts* parts = Parts();
  if (!IsJpPko() || parts == nullptr) return;
  const CTndStageLock lock(GetSeatStage());
  const auto pause = [](CSpineAnimation* animation, int32_t& resume) {
    resume = -1;
    if (animation == nullptr || !animation->IsPlaying()) return;
    resume = animation->GetCurrentFrame();
    animation->SetPlaying(false);
    animation->SetVisible(false);
    if (resume < 0) resume = 0;
  };
  pause(parts->levelDown.get(), m_levelDownResume);
  pause(parts->levelUp.get(), m_levelUpResume);
  if (m_levelUpResume >= 0 && parts->eliminatedGroup) parts->eliminatedGroup->SetVisible(false);
  if (parts->jpPkoBountyContainer) parts->jpPkoBountyContainer->SetVisible(false);
}

void CMttTablePlayerContainer::Resize(int32_t orientation, libvint::IStage* stage) {
  CTndPokerTablePlayerContainer::Resize(orientation, stage);
  if (m_jpPkoBadge) {
    m_jpPkoBadge->SetContainer(GetJpPkoBountyContainer());
    m_jpPkoBadge->Resize(orientation, stage);
  }
  SMttParts* parts = Parts();
  if (!IsJpPko() || parts == nullptr) return;
  const CTndStageLock lock(GetSeatStage());
  if (parts->levelDown && m_levelDownResume >= 0) {
    StartLevelAnimation(*parts->levelDown, m_levelDownName, m_levelDownResume);
  }
  if (parts->levelUp && m_levelUpResume >= 0) {
    StartLevelAnimation(*parts->levelUp, m_levelUpName, m_levelUpResume);
    if (parts->eliminatedGroup) parts->eliminatedGroup->SetVisible(true);
    if (parts->jpPkoBountyContainer) parts->jpPkoBountyContainer->SetVisible(false);
  }
  m_levelDownResume = -1;
  m_levelUpResume = -1;
}

}  // namespace tndpokerlib
