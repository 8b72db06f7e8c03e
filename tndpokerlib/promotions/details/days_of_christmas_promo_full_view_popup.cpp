#include "tndpokerlib/promotions/details/days_of_christmas_promo_full_view_popup.h"

#include <algorithm>
#include <ctime>

#include "foundation/numeric_cast.h"
#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/image.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/text_field.h"
#include "platform/clock.h"
#include "tndpokerlib/controls/display_object_helpers.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_missions_campaigns_table.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/promotion_page_base.h"
#include "tndpokerlib/promotions/views/additional_mission_goals.h"
#include "tndpokerlib/server_time.h"

namespace tndpokerlib {

namespace {

constexpr const char* kGridName = "daysOfChristmasFullViewPopupItemDayContainer";
constexpr const char* kCellDefinitions[2] = {"defDaysOfChristmasFullViewItemDayPortrait",
                                             "defDaysOfChristmasFullViewItemDayLandscape"};
constexpr const char* kRowDefinitions[2] = {"defDaysOfChristmasFullViewItemDayContainerPortrait",
                                            "defDaysOfChristmasFullViewItemDayContainerLandscape"};

const CTndVariant* Element(const CTndVariant& list, size_t index) {
  if (list.GetType() != CTndVariant::TYPE_VECTOR || index >= list.Count()) return nullptr;
  return list.GetVector()[index].get();
}

int64_t IntegerAt(const CTndVariant& record, const char* key) {
  const CTndVariant* value = TndFindKey(record, key);
  return value != nullptr ? TndReadMissionInteger(*value) : 0;
}

float FloatAt(const CTndVariant& record, const char* key) {
  const CTndVariant* value = TndFindKey(record, key);
  if (value == nullptr || !value->IsNumber()) return 0.0f;
  const double number = value->ToDouble();
  return number == number ? static_cast<float>(std::clamp(number, -1.0e6, 1.0e6)) : 0.0f;
}

void ReadCount(const CTndVariant& configuration, const char* key, int32_t& count) {
  if (const CTndVariant* value = TndFindKey(configuration, key)) count = TndClampToInt32(TndReadMissionInteger(*value));
}

const CTndVariant* MapAt(const CTndVariant& definitions, const char* key) {
  const CTndVariant* value = TndFindKey(definitions, key);
  return value != nullptr && value->GetType() == CTndVariant::TYPE_MAP && !value->GetMap().empty() ? value : nullptr;
}

// A margin value in the object's own margin unit: pixels are whole, the
// viewport units wait for the next layout to turn into pixels.
void SetMarginValue(libvint::CDisplayObject& object, bool left, float value) {
  libvint::CLayoutParams* params = object.GetLayoutParams();
  if (params == nullptr) return;
  const int32_t unit = left ? params->m_leftMarginUnit : params->m_topMarginUnit;
  (left ? params->m_leftMarginValue : params->m_topMarginValue) = value;
  if (unit == libvint::kMarginUnitPixels)
    (left ? params->m_leftMargin : params->m_topMargin) = TndClampToInteger<int32_t>(value);
  if (unit == libvint::kMarginUnitViewportWidth || unit == libvint::kMarginUnitViewportHeight)
    params->m_viewportMarginsPending = true;
  params->m_changed = true;
}

// The UTC day of the month of a mission's "start"; `fallback` without one.
int32_t StartDay(const CTndVariant& mission, int32_t fallback) {
  const CTndVariant* start = TndFindKey(mission, "start");
  std::tm fields{};
  if (start == nullptr || !platform::clock::UtcFields(TndReadMissionInteger(*start), fields)) return fallback;
  return fields.tm_mday;
}

bool FirstStepDone(const CTndVariant& mission) {
  const CTndVariant* steps = TndFindKey(mission, "steps");
  const CTndVariant* step = steps != nullptr ? Element(*steps, 0) : nullptr;
  const CTndVariant* done = step != nullptr ? Element(*step, 1) : nullptr;
  return done != nullptr && TndReadMissionInteger(*done) != 0;
}

}  // namespace

CDaysOfChristmasPromoFullViewPopup::CDaysOfChristmasPromoFullViewPopup(ITndPokerAppDB* store)
    : m_store(store), m_localizer(libvint::CBoss::GetInstance()->GetLocalizer(nullptr)) {}

CDaysOfChristmasPromoFullViewPopup::~CDaysOfChristmasPromoFullViewPopup() = default;

bool CDaysOfChristmasPromoFullViewPopup::Create(const std::shared_ptr<libvint::IDisplayObject>& container,
                                                const CTndVariant* definitions) {
  if (!container || definitions == nullptr || m_stage != nullptr) return false;
  auto* campaigns = FindTable<ITndPokerDBMissionsCampaignsTable>(m_store, kMissionsCampaignsTableGuid);
  if (campaigns == nullptr) return false;
  auto* object = dynamic_cast<libvint::CDisplayObject*>(container.get());
  const CTndVariant* configurationId = object != nullptr ? TndFindKey(object->GetTag(), "configurationDefId") : nullptr;
  if (configurationId == nullptr || configurationId->GetType() != CTndVariant::TYPE_STRING) return false;
  const CTndVariant* configuration = TndFindKey(*definitions, configurationId->GetStringRef().c_str());
  if (configuration == nullptr) return false;
  if (container->GetName().empty() || container->GetStage() == nullptr) return false;
  m_campaigns = campaigns;
  m_configuration = configuration;
  if (const CTndVariant* colours = TndFindKey(*configuration, "colors")) {
    if (const CTndVariant* value = TndFindKey(*colours, "colorTextDayOfMonthDefaut"))
      m_dayNumberDefault = TndReadColour(*value, m_dayNumberDefault);
    if (const CTndVariant* value = TndFindKey(*colours, "colorTextDayOfMonthToday"))
      m_dayNumberToday = TndReadColour(*value, m_dayNumberToday);
  }
  ReadCount(*configuration, "weeklyMissionsToCompleteCount", m_weeklyCount);
  ReadCount(*configuration, "weeklyMissionsToCompleteFirstWeekCount", m_firstWeekCount);
  ReadCount(*configuration, "weeklyMissionsToCompleteLastWeekCount", m_lastWeekCount);
  const bool desktop = libvint::CDevice::GetInstance()->GetDeviceClass() == libvint::kDeviceClassDesktop;
  for (int o = desktop ? 1 : 0; o < 2; ++o) {
    m_rowDefinitions[o] = MapAt(*definitions, kRowDefinitions[o]);
    m_cellDefinitions[o] = MapAt(*definitions, kCellDefinitions[o]);
  }
  const CTndVariant* setup = TndFindKey(*configuration, "calendarSetupParams");
  for (int o = 0; o < 2 && setup != nullptr; ++o) {
    SCalendarSetup& grid = m_setup[o];
    grid.total = TndClampToInt32(std::clamp<int64_t>(IntegerAt(*setup, "numberOfItemsTotal"), 0, kMaxCells));
    const CTndVariant* side = TndFindKey(*setup, o == 1 ? "landscape" : "portrait");
    if (side == nullptr) continue;
    grid.start = TndClampToInt32(std::clamp<int64_t>(IntegerAt(*side, "startItemGridPos"), 0, kMaxCells));
    grid.columnWidth = FloatAt(*side, "widthPerItem") / 100.0f;
    // A row of fewer than one cell would divide by zero.
    grid.perRow = TndClampToInt32(std::clamp<int64_t>(IntegerAt(*side, "itemsPerRow"), 1, kMaxCells));
    grid.rowMarginTop = FloatAt(*side, "itemsContainerMarginTop") / 100.0f;
  }
  m_containerName = container->GetName();
  m_stage = container->GetStage();
  const CTndStageLock lock(m_stage);
  BuildLayout(m_stage);
  return true;
}

void CDaysOfChristmasPromoFullViewPopup::BuildLayout(libvint::IStage* stage) {
  if (stage == nullptr) return;
  m_parts.Bind(stage, [&](SParts& parts) {
    FindParts(parts, stage);
    return parts.root != nullptr;
  });
}

void CDaysOfChristmasPromoFullViewPopup::FindParts(SParts& parts, libvint::IStage* stage) {
  parts.root = TndFindStageChild(stage, m_containerName, "");
  parts.outerQuad = TndFindStageChild(stage, m_containerName, "OuterQuad");
  parts.closeButton = TndFindStageChild(stage, m_containerName, "ButtonClose");
  parts.readMore = TndFindStageChild(stage, m_containerName, "ReadMoreLayout");
  TndAttachReadMore(parts.readMore, TTndString<char>());
  if (parts.root == nullptr) return;
  const uint32_t orientation = static_cast<uint32_t>(libvint::CDevice::GetInstance()->GetOrientation());
  const CTndVariant* patterns =
      TndSelectOrientationPatterns(TndFindKey(*m_configuration, "itemChildrenPatterns"), orientation);
  BuildGrid(parts, stage, orientation, patterns);
  const auto goalParts = [&](libvint::CDisplayObject* root) {
    SGoalParts goal;
    goal.root = root;
    goal.description = TndResolveRole<libvint::CTextField>(root, patterns, "additionalMissionTextDescription");
    goal.rewardLabel = TndResolveRole<libvint::CTextField>(root, patterns, "additionalMissionRewardLabel");
    goal.rewardDescription = TndResolveRole<libvint::CTextField>(root, patterns, "additionalMissionRewardDescription");
    return goal;
  };
  for (libvint::CDisplayObject* root :
       TndCollectNumberedChildren(stage, m_containerName, "ContainerAdditionalMission", 0))
    parts.goals.push_back(goalParts(root));
  if (libvint::CDisplayObject* weekly = TndFindStageChild(stage, m_containerName, "ContainerWeeklyMissionData"))
    parts.weekly = goalParts(weekly);
}

void CDaysOfChristmasPromoFullViewPopup::BuildGrid(SParts& parts, libvint::IStage* stage, uint32_t orientation,
                                                   const CTndVariant* patterns) {
  const int o = orientation == 2 ? 1 : 0;
  auto* grid = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(kGridName));
  libvint::CDisplayObjectsCreator* creator = libvint::CBoss::GetInstance()->GetDisplayObjectsCreator();
  if (grid == nullptr || creator == nullptr || m_rowDefinitions[o] == nullptr || m_cellDefinitions[o] == nullptr)
    return;
  const SCalendarSetup& setup = m_setup[o];
  libvint::CDisplayObject* row = nullptr;
  for (int32_t i = 0; i < setup.total; ++i) {
    const bool startsRow = i == 0 || (setup.start + i) % setup.perRow == 0;
    if (startsRow) {
      const std::shared_ptr<libvint::CDisplayObject> made = creator->CreateObject(*m_rowDefinitions[o]);
      if (!made) return;
      if (i == 0) {
        SetMarginValue(*made, true, static_cast<float>(setup.start) * setup.columnWidth);
      } else {
        SetMarginValue(*made, false, setup.rowMarginTop);
      }
      grid->AddChild(made, true);
      row = made.get();
      parts.rows.push_back(row);
    }
    const std::shared_ptr<libvint::CDisplayObject> made = creator->CreateFromDefinition(*m_cellDefinitions[o]);
    if (!made) return;
    if (startsRow) SetMarginValue(*made, true, 0.0f);
    row->AddChild(made, true);
    SCell cell;
    cell.root = made.get();
    cell.cover = TndResolveRole<libvint::CImage>(cell.root, patterns, "imageNotCompletedCover");
    cell.dayNumber = TndResolveRole<libvint::CTextField>(cell.root, patterns, "textDayOfMonth");
    cell.symbol = TndResolveRole<libvint::CImage>(cell.root, patterns, "imageDaySymbol");
    parts.cells.push_back(cell);
  }
  grid->RequestLayout();
}

bool CDaysOfChristmasPromoFullViewPopup::Show(bool show) {
  if (m_stage == nullptr || m_parts.Current() == nullptr || show == m_shown) return false;
  {
    const CTndStageLock lock(m_stage);
    if (show) {
      BuildLayout(m_stage);
      Refresh();
    }
    if (SParts* parts = m_parts.Current()) TndSetShown(parts->root, show);
    m_shown = show;
  }
  TndPostPromotionThroughStage(m_stage,
                               show ? VRM_TNDPOKERLIB_DAYS_OF_CHRISTMAS_FULL_VIEW_POPUP_SHOWN
                                    : VRM_TNDPOKERLIB_DAYS_OF_CHRISTMAS_FULL_VIEW_POPUP_HIDDEN,
                               CTndVariant());
  return false;
}

void CDaysOfChristmasPromoFullViewPopup::SetOrientation(uint32_t) {
  if (SParts* parts = m_parts.Current(); m_shown && parts != nullptr) TndSetShown(parts->root, false);
}

void CDaysOfChristmasPromoFullViewPopup::Resize(uint32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown) return;
  BuildLayout(stage);
  Refresh();
  if (SParts* parts = m_parts.Current()) TndSetShown(parts->root, true);
}

void CDaysOfChristmasPromoFullViewPopup::Refresh() {
  SParts* parts = m_parts.Current();
  if (parts == nullptr || m_campaigns == nullptr) return;
  const int64_t current = m_campaigns->GetCurrentMissionId(m_campaignId);
  STndPokerDBMissionsCampaignRecord campaign;
  const bool found = m_campaigns->GetCampaign(m_campaignId, campaign) && campaign.campaign;
  const CTndVariant* data = found ? campaign.campaign.get() : nullptr;
  const CTndVariant* missions = data != nullptr ? TndFindKey(*data, "missions") : nullptr;
  if (missions != nullptr && missions->GetType() == CTndVariant::TYPE_VECTOR) {
    const TndVariantVector& list = missions->GetVector();
    for (size_t i = 0; i < parts->cells.size(); ++i) {
      SCell& cell = parts->cells[i];
      if (i >= list.size() || !list[i]) {
        TndSetShown(cell.root, false);
        continue;
      }
      const bool today = IntegerAt(*list[i], "missionid") == current;
      const bool done = FirstStepDone(*list[i]);
      const int32_t index = TndClampToInt32(static_cast<int64_t>(i));
      if (cell.symbol != nullptr) {
        cell.symbol->SetTextureByName(TTndString<char>::Format("daysOfChristmas/%d", index));
        cell.symbol->SetBWState(!done && !today);
      }
      if (cell.cover != nullptr && !cell.cover->GetTexture() && !cell.cover->GetTextureName().empty())
        cell.cover->SetTextureByName(TTndString<char>(cell.cover->GetTextureName()));
      TndSetShown(cell.cover, !done);
      if (cell.dayNumber != nullptr) {
        cell.dayNumber->SetColor(today ? m_dayNumberToday : m_dayNumberDefault);
        cell.dayNumber->SetText(done ? TTndString<char>() : TTndString<char>::Format("%d", index + 1));
      }
      TndSetShown(cell.root, true);
    }
  }
  RefreshWeeklyMission(current, data);
  RefreshAdditionalMissions(current, data);
}

void CDaysOfChristmasPromoFullViewPopup::RefreshWeeklyMission(int64_t currentMissionId, const CTndVariant* campaign) {
  SParts* parts = m_parts.Current();
  if (parts == nullptr || parts->weekly.root == nullptr) return;
  const CTndVariant* weeks = campaign != nullptr ? TndFindKey(*campaign, "weeks") : nullptr;
  const CTndVariant* missions = campaign != nullptr ? TndFindKey(*campaign, "missions") : nullptr;
  const bool usable = currentMissionId > 0 && m_weeklyCount != 0 && weeks != nullptr &&
                      weeks->GetType() == CTndVariant::TYPE_VECTOR && weeks->Count() > 0 && missions != nullptr &&
                      missions->GetType() == CTndVariant::TYPE_VECTOR && missions->Count() > 0;
  bool visible = false;
  const size_t weekCount = usable ? weeks->Count() : 0;
  for (size_t k = 0; k < weekCount && !visible; ++k) {
    const CTndVariant* week = Element(*weeks, k);
    if (week == nullptr || week->GetType() != CTndVariant::TYPE_VECTOR || week->Count() == 0) break;
    const TndVariantVector& ids = week->GetVector();
    if (std::none_of(ids.begin(), ids.end(),
                     [&](const TndVariantPtr& id) { return id && TndReadMissionInteger(*id) == currentMissionId; }))
      continue;
    const int32_t required = k == 0 ? m_firstWeekCount : (k + 1 == weekCount ? m_lastWeekCount : m_weeklyCount);
    const int64_t firstId = ids.front() ? TndReadMissionInteger(*ids.front()) : 0;
    const int64_t lastId = ids.back() ? TndReadMissionInteger(*ids.back()) : 0;
    int32_t startDay = 1;
    int32_t endDay = 31;
    bool metCurrent = false;
    for (const TndVariantPtr& mission : missions->GetVector()) {
      if (!mission) continue;
      const int64_t id = IntegerAt(*mission, "missionid");
      if (id == firstId) startDay = StartDay(*mission, startDay);
      metCurrent = metCurrent || id == currentMissionId;
      if (metCurrent && id == lastId) {
        endDay = StartDay(*mission, 31);
        break;
      }
    }
    if (!metCurrent) continue;
    TndSetFieldText(parts->weekly.rewardDescription, Localized("daysOfChristmasPopup.weeklyMission.reward"));
    const TTndString<char> pattern = Localized("daysOfChristmasPopup.weeklyMission.description");
    TndSetFieldText(parts->weekly.description, TTndString<char>::FormatIndexedArgs(
                                                   pattern.c_str(), std::to_string(required).c_str(),
                                                   std::to_string(startDay).c_str(), std::to_string(endDay).c_str()));
    visible = true;
  }
  TndSetShown(parts->weekly.root, visible);
}

void CDaysOfChristmasPromoFullViewPopup::RefreshAdditionalMissions(int64_t currentMissionId,
                                                                   const CTndVariant* campaign) {
  SParts* parts = m_parts.Current();
  if (parts == nullptr) return;
  const CTndVariant* goals = TndFindKey(*m_configuration, "additionalMissions");
  STndAdditionalMissionGoalsOptions options;
  options.reachabilityNeedsCompleted = true;
  options.progressInline = true;
  std::vector<STndAdditionalMissionGoal> shown;
  if (goals != nullptr && goals->GetType() == CTndVariant::TYPE_VECTOR && goals->Count() > 0) {
    const CTndVariant* missions = campaign != nullptr ? TndFindKey(*campaign, "missions") : nullptr;
    shown = TndEvaluateAdditionalMissionGoals(*goals, TndGetServerTime(),
                                              m_campaigns->GetCompletedMissionsCount(m_campaignId), missions,
                                              currentMissionId, parts->goals.size(), options);
  }
  for (size_t i = 0; i < parts->goals.size(); ++i) {
    SGoalParts& slot = parts->goals[i];
    if (i >= shown.size()) {
      TndSetShown(slot.root, false);
      continue;
    }
    const STndAdditionalMissionGoal& goal = shown[i];
    TndSetFieldText(slot.description,
                    TndAdditionalMissionGoalDescription(goal, Localized(goal.prefix + "description"), options));
    TndSetFieldText(slot.rewardDescription, Localized(goal.prefix + "reward"));
    TndSetShown(slot.root, true);
  }
}

TTndString<char> CDaysOfChristmasPromoFullViewPopup::Localized(const TTndString<char>& id) const {
  return m_localizer != nullptr ? m_localizer->GetText(id, false) : TTndString<char>();
}

int32_t CDaysOfChristmasPromoFullViewPopup::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                      const CTndVariant&) {
  SParts* parts = m_parts.Current();
  if (!m_shown || parts == nullptr) return -1;
  if (id == 514 && sender != nullptr &&
      (TndIsSender(sender, parts->closeButton) || TndIsSender(sender, parts->outerQuad))) {
    Show(false);
    return 0;
  }
  if (sender == nullptr &&
      (id == VRM_TNDPOKERLIB_DB_MISSIONS_CAMPAIGNS_UPDATED || id == libvint::VRM_LIBVINT_LANGUAGE_LOADED)) {
    const CTndStageLock lock(m_stage);
    Refresh();
  }
  return -1;
}

}  // namespace tndpokerlib
