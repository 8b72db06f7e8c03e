#include "tndpokerlib/table/formats/lumora20_table_player_container.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <vector>

#include "foundation/record_members.h"
#include "libvint/animation/ianimation.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/controls/poker_avatar.h"
#include "tndpokerlib/controls/spine_animation.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"
#include "tndpokerlib/lobby/helpers/lobby_text_format.h"
#include "tndpokerlib/media/poker_sounds_manager.h"
#include "tndpokerlib/table/formats/lumora20_table_player_equity_box_ctrl.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace tndpokerlib {

namespace {

constexpr const char* kSoundFeature = "lumora20";
constexpr const char* kLevelUpSound = "lumoraLevelUp";

// The two animations' child-index paths per layout (portrait, landscape),
// shared by every fast cash seat of the process: the first seat built
// fills them, two tables building on two window threads included.
struct SAnimationPaths {
  std::mutex mutex;
  std::array<std::vector<int64_t>, 2> avatarLevelUp;
  std::array<std::vector<int64_t>, 2> levelUp;
};

SAnimationPaths& AnimationPaths() {
  static SAnimationPaths paths;
  return paths;
}

// A list of exactly two numbers.
bool ReadOffset(const CTndVariant* value, libvint::SPoint& point) {
  if (value == nullptr || value->GetType() != CTndVariant::TYPE_VECTOR || value->Count() != 2) return false;
  const TndVariantVector& parts = value->GetVector();
  if (!parts[0] || !parts[1]) return false;
  point = {TndViewReadInt(parts[0].get(), 0), TndViewReadInt(parts[1].get(), 0)};
  return true;
}

void StopAndHide(CSpineAnimation* animation) {
  if (animation == nullptr) return;
  animation->SetPlaying(false);
  animation->SetVisible(false);
}

}  // namespace

CLumora20TablePlayerContainer::CLumora20TablePlayerContainer(ITndPokerTable* table)
    : CTndPokerTablePlayerContainer(table) {}

CLumora20TablePlayerContainer::~CLumora20TablePlayerContainer() = default;

void CLumora20TablePlayerContainer::ResetAnimationPathsForTests() {
  SAnimationPaths& paths = AnimationPaths();
  const std::lock_guard lock(paths.mutex);
  paths.avatarLevelUp = {};
  paths.levelUp = {};
}

void CLumora20TablePlayerContainer::Build(const CTndVariant& commonConfig) {
  CTndPokerTablePlayerContainer::Build(commonConfig);
  if (commonConfig.GetType() != CTndVariant::TYPE_VECTOR) return;
  const size_t count = std::min<size_t>(commonConfig.Count(), 2);
  {
    SAnimationPaths& paths = AnimationPaths();
    const std::lock_guard lock(paths.mutex);
    if (paths.avatarLevelUp[1].empty()) {
      for (size_t i = 0; i < count; ++i) {
        const CTndVariant* entry = commonConfig.GetVector()[i].get();
        const CTndVariant* patterns = entry != nullptr ? TndRecord::MemberPointer(*entry, "childrenPatterns") : nullptr;
        if (patterns == nullptr) continue;
        paths.avatarLevelUp[i].clear();
        paths.levelUp[i].clear();
        TndParseSlashSeparatedIntegers(TndRecord::TextMember(*patterns, "lumora20AvatarLevelUpAnimation"),
                                       paths.avatarLevelUp[i]);
        TndParseSlashSeparatedIntegers(TndRecord::TextMember(*patterns, "lumora20LevelUpAnimation"), paths.levelUp[i]);
      }
    }
  }
  for (size_t i = 0; i < count; ++i) {
    const CTndVariant* entry = commonConfig.GetVector()[i].get();
    if (entry == nullptr) continue;
    m_startAvatarId = TndViewReadInt(TndRecord::MemberPointer(*entry, "lumora20StartAvatarId"), m_startAvatarId);
    m_senseiAvatarId = TndViewReadInt(TndRecord::MemberPointer(*entry, "lumora20SenseiAvatarId"), m_senseiAvatarId);
    m_avatarLevelUpMask = TndRecord::TextMember(*entry, "lumora20AvatarLevelUpAnimationIdMask", m_avatarLevelUpMask);
    m_levelUpMask = TndRecord::TextMember(*entry, "lumora20LevelUpAnimationIdMask", m_levelUpMask);
    m_levelUpDefault = TndRecord::TextMember(*entry, "lumora20LevelUpAnimationIdDefault", m_levelUpDefault);
  }
}

std::unique_ptr<SPlayerContainerParams> CLumora20TablePlayerContainer::CreatePartsRecord() {
  return std::make_unique<SLumoraParts>();
}

std::unique_ptr<SPlayerContainerAnimParams> CLumora20TablePlayerContainer::CreateLayoutRecord() {
  return std::make_unique<SLumoraLayout>();
}

CLumora20TablePlayerContainer::SLumoraParts* CLumora20TablePlayerContainer::Parts() const {
  return dynamic_cast<SLumoraParts*>(const_cast<SPlayerContainerParams*>(GetParts()));
}

CSpineAnimation* CLumora20TablePlayerContainer::GetAvatarLevelUpAnimation() const {
  SLumoraParts* parts = Parts();
  return parts != nullptr ? parts->avatarLevelUp.get() : nullptr;
}

CSpineAnimation* CLumora20TablePlayerContainer::GetLevelUpAnimation() const {
  SLumoraParts* parts = Parts();
  return parts != nullptr ? parts->levelUp.get() : nullptr;
}

void CLumora20TablePlayerContainer::OnPartsResolved(libvint::IStage*, SPlayerContainerParams& record,
                                                    int32_t orientation) {
  auto* parts = dynamic_cast<SLumoraParts*>(&record);
  if (parts == nullptr || !parts->root) return;
  const size_t index = orientation == 1 ? 0 : 1;
  std::vector<int64_t> avatarPath;
  std::vector<int64_t> levelUpPath;
  {
    SAnimationPaths& paths = AnimationPaths();
    const std::lock_guard lock(paths.mutex);
    avatarPath = paths.avatarLevelUp[index];
    levelUpPath = paths.levelUp[index];
  }
  const auto find = [&](const std::vector<int64_t>& path) -> std::shared_ptr<CSpineAnimation> {
    if (path.empty()) return nullptr;
    return std::dynamic_pointer_cast<CSpineAnimation>(libvint::TndGetChildByIndices(parts->root.get(), path));
  };
  parts->avatarLevelUp = find(avatarPath);
  parts->levelUp = find(levelUpPath);
  // Definitions cannot hide objects: the animations show only while they play.
  StopAndHide(parts->avatarLevelUp.get());
  StopAndHide(parts->levelUp.get());
  if (parts->eliminatedGroup) parts->eliminatedGroup->SetVisible(false);
}

void CLumora20TablePlayerContainer::OnSeatConfigApplied(const CTndVariant& seat, const CTndVariant& common,
                                                        SPlayerContainerAnimParams& record) {
  auto* layout = dynamic_cast<SLumoraLayout*>(&record);
  if (layout == nullptr) return;
  const auto either = [&](const char* key) {
    const CTndVariant* value = TndRecord::MemberPointer(seat, key);
    return value != nullptr ? value : TndRecord::MemberPointer(common, key);
  };
  ReadOffset(either("lumora20OffsetAnimationAvatarLevelUp"), layout->avatarLevelUpOffset);
  layout->avatarLevelUpScale = TndViewReadFloat(either("lumora20ScaleAnimationAvatarLevelUp"), 1.0f);
  ReadOffset(either("lumora20OffsetAnimationLevelUp"), layout->levelUpOffset);
}

void CLumora20TablePlayerContainer::OnOrientationLayoutApplied(SPlayerContainerParams& record,
                                                               SPlayerContainerAnimParams& layoutRecord) {
  auto* parts = dynamic_cast<SLumoraParts*>(&record);
  auto* layout = dynamic_cast<SLumoraLayout*>(&layoutRecord);
  if (parts == nullptr || layout == nullptr) return;
  if (parts->avatarLevelUp) {
    libvint::SPoint at = layout->avatarLevelUpOffset;
    if (parts->avatar) {
      at = {parts->avatar->GetX() + at.x, parts->avatar->GetY() + at.y};
    }
    TndViewMoveTo(*parts->avatarLevelUp, at.x, at.y);
    parts->avatarLevelUp->SetScale(layout->avatarLevelUpScale);
  }
  if (parts->levelUp && parts->fadeableGroup) {
    TndViewMoveTo(*parts->levelUp, parts->fadeableGroup->GetX() + layout->levelUpOffset.x,
                  parts->fadeableGroup->GetY() + layout->levelUpOffset.y);
  }
}

void CLumora20TablePlayerContainer::CreateEquityBox() {
  libvint::IStage* stage = GetSeatStage();
  if (GetEquityBox() != nullptr || stage == nullptr) return;
  auto box = std::make_shared<CLumora20TablePlayerEquityBoxCtrl>(m_table);
  if (!box->Create(stage->FindObjectByNameShared(GetSeatName() + "EquityBox"), GetDefinitions())) return;
  SetEquityBox(box);
}

void CLumora20TablePlayerContainer::SetSeatState(int32_t state) {
  CTndPokerTablePlayerContainer::SetSeatState(state);
  // A new player's first avatar never plays a level-up.
  if (state == 0) m_currentAvatarId = 0;
}

bool CLumora20TablePlayerContainer::PlayAvatarLevelUp(SLumoraParts& parts, int32_t level) {
  if (!parts.avatarLevelUp || m_avatarLevelUpMask.empty()) return false;
  const TTndString<char> name = TndFormatDataText(m_avatarLevelUpMask, {level});
  if (!parts.avatarLevelUp->HasAnimation(name)) return false;
  parts.avatarLevelUp->PlayAnimation(name, false);
  parts.avatarLevelUp->SetVisible(true);
  if (parts.avatar) parts.avatar->SetVisible(false);
  return true;
}

bool CLumora20TablePlayerContainer::PlayLevelUp(SLumoraParts& parts, int32_t level) {
  if (!parts.levelUp) return false;
  TTndString<char> name;
  if (!m_levelUpMask.empty()) {
    const TTndString<char> masked = TndFormatDataText(m_levelUpMask, {level});
    if (parts.levelUp->HasAnimation(masked)) name = masked;
  }
  if (name.empty() && !m_levelUpDefault.empty() && parts.levelUp->HasAnimation(m_levelUpDefault)) {
    name = m_levelUpDefault;
  }
  if (name.empty()) return false;
  parts.levelUp->PlayAnimation(name, false);
  parts.levelUp->SetVisible(true);
  return true;
}

void CLumora20TablePlayerContainer::SetAvatarPicture(int32_t avatarId) {
  SLumoraParts* parts = Parts();
  const int32_t current = m_currentAvatarId;
  const bool movesUp =
      current >= m_startAvatarId && avatarId > current && avatarId > m_startAvatarId && avatarId < m_senseiAvatarId;
  if (parts != nullptr && parts->avatar && GetCurrentLayout() != nullptr && movesUp) {
    const CTndStageLock lock(GetSeatStage());
    const int32_t level = current - m_startAvatarId;
    const bool avatarPlayed = PlayAvatarLevelUp(*parts, level);
    const bool seatPlayed = PlayLevelUp(*parts, level);
    if (avatarPlayed || seatPlayed) {
      if (parts->eliminatedGroup) parts->eliminatedGroup->SetVisible(true);
      m_currentAvatarId = avatarId;
      CTndPokerTablePlayerContainer::SetAvatarPicture(avatarId);
      if (IsHeroSeat() && GetSoundsManager() != nullptr) {
        GetSoundsManager()->PlayFeatureSound(kSoundFeature, kLevelUpSound, GetSeatStage(), false, 0, 1.0f, false);
      }
      return;
    }
  }
  m_currentAvatarId = avatarId;
  CTndPokerTablePlayerContainer::SetAvatarPicture(avatarId);
}

void CLumora20TablePlayerContainer::StopLevelUp(SLumoraParts& parts) {
  StopAndHide(parts.avatarLevelUp.get());
  StopAndHide(parts.levelUp.get());
  if (parts.eliminatedGroup) parts.eliminatedGroup->SetVisible(false);
}

bool CLumora20TablePlayerContainer::Show(bool show) {
  const bool changed = CTndPokerTablePlayerContainer::Show(show);
  SLumoraParts* parts = Parts();
  if (show || !changed || parts == nullptr) return changed;
  const CTndStageLock lock(GetSeatStage());
  StopLevelUp(*parts);
  return changed;
}

void CLumora20TablePlayerContainer::SetOrientation(int32_t orientation, int32_t extra) {
  CTndPokerTablePlayerContainer::SetOrientation(orientation, extra);
  SLumoraParts* parts = Parts();
  if (orientation != GetSeatOrientation() || parts == nullptr) return;
  const CTndStageLock lock(GetSeatStage());
  const bool avatarHidden = parts->avatarLevelUp && parts->avatarLevelUp->IsVisible();
  StopLevelUp(*parts);
  if (avatarHidden) UpdateAvatarVisibility();
}

int32_t CLumora20TablePlayerContainer::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                 const CTndVariant& data) {
  const int32_t handled = CTndPokerTablePlayerContainer::OnMessage(sender, id, data);
  SLumoraParts* parts = Parts();
  if (handled == 0 || id != libvint::VRM_LIBVINT_ANIMATION_COMPLETE || sender == nullptr || parts == nullptr) {
    return handled;
  }
  const bool fromAvatar = parts->avatarLevelUp && sender == parts->avatarLevelUp.get();
  const bool fromSeat = parts->levelUp && sender == parts->levelUp.get();
  if (!fromAvatar && !fromSeat) return handled;
  const CTndStageLock lock(GetSeatStage());
  CSpineAnimation* other = fromAvatar ? parts->levelUp.get() : parts->avatarLevelUp.get();
  if ((other == nullptr || !other->IsPlaying()) && parts->eliminatedGroup) parts->eliminatedGroup->SetVisible(false);
  if (fromAvatar) {
    parts->avatarLevelUp->SetVisible(false);
    UpdateAvatarVisibility();
  } else {
    parts->levelUp->SetVisible(false);
  }
  return 0;
}

}  // namespace tndpokerlib
