#include "tndpokerlib/table/formats/lumora20_progress_to_level_up_view.h"

#include <algorithm>

#include "foundation/record_members.h"
#include "libvint/animation/tween.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/layout_params.h"
#include "tndpokerlib/controls/poker_avatar.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/tablecore/poker_table.h"
#include "tndpokerlib/tablecore/poker_table_data_player_state.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/shared_stage_lock.h"

namespace tndpokerlib {

namespace {

constexpr const char* kClip = "clipAreaRight";

CTndVariant FloatValue(float value) {
  CTndVariant variant;
  variant.SetFloat(value);
  return variant;
}

void SetVisible(const std::shared_ptr<libvint::CDisplayObject>& object, bool visible) {
  if (object) object->SetVisible(visible);
}

void SetClip(const std::shared_ptr<libvint::CDisplayObject>& object, float clip) {
  if (object) object->SetProperty(kClip, FloatValue(clip));
}

void SetAvatar(const std::shared_ptr<CTndPokerAvatar>& avatar, int32_t id) {
  if (avatar) avatar->SetAvatarId(static_cast<uint32_t>(id));
}

// A colour that holds no number counts as 0.
uint32_t ColorOf(const CTndVariant* value) {
  uint32_t argb = 0;
  return TndViewReadColor(value, argb) ? argb : 0;
}

int32_t IntOf(const CTndVariant& record, const char* key, int32_t fallback) {
  const CTndVariant* value = TndRecord::MemberPointer(record, key);
  return value ? TndViewReadInt(value, fallback) : fallback;
}

// What is left of the bar to fill: 1 empty, 0 full; no quota shows empty.
float ClipFor(int32_t count, int32_t points) {
  if (points <= 0) return 1.0f;
  return 1.0f - std::clamp(static_cast<float>(count) / static_cast<float>(points), 0.0f, 1.0f);
}

// The width the object's layout asks for; its laid-out width when it asks
// for none in pixels. A part shown for the first time has not been laid out
// yet, so its current width may still be 0.
int32_t LayoutWidthOf(const libvint::CDisplayObject* object) {
  if (object == nullptr) return 0;
  const libvint::CLayoutParams* params = object->GetLayoutParams();
  if (params != nullptr && params->m_layoutWidth > 0) return params->m_layoutWidth;
  return object->GetWidth();
}

}  // namespace

CLumora20ProgressToLevelUpView::CLumora20ProgressToLevelUpView(ITndPokerTable& table) : m_table(&table) {}

CLumora20ProgressToLevelUpView::~CLumora20ProgressToLevelUpView() = default;

int32_t CLumora20ProgressToLevelUpView::OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) { return -1; }

bool CLumora20ProgressToLevelUpView::Create(const std::shared_ptr<libvint::IDisplayObject>& parent,
                                            const CTndVariant& definitions) {
  const std::shared_ptr<libvint::CDisplayObject> root = TndViewObject(parent);
  if (!root || m_table == nullptr || root->GetStage() == nullptr || root->GetName().empty()) return false;
  if (definitions.GetType() != CTndVariant::TYPE_MAP) return false;
  m_viewName = root->GetName();
  m_stage.Reset(root->GetStage());
  const CTndVariant* id = TndRecord::MemberPointer(root->GetTag(), "configurationDefId");
  const CTndVariant* config = id ? TndRecord::MemberPointer(definitions, id->ToString().c_str()) : nullptr;
  if (config == nullptr || config->GetType() != CTndVariant::TYPE_MAP) return true;
  if (const CTndVariant* colors = TndRecord::MemberPointer(*config, "levelColors");
      colors && colors->GetType() == CTndVariant::TYPE_VECTOR) {
    for (const TndVariantPtr& color : colors->GetVector()) m_levelColors.push_back(ColorOf(color.get()));
  }
  m_fullBarTime = IntOf(*config, "timeFullBarProgressFill", static_cast<int32_t>(m_fullBarTime));
  m_firstLevelAvatarId = IntOf(*config, "idAvatarFirstLevel", m_firstLevelAvatarId);
  m_senseiAvatarId = IntOf(*config, "idAvatarSensei", m_senseiAvatarId);
  return true;
}

void CLumora20ProgressToLevelUpView::BindViewObjects(libvint::IStage* stage) {
  if (stage == nullptr) return;
  std::unique_ptr<SLevelViewObjects>& record = m_objects[stage];
  if (!record) {
    record = std::make_unique<SLevelViewObjects>();
    SLevelViewObjects& o = *record;
    o.root = TndViewFindOnStageShared(stage, m_viewName);
    auto find = [&](const char* suffix) {
      return o.root ? std::dynamic_pointer_cast<libvint::CDisplayObject>(
                          stage->FindObjectByNameUnderShared(m_viewName + suffix, o.root.get()))
                    : nullptr;
    };
    auto avatar = [&](const char* suffix) { return std::dynamic_pointer_cast<CTndPokerAvatar>(find(suffix)); };
    o.senseiData = find("ContainerSenseiData");
    o.senseiProgressObjects = find("ContainerSenseiProgressObjects");
    o.senseiProgressFill = find("ContainerSenseiProgressFill");
    o.senseiFillBar = find("SenseiProgressFillBar");
    o.senseiMovingItem = find("ContainerSenseiMovingItem");
    o.avatarSensei = avatar("AvatarSensei");
    o.avatarCurrentLevel = avatar("AvatarCurrentLevel");
    o.senseiAvatar = find("ContainerSenseiAvatar");
    o.youAreSensei = find("ContainerYouAreSensei");
    o.levelBars = find("ContainerLevelProgressBars");
    o.levelFill = find("ContainerLevelProgressFill");
    o.levelFillBar = find("LevelProgressFillBar");
    o.avatarLevelProgress = avatar("AvatarLevelProgress");
    o.mastered = find("ContainerMasteredLumora");
    o.masteredText = find("TextMasteredLumora");
    SetClip(o.levelFill, 1.0f);
    SetClip(o.senseiProgressFill, 1.0f);
    CTndVariant margin;
    if (o.senseiMovingItem && o.senseiMovingItem->GetProperty("layout_marginLeft", margin)) {
      o.movingItemMargin = margin.ToInt32();
    }
  }
  m_current = record.get();
}

std::shared_ptr<libvint::IDisplayObject> CLumora20ProgressToLevelUpView::GetRootObject() {
  return m_current ? m_current->root : nullptr;
}

void CLumora20ProgressToLevelUpView::OnServerCommand(const CTndVariant& payload, const TTndString<char>& command) {
  const CTndSharedStageLock lock(m_stage);
  if (lock.Stage() == nullptr) return;
  if (command == "xp") {
    m_levelData = payload;
  } else if (command == "topstack") {
    m_topStackData = payload;
  } else if (command == "senseiupdate") {
    const CTndVariant* sensei = TndRecord::MemberPointer(payload, "sensei");
    m_heroIsSensei = sensei != nullptr && sensei->ToBool();
  } else {
    return;
  }
  if (m_shown) ApplyProgress(m_levelData, m_topStackData);
}

int32_t CLumora20ProgressToLevelUpView::AvatarOfLevel(int32_t level) const {
  return m_firstLevelAvatarId + std::clamp(level, 1, std::max(LevelCount(), 1)) - 1;
}

uint32_t CLumora20ProgressToLevelUpView::ColorOfLevel(int32_t level) const {
  if (m_levelColors.empty()) return 0;
  return m_levelColors[static_cast<size_t>(std::clamp(level, 1, LevelCount()) - 1)];
}

void CLumora20ProgressToLevelUpView::ApplySensei(const CTndVariant& topStackData, bool& heroIsSensei) {
  SLevelViewObjects& o = *m_current;
  const CTndVariant* has = TndRecord::MemberPointer(topStackData, "has_sensei");
  const bool hasSensei = has != nullptr && has->ToBool();
  const CTndVariant* top = TndRecord::MemberPointer(topStackData, "topstack");
  heroIsSensei = false;
  if (hasSensei && top != nullptr) {
    const int64_t topStack = top->ToInt64();
    float fill = 1.0f;
    CTndPokerDataTableState* state = m_table->GetDataState();
    CTndPokerTableDataPlayerState* hero = state ? state->GetHeroPlayerState() : nullptr;
    if (topStack >= 1 && hero != nullptr) {
      heroIsSensei = m_heroIsSensei;
      const float share = static_cast<float>(hero->GetStack() + hero->GetBet()) / static_cast<float>(topStack);
      fill = heroIsSensei ? 0.0f : 1.0f - std::clamp(share, 0.0f, 1.0f);
    }
    SetClip(o.senseiProgressFill, fill);
    if (o.senseiMovingItem) {
      const float width = static_cast<float>(LayoutWidthOf(o.senseiMovingItem->GetParent()));
      const int32_t margin = static_cast<int32_t>((1.0f - fill) * width) + o.movingItemMargin;
      o.senseiMovingItem->SetProperty("layout_marginLeft", CTndVariant(margin));
      o.senseiMovingItem->RequestLayout();
    }
    SetVisible(o.senseiProgressObjects, !heroIsSensei);
    SetVisible(o.youAreSensei, heroIsSensei);
  }
  SetVisible(o.senseiData, hasSensei);
}

void CLumora20ProgressToLevelUpView::SettleLevel(const SProgress& p) {
  if (m_current == nullptr) return;
  SLevelViewObjects& o = *m_current;
  // A level outside 1..N counts as the nearest one.
  const int32_t level = std::clamp(p.level, 1, std::max(LevelCount(), 1));
  SetAvatar(o.avatarLevelProgress, AvatarOfLevel(level + 1));
  if (p.hasSensei) SetAvatar(o.avatarCurrentLevel, AvatarOfLevel(level));
  SetClip(o.levelFill, ClipFor(p.count, p.points));
  if (o.levelFillBar) {
    const uint32_t from = ColorOfLevel(level);
    const uint32_t to = ColorOfLevel(level + 1);
    o.levelFillBar->SetVertexColorBytes(0, from);
    o.levelFillBar->SetVertexColorBytes(2, from);
    o.levelFillBar->SetVertexColorBytes(1, to);
    o.levelFillBar->SetVertexColorBytes(3, to);
  }
  if (o.root) o.root->RequestLayout();
  m_level = p.level;
  m_count = p.count;
  m_points = p.points;
}

void CLumora20ProgressToLevelUpView::SettleMastered(const SProgress& p) {
  if (m_current != nullptr) {
    SetVisible(m_current->levelBars, false);
    SetAvatar(m_current->avatarLevelProgress, AvatarOfLevel(p.level));
    SetVisible(m_current->mastered, true);
  }
  m_level = p.level;
  m_count = p.count;
  m_points = p.points;
}

void CLumora20ProgressToLevelUpView::StartFill(float clip, const SProgress& progress, bool mastered) {
  // The step per point is checked: without a quota there is nothing to time.
  const int64_t duration = m_points > 0 ? static_cast<int64_t>(static_cast<float>(m_fullBarTime) / m_points) : 0;
  auto tween = std::make_shared<libvint::CTween>(m_current->levelFill, duration, "linear");
  tween->Animate(kClip, FloatValue(clip));
  std::weak_ptr<CLumora20ProgressToLevelUpView> weak = weak_from_this();
  libvint::CTween* own = tween.get();
  tween->SetOnComplete(
      [weak, own, progress, mastered](const CTndVariant&) {
        const std::shared_ptr<CLumora20ProgressToLevelUpView> view = weak.lock();
        if (!view) return;
        const CTndSharedStageLock lock(view->m_stage);
        if (lock.Gone()) return;
        // A tween released or replaced meanwhile no longer speaks for the bar.
        if (view->m_fillTween.get() != own) return;
        if (mastered) {
          view->SettleMastered(progress);
        } else {
          view->SettleLevel(progress);
        }
        view->m_fillTween.reset();
      },
      CTndVariant());
  ReleaseFill();
  m_fillTween = tween;
  if (libvint::IJuggler* juggler = TndViewJuggler(m_stage.Get())) juggler->Add(tween);
}

void CLumora20ProgressToLevelUpView::ReleaseFill() {
  // The juggler holds tweens weakly: letting go of this one stops it.
  m_fillTween.reset();
}

void CLumora20ProgressToLevelUpView::ApplyProgress(const CTndVariant& levelData, const CTndVariant& topStackData) {
  SProgress p;
  p.level = IntOf(levelData, "level", m_level);
  p.count = IntOf(levelData, "count", m_count);
  p.points = IntOf(levelData, "levelUp", m_points);
  if (m_current == nullptr) return;
  const CTndVariant* has = TndRecord::MemberPointer(topStackData, "has_sensei");
  p.hasSensei = has != nullptr && has->ToBool();
  bool heroIsSensei = false;
  ApplySensei(topStackData, heroIsSensei);
  SLevelViewObjects& o = *m_current;
  if (p.level < LevelCount()) {
    const bool changed = p.level != m_level || p.count != m_count;
    const bool animate = m_points > 0 && p.points > 0 && ((p.level != 1 && m_level != 0) || p.count != 0) && changed &&
                         o.levelFill != nullptr;
    if (animate) {
      StartFill(p.level == m_level ? ClipFor(p.count, p.points) : 0.0f, p, false);
    } else {
      ReleaseFill();
      SettleLevel(p);
    }
    SetVisible(o.avatarLevelProgress, !p.hasSensei || heroIsSensei);
    SetVisible(o.levelBars, true);
    SetVisible(o.mastered, false);
    return;
  }
  const bool atOnce = p.level == m_level || p.count == m_count || m_points <= 0 || o.levelFill == nullptr;
  if (atOnce) {
    ReleaseFill();
    SettleMastered(p);
  } else {
    StartFill(0.0f, p, true);
  }
  SetVisible(o.avatarLevelProgress, !p.hasSensei);
}

void CLumora20ProgressToLevelUpView::ClearAvatars() {
  if (m_current == nullptr) return;
  for (const auto& avatar : {m_current->avatarLevelProgress, m_current->avatarSensei, m_current->avatarCurrentLevel}) {
    if (avatar) avatar->ResetAvatar();
  }
}

bool CLumora20ProgressToLevelUpView::Show(bool show) {
  if (show == m_shown) return false;
  const CTndSharedStageLock lock(m_stage);
  if (lock.Stage() == nullptr) return false;
  if (show) {
    if (m_levelData.Count() == 0 || m_levelColors.empty()) return false;
    BindViewObjects(lock.Stage());
    SetAvatar(m_current->avatarSensei, m_senseiAvatarId);
    ApplyProgress(m_levelData, m_topStackData);
    SetVisible(m_current->root, true);
    m_shown = true;
    return false;
  }
  ReleaseFill();
  ClearAvatars();
  m_levelData = CTndVariant();
  m_topStackData = CTndVariant();
  m_heroIsSensei = false;
  if (m_current) SetVisible(m_current->root, false);
  m_shown = false;
  return false;
}

void CLumora20ProgressToLevelUpView::SetOrientation(int32_t, int32_t) {
  if (!m_shown) return;
  const CTndSharedStageLock lock(m_stage);
  if (lock.Gone()) return;
  if (const std::shared_ptr<libvint::CTween> tween = m_fillTween) tween->Finish();
  ClearAvatars();
  if (m_current) SetVisible(m_current->root, false);
}

void CLumora20ProgressToLevelUpView::Resize(int32_t, libvint::IStage* stage) {
  m_stage.Reset(stage);
  if (!m_shown || stage == nullptr) return;
  const CTndStageLock lock(stage);
  BindViewObjects(stage);
  ApplyProgress(m_levelData, m_topStackData);
  SetAvatar(m_current->avatarSensei, m_senseiAvatarId);
  SetVisible(m_current->root, true);
}

}  // namespace tndpokerlib
