#include "tndpokerlib/promotions/views/poker_loyalty_widget_ctrl.h"

#include <cmath>

#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "platform/window_messages.h"
#include "tndpokerlib/controls/circle_progress_bar.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_loyalty_fr_table.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

using TndRecord::IsArray;
using TndRecord::IsMap;
using TndRecord::MemberPointer;

constexpr const char* kLevelTextId = "common.text.levelAbrrevWithNumber";

// `value` times `multiplier`, truncated, within int64; NaN gives 0.
int64_t Scaled(double value, double multiplier) {
  const double scaled = value * multiplier;
  if (std::isnan(scaled)) return 0;
  if (scaled >= 9.2e18) return INT64_MAX;
  if (scaled <= -9.2e18) return INT64_MIN;
  return static_cast<int64_t>(scaled);
}

double NumberMember(const CTndVariant& record, const char* key, double fallback) {
  const CTndVariant* value = MemberPointer(record, key);
  return value != nullptr ? value->ToDouble() : fallback;
}

// A part: by its full name (below the root or on the whole stage), else by
// the tag's child path; of the wrong kind it counts as missing.
template <class TKind>
TKind* FindPart(libvint::IStage* stage, libvint::CDisplayObject* root, const TTndString<char>& name, bool belowRoot,
                const CTndVariant* patterns, const char* patternKey) {
  libvint::IDisplayObject* found = belowRoot ? stage->FindObjectByNameUnder(name, root) : stage->FindObjectByName(name);
  if (found == nullptr && patterns != nullptr) {
    if (const CTndVariant* path = MemberPointer(*patterns, patternKey))
      if (path->GetType() == CTndVariant::TYPE_STRING)
        return dynamic_cast<TKind*>(libvint::TndGetChildByIndexPath(root, TndRecord::Text(*path)).get());
  }
  return dynamic_cast<TKind*>(found);
}

bool IsImageOrText(libvint::CDisplayObject* object) {
  return dynamic_cast<libvint::CImage*>(object) != nullptr || dynamic_cast<libvint::CTextField*>(object) != nullptr;
}

}  // namespace

CTndPokerLoyaltyWidgetCtrl::CTndPokerLoyaltyWidgetCtrl(ITndPokerDBLoyaltyFrTable* table) : m_table(table) {
  if (m_table == nullptr) m_table = FindTable<ITndPokerDBLoyaltyFrTable>(TndGetPokerDataStore(), kLoyaltyFrTableGuid);
}

CTndPokerLoyaltyWidgetCtrl::~CTndPokerLoyaltyWidgetCtrl() = default;

bool CTndPokerLoyaltyWidgetCtrl::Create(const std::shared_ptr<libvint::IDisplayObject>& root,
                                        const CTndVariant& definitions) {
  if (root == nullptr || root->GetStage() == nullptr) return false;
  m_name = root->GetName();
  if (m_name.empty()) return false;
  if (const CTndVariant* variables = MemberPointer(definitions, "loyalty2026Variables")) {
    m_loyalty2026 = true;
    if (IsMap(*variables)) {
      const CTndVariant* prefix = MemberPointer(*variables, "iconWidgetTexturePrefix");
      m_iconPrefix = prefix != nullptr && prefix->GetType() == CTndVariant::TYPE_STRING ? TndRecord::Text(*prefix)
                                                                                        : TTndString<char>();
      if (const CTndVariant* colours = MemberPointer(*variables, "colorsLoyaltyWidget"))
        for (const TndVariantPtr& colour : TndRecord::Elements(*colours))
          if (colour != nullptr) m_levelColours.push_back(TndRecord::UInt32(*colour, 0xFFFFFFFFu));
    }
  }
  m_stage = root->GetStage();
  BindStage(m_stage);
  SParts* parts = Parts();
  if (parts == nullptr || parts->root == nullptr) return false;
  m_shown = parts->root->IsVisible();
  return true;
}

void CTndPokerLoyaltyWidgetCtrl::FindParts(libvint::IStage* stage, SParts& parts) {
  auto* root = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(m_name));
  if (root == nullptr) return;
  parts.root = root;
  if (m_touchableKnown) {
    root->SetTouchable(m_touchable);
  } else {
    m_touchable = root->IsTouchable();
    m_touchableKnown = true;
  }
  const CTndVariant& tag = root->GetTag();
  const CTndVariant* patterns = IsMap(tag) ? MemberPointer(tag, "childrenPatterns") : nullptr;
  if (patterns != nullptr && !IsMap(*patterns)) patterns = nullptr;
  parts.background =
      FindPart<libvint::CImage>(stage, root, m_name + "WidgetBackground", true, patterns, "widgetBackground");
  parts.progressBar = FindPart<CCircleProgressBar>(stage, root, m_name + "ProgressBar", true, patterns, "progressBar");
  parts.progressContainer = FindPart<libvint::CDisplayObject>(stage, root, m_name + "ProgressContainer", false,
                                                              patterns, "progressContainer");
  parts.levelText =
      FindPart<libvint::CTextField>(stage, root, m_name + "TextLoyaltyLevel", false, patterns, "textLevel");
  parts.multiplierContainer = FindPart<libvint::CDisplayObject>(stage, root, m_name + "MultiplierContainer", false,
                                                                patterns, "multiplierContainer");
  parts.multiplierImage =
      FindPart<libvint::CDisplayObject>(stage, root, m_name + "ImageMultiplier", false, patterns, "imageMultiplier");
  parts.multiplierText = FindPart<libvint::CTextField>(stage, root, m_name + "TextMultiplierValue", false, patterns,
                                                       "textMultiplierValue");
  parts.disabledCover = FindPart<libvint::CDisplayObject>(stage, root, m_name + "ImageDisabledCover", false, patterns,
                                                          "imageDisabledCover");
  if (parts.disabledCover != nullptr) {
    if (m_enabledKnown) {
      parts.disabledCover->SetVisible(!m_enabled);
    } else {
      m_enabled = !parts.disabledCover->IsVisible();
      m_enabledKnown = true;
    }
  }
  // Before the new set is current: their own refreshes touch the previous one.
  if (IsMap(tag)) ApplyTag(tag);
}

void CTndPokerLoyaltyWidgetCtrl::ApplyTag(const CTndVariant& tag) {
  if (const CTndVariant* value = MemberPointer(tag, "showProgress")) SetShowProgress(value->ToBool());
  if (const CTndVariant* value = MemberPointer(tag, "automaticLevelUpdate")) SetAutomaticLevelUpdate(value->ToBool());
  if (const CTndVariant* value = MemberPointer(tag, "automaticProgressUpdate"))
    SetAutomaticProgressUpdate(value->ToBool());
  if (const CTndVariant* value = MemberPointer(tag, "showMultiplier")) SetShowMultiplier(value->ToBool());
  if (const CTndVariant* value = MemberPointer(tag, "setMultiplierValue")) SetMultiplierValue(value->ToFloat());
  if (const CTndVariant* value = MemberPointer(tag, "setLoyaltyLevel")) SetLoyaltyLevel(value->ToInt32());
}

void CTndPokerLoyaltyWidgetCtrl::BindStage(libvint::IStage* stage) {
  if (stage == nullptr) return;
  std::unique_ptr<SParts>& set = m_sets[stage];
  if (!set) set = std::make_unique<SParts>();
  if (set->root == nullptr) {
    *set = SParts();
    FindParts(stage, *set);
  }
  m_current = set.get();
}

bool CTndPokerLoyaltyWidgetCtrl::TableReady() const { return m_table == nullptr || m_table->IsEnabled(); }

bool CTndPokerLoyaltyWidgetCtrl::Show(bool show) {
  if (m_stage == nullptr || Parts() == nullptr || show == m_shown) return false;
  CTndStageLock lock(m_stage);
  if (show) {
    if (!TableReady()) return false;
    BindStage(m_stage);
    if (m_automaticLevel) ReadLevelFromTable();
    if (m_automaticProgress) ReadProgressFromTable();
    UpdateLevel();
    UpdateProgressVisibility();
    UpdateProgress();
  }
  if (Parts()->root != nullptr) Parts()->root->SetVisible(show);
  m_shown = show;
  return true;
}

void CTndPokerLoyaltyWidgetCtrl::SetOrientation(int32_t, int32_t) {
  if (!m_shown || Parts() == nullptr) return;
  CTndStageLock lock(m_stage);
  if (Parts()->root != nullptr) Parts()->root->SetVisible(false);
}

void CTndPokerLoyaltyWidgetCtrl::Resize(int32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || m_stage == nullptr) return;
  CTndStageLock lock(m_stage);
  BindStage(m_stage);
  UpdateLevel();
  UpdateProgressVisibility();
  UpdateProgress();
  UpdateMultiplierVisibility();
  UpdateMultiplier();
  SParts& parts = *Parts();
  if (parts.disabledCover != nullptr) parts.disabledCover->SetVisible(!m_enabled);
  if (parts.root == nullptr) return;
  m_nextZ = m_zBase;
  ApplyZ(parts.root);
  ApplyDepthTest(parts.root);
  parts.root->SetTouchable(m_touchable);
  parts.root->SetVisible(true);
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerLoyaltyWidgetCtrl::GetRootObject() {
  return Parts() != nullptr && Parts()->root != nullptr ? Parts()->root->GetSharedPtr() : nullptr;
}

int32_t CTndPokerLoyaltyWidgetCtrl::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  if (!m_shown || Parts() == nullptr) return -1;
  if (sender != nullptr) {
    if (id != platform::kMsgLeftButtonUp || sender != Parts()->root) return -1;
    if (auto* stageObject = dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject()))
      stageObject->PostMessage(VRM_TNDPOKERLIB_SHOW_LOYALTY_BRIEF_INFO, m_clickData);
    return 0;
  }
  if (id == VRM_TNDPOKERLIB_DB_LOYALTY_UPDATED) {
    CTndStageLock lock(m_stage);
    if (m_automaticProgress) {
      ReadProgressFromTable();
      UpdateProgress();
    }
    if (m_automaticLevel) {
      ReadLevelFromTable();
      UpdateLevel();
    }
  } else if (id == libvint::VRM_LIBVINT_LANGUAGE_LOADED) {
    CTndStageLock lock(m_stage);
    UpdateLevel();
  }
  return -1;
}

void CTndPokerLoyaltyWidgetCtrl::SetTouchable(bool touchable) {
  m_touchable = touchable;
  m_touchableKnown = true;
  if (Parts() != nullptr && Parts()->root != nullptr) Parts()->root->SetTouchable(touchable);
}

void CTndPokerLoyaltyWidgetCtrl::SetEnabled(bool enabled) {
  if (enabled == m_enabled && m_enabledKnown) return;
  m_enabled = enabled;
  SetTouchable(enabled);
  if (Parts() != nullptr && Parts()->disabledCover != nullptr) Parts()->disabledCover->SetVisible(!enabled);
  m_enabledKnown = true;
}

void CTndPokerLoyaltyWidgetCtrl::SetDepthTest(bool depthTest) {
  if (depthTest == m_depthTest) return;
  m_depthTest = depthTest;
  if (Parts() != nullptr && Parts()->root != nullptr) ApplyDepthTest(Parts()->root);
}

void CTndPokerLoyaltyWidgetCtrl::SetZ(int32_t z) {
  if (z == m_zBase) return;
  m_zBase = z;
  if (Parts() == nullptr || Parts()->root == nullptr) return;
  m_nextZ = z;
  ApplyZ(Parts()->root);
}

void CTndPokerLoyaltyWidgetCtrl::ApplyDepthTest(libvint::CDisplayObject* object) {
  if (object == nullptr) return;
  if (IsImageOrText(object)) object->SetDepthTest(m_depthTest);
  for (int32_t i = 0; i < object->GetNumChildren(); ++i) ApplyDepthTest(object->GetChildObjectAt(i));
}

void CTndPokerLoyaltyWidgetCtrl::ApplyZ(libvint::CDisplayObject* object) {
  if (object == nullptr) return;
  if (IsImageOrText(object)) {
    object->SetZ(m_nextZ);
    if (m_nextZ != 0) ++m_nextZ;
  }
  for (int32_t i = 0; i < object->GetNumChildren(); ++i) ApplyZ(object->GetChildObjectAt(i));
}

void CTndPokerLoyaltyWidgetCtrl::SetLoyaltyLevel(int32_t level) {
  if (level == m_level) return;
  m_level = level < 0 ? 0 : level;
  UpdateLevel();
}

void CTndPokerLoyaltyWidgetCtrl::ReadLevelFromTable() {
  if (m_table == nullptr || !m_table->IsEnabled()) return;
  m_level = m_table->GetLoyaltyLevel();
  if (m_loyalty2026) {
    const int32_t retained = m_table->GetLoyaltyLevelRetained();
    if (retained > m_level) m_level = retained;
  }
  if (m_level < 0) m_level = 0;
}

void CTndPokerLoyaltyWidgetCtrl::UpdateLevel() {
  SParts* parts = Parts();
  if (parts == nullptr) return;
  if (parts->levelText != nullptr) {
    libvint::CLangLocalizer* localizer = libvint::TndFindLocalizer();
    const TTndString<char> pattern = localizer != nullptr ? localizer->GetText(kLevelTextId, true) : kLevelTextId;
    const TTndString<char> digits = TTndString<char>::Format("%d", m_level);
    parts->levelText->SetText(TTndString<char>::FormatIndexedArgs(pattern.c_str(), digits.c_str()));
  }
  if (!m_loyalty2026 || parts->background == nullptr || m_iconPrefix.empty()) return;
  const TTndString<char> texture = m_iconPrefix + TTndString<char>::Format("%d", m_level);
  libvint::CAssetsManager* assets = libvint::TndFindAssetsManager();
  if (assets != nullptr && assets->GetTexture(texture) != nullptr) parts->background->SetTextureByName(texture);
}

void CTndPokerLoyaltyWidgetCtrl::SetProgress(float progress) {
  if (std::isnan(progress) || progress == m_progress) return;
  m_progress = progress < 0.0f ? 0.0f : (progress > 1.0f ? 1.0f : progress);
  UpdateProgress();
}

void CTndPokerLoyaltyWidgetCtrl::UpdateProgress() {
  SParts* parts = Parts();
  if (m_showProgress && parts != nullptr && parts->progressBar != nullptr) parts->progressBar->SetProgress(m_progress);
}

void CTndPokerLoyaltyWidgetCtrl::UpdateProgressVisibility() {
  SParts* parts = Parts();
  if (parts != nullptr && parts->progressContainer != nullptr) parts->progressContainer->SetVisible(m_showProgress);
}

void CTndPokerLoyaltyWidgetCtrl::SetShowProgress(bool show) {
  if (show == m_showProgress) return;
  m_showProgress = show;
  if (m_stage == nullptr) return;
  CTndStageLock lock(m_stage);
  UpdateProgressVisibility();
}

bool CTndPokerLoyaltyWidgetCtrl::ProgressOf(const CTndVariant& record, float& progress) {
  const CTndVariant* rewards = MemberPointer(record, "rewards");
  const CTndVariant* levels = rewards != nullptr ? MemberPointer(*rewards, "loyaltyLevels") : nullptr;
  if (levels == nullptr || !IsArray(*levels)) return false;
  const int64_t level = TndRecord::Int32Member(record, "loyaltyLevel", 0);
  const double multiplier = NumberMember(record, "pointsValueMultiplier", 1.0);
  const int64_t points = Scaled(NumberMember(record, "points", 0.0), multiplier);
  const auto count = static_cast<int64_t>(levels->Count());
  // A level without an entry of its own has no next level to progress to.
  if (level < 1 || level > count) {
    progress = 0.0f;
    return true;
  }
  const auto threshold = [&](int64_t entry) {
    return Scaled(NumberMember(TndRecord::Element(*levels, static_cast<size_t>(entry - 1)), "levelUpPoints", 0.0),
                  multiplier);
  };
  const int64_t base = level > 1 ? threshold(level - 1) : 0;
  const int64_t target = threshold(level);
  if (target <= 0) {
    progress = 0.0f;
  } else if (target <= base) {
    // Equal thresholds: reached or not, never a division by zero.
    progress = points >= target ? 1.0f : 0.0f;
  } else {
    const double ratio = (static_cast<double>(points) - static_cast<double>(base)) /
                         (static_cast<double>(target) - static_cast<double>(base));
    progress = static_cast<float>(ratio < 0.0 ? 0.0 : (ratio > 1.0 ? 1.0 : ratio));
  }
  return true;
}

void CTndPokerLoyaltyWidgetCtrl::ReadProgressFromTable() {
  if (m_table == nullptr || !m_table->IsEnabled()) return;
  CTndVariant record;
  if (!m_table->GetData(record) || !IsMap(record)) return;
  float progress = 0.0f;
  if (ProgressOf(record, progress)) SetProgress(progress);
}

void CTndPokerLoyaltyWidgetCtrl::SetMultiplierValue(float multiplier) {
  const double tenths = std::isnan(multiplier) ? 0.0 : std::trunc(static_cast<double>(multiplier) * 10.0);
  const int32_t clamped = tenths <= 0.0 ? 0 : (tenths >= 2147483647.0 ? INT32_MAX : static_cast<int32_t>(tenths));
  if (clamped == m_multiplierTenths) return;
  m_multiplierTenths = clamped;
  UpdateMultiplier();
  UpdateMultiplierVisibility();
}

void CTndPokerLoyaltyWidgetCtrl::UpdateMultiplier() {
  SParts* parts = Parts();
  if (!m_showMultiplier || parts == nullptr) return;
  if (parts->multiplierText != nullptr) {
    const TTndString<char> text = m_multiplierTenths % 10 != 0
                                      ? TTndString<char>::Format("%.1f", m_multiplierTenths / 10.0)
                                      : TTndString<char>::Format("%d", m_multiplierTenths / 10);
    parts->multiplierText->SetText(text);
  }
  if (m_loyalty2026 && m_level >= 1 && static_cast<size_t>(m_level) <= m_levelColours.size() &&
      parts->multiplierImage != nullptr)
    parts->multiplierImage->SetColor(m_levelColours[static_cast<size_t>(m_level - 1)]);
}

void CTndPokerLoyaltyWidgetCtrl::UpdateMultiplierVisibility() {
  SParts* parts = Parts();
  if (parts == nullptr || parts->multiplierContainer == nullptr) return;
  parts->multiplierContainer->SetVisible(m_showMultiplier && !(m_hideZeroMultiplier && m_multiplierTenths <= 0));
}

void CTndPokerLoyaltyWidgetCtrl::SetShowMultiplier(bool show) {
  if (show == m_showMultiplier) return;
  m_showMultiplier = show;
  if (m_stage == nullptr) return;
  CTndStageLock lock(m_stage);
  UpdateMultiplierVisibility();
  UpdateMultiplier();
}

void CTndPokerLoyaltyWidgetCtrl::SetHideZeroMultiplier(bool hide) {
  if (hide == m_hideZeroMultiplier) return;
  m_hideZeroMultiplier = hide;
  if (m_stage == nullptr) return;
  CTndStageLock lock(m_stage);
  UpdateMultiplierVisibility();
}

void CTndPokerLoyaltyWidgetCtrl::SetAutomaticLevelUpdate(bool automatic) {
  if (automatic == m_automaticLevel) return;
  m_automaticLevel = automatic;
  if (!automatic) return;
  ReadLevelFromTable();
  UpdateLevel();
}

void CTndPokerLoyaltyWidgetCtrl::SetAutomaticProgressUpdate(bool automatic) {
  if (automatic == m_automaticProgress) return;
  m_automaticProgress = automatic;
  if (!automatic || !m_showProgress) return;
  ReadProgressFromTable();
  UpdateProgress();
}

}  // namespace tndpokerlib
