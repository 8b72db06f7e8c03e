#include "tndpokerlib/promotions/views/days_of_christmas_promo_view_page.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <limits>
#include <string>

#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "libvint/media/assets_manager.h"
#include "platform/clock.h"
#include "tndpokerlib/controls/display_object_helpers.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_missions_table.h"
#include "tndpokerlib/data/ipromotion_provider_item.h"
#include "tndpokerlib/media/cached_assets_loading_helper.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/views/additional_mission_goals.h"
#include "tndpokerlib/promotions/views/idays_of_christmas_promo_full_view_popup.h"
#include "tndpokerlib/promotions/views/promotion_view_factories.h"
#include "tndpokerlib/server_time.h"

namespace tndpokerlib {

namespace {

constexpr const char* kDefaultPrefix = "defDaysOfChristmasPromoView";

const CTndVariant* Element(const CTndVariant& list, size_t index) {
  if (list.GetType() != CTndVariant::TYPE_VECTOR || index >= list.Count()) return nullptr;
  return list.GetVector()[index].get();
}

int64_t IntegerAt(const CTndVariant& record, const char* key) {
  const CTndVariant* value = TndFindKey(record, key);
  return value != nullptr ? TndReadMissionInteger(*value) : 0;
}

template <class T>
T* PartAt(libvint::CDisplayObject* root, const CTndVariant* patterns, const char* key) {
  const CTndVariant* path = patterns != nullptr ? TndFindKey(*patterns, key) : nullptr;
  if (root == nullptr || path == nullptr || path->GetType() != CTndVariant::TYPE_STRING) return nullptr;
  return dynamic_cast<T*>(libvint::TndGetChildByIndexPath(root, path->GetStringRef()).get());
}

void ReadColour(const CTndVariant& colours, const char* key, uint32_t& colour) {
  if (const CTndVariant* value = TndFindKey(colours, key)) colour = TndReadColour(*value, colour);
}

void ReadCount(const CTndVariant& configuration, const char* key, int32_t& count) {
  if (const CTndVariant* value = TndFindKey(configuration, key)) count = TndClampToInt32(TndReadMissionInteger(*value));
}

// A mission whose steps are all done; none without steps.
bool IsCompleted(const CTndVariant& mission) {
  const CTndVariant* steps = TndFindKey(mission, "steps");
  if (steps == nullptr || steps->GetType() != CTndVariant::TYPE_VECTOR || steps->Count() == 0) return false;
  for (const TndVariantPtr& step : steps->GetVector()) {
    const CTndVariant* done = step ? Element(*step, 1) : nullptr;
    if (done == nullptr || TndReadMissionInteger(*done) == 0) return false;
  }
  return true;
}

// The UTC day of month of a mission's "start"; `fallback` without one.
int32_t StartDay(const CTndVariant& mission, int32_t fallback) {
  const CTndVariant* start = TndFindKey(mission, "start");
  std::tm fields{};
  if (start == nullptr || !platform::clock::UtcFields(TndReadMissionInteger(*start), fields)) return fallback;
  return fields.tm_mday;
}

void SetColour(libvint::CDisplayObject* object, uint32_t colour) {
  if (object != nullptr) object->SetColor(colour);
}

// An image whose texture arrived after its name was set takes it now.
void ReloadTexture(libvint::CImage* image) {
  if (image != nullptr && !image->GetTexture() && !image->GetTextureName().empty()) {
    image->SetTextureByName(TTndString<char>(image->GetTextureName()));
  }
}

void SetProgress(libvint::CTextField* field, bool shown, int32_t done, int32_t required, uint32_t colour) {
  if (field == nullptr) return;
  if (shown) {
    field->SetText(TTndString<char>::Format("%d/%d", done, required));
    field->SetTextColor(colour);
  }
  TndSetShown(field, shown);
}

}  // namespace

CDaysOfChristmasPromoViewPage::CDaysOfChristmasPromoViewPage(ITndPokerAppDB* store)
    : m_store(store),
      m_customButtonMessage(static_cast<int32_t>(VRM_TNDPOKERLIB_DAYS_OF_PROMO_STEP)),
      m_localizer(libvint::CBoss::GetInstance()->GetLocalizer(nullptr)) {}

CDaysOfChristmasPromoViewPage::~CDaysOfChristmasPromoViewPage() = default;

bool CDaysOfChristmasPromoViewPage::Create(IPromotionProviderItem* item,
                                           const std::shared_ptr<libvint::IDisplayObject>& parent,
                                           const CTndVariant* params) {
  if (!parent || params == nullptr || item == nullptr || m_stage != nullptr) return false;
  auto* campaigns = FindTable<ITndPokerDBMissionsCampaignsTable>(m_store, kMissionsCampaignsTableGuid);
  TTndString<char> key;
  if (campaigns == nullptr || !item->GetDataKey(key) || key.empty()) return false;
  const CTndVariant* prefix = TndFindKey(item->GetCustomDefData(), "containerDefPrefix");
  m_prefix = prefix != nullptr && prefix->GetType() == CTndVariant::TYPE_STRING ? prefix->GetStringRef()
                                                                                : TTndString<char>(kDefaultPrefix);
  const CTndVariant* configuration = TndFindKey(*params, (m_prefix + "Configuration").c_str());
  const bool desktop = libvint::CDevice::GetInstance()->GetDeviceClass() == libvint::kDeviceClassDesktop;
  if (configuration == nullptr || TndFindKey(*params, (m_prefix + "Landscape").c_str()) == nullptr) return false;
  if (!desktop && TndFindKey(*params, (m_prefix + "Portrait").c_str()) == nullptr) return false;
  if (!TakeParent(item, parent, params)) return false;
  m_campaigns = campaigns;
  m_missions = FindTable<ITndPokerDBMissionsTable>(m_store, kMissionsTableGuid);
  m_campaignKey = key;
  m_configuration = configuration;
  const CTndVariant* textures = TndFindKey(*configuration, "textures");
  if (textures != nullptr && textures->Count() > 0) {
    m_assetsLoader = std::make_unique<CCachedAssetsLoadingHelper>();
    m_assetsLoader->SetStage(m_stage);
    m_assetsLoader->SetTextures(*textures);
    if (!m_assetsLoader->Start()) m_assetsLoader.reset();
  }
  if (const CTndVariant* colours = TndFindKey(*configuration, "colors")) {
    ReadColour(*colours, "imageCalendarActive", m_colours.calendarActive);
    ReadColour(*colours, "imageCalendarCompleted", m_colours.calendarCompleted);
    ReadColour(*colours, "imageCalendarDefault", m_colours.calendarDefault);
    ReadColour(*colours, "textStepActive", m_colours.stepActive);
    ReadColour(*colours, "textStepCompleted", m_colours.stepCompleted);
    ReadColour(*colours, "textRewardActive", m_colours.rewardActive);
    ReadColour(*colours, "textRewardCompleted", m_colours.rewardCompleted);
    ReadColour(*colours, "textRewardDescriptionActive", m_colours.rewardDescriptionActive);
    ReadColour(*colours, "textRewardDescriptionCompleted", m_colours.rewardDescriptionCompleted);
  }
  ReadCount(*configuration, "weeklyMissionsToCompleteCount", m_weeklyCount);
  ReadCount(*configuration, "weeklyMissionsToCompleteFirstWeekCount", m_firstWeekCount);
  ReadCount(*configuration, "weeklyMissionsToCompleteLastWeekCount", m_lastWeekCount);
  ReadCount(*configuration, "messageIdPageHeaderCustomButton", m_customButtonMessage);
  m_customButtonLabel = TndFindKey(*configuration, "langIdPageHeaderCustomButtonLabel");
  return true;
}

void CDaysOfChristmasPromoViewPage::SelectItem(IPromotionProviderItem* item) { m_item = item; }

const TTndString<char>& CDaysOfChristmasPromoViewPage::GetCustomButtonText() {
  const bool named = m_customButtonLabel != nullptr && m_customButtonLabel->GetType() == CTndVariant::TYPE_STRING;
  m_customButtonText = named ? Localized(m_customButtonLabel->GetStringRef()) : TTndString<char>();
  return m_customButtonText;
}

bool CDaysOfChristmasPromoViewPage::GetBannerTextures(CTndVariant& out) {
  if (m_item == nullptr) return false;
  const CTndVariant* textures = TndFindKey(m_item->GetCustomDefData(), "cpViewBannerTextures");
  if (textures == nullptr) return false;
  out = *textures;
  return true;
}

void CDaysOfChristmasPromoViewPage::BindStage(libvint::IStage* stage, uint32_t orientation) {
  if (stage == nullptr) return;
  m_parts.Bind(stage, [&](SParts& parts) {
    if (!m_containerId.empty()) parts.root = TndFindStageChild(stage, m_containerId, "");
    if (parts.root == nullptr) {
      const std::shared_ptr<libvint::CDisplayObject> root =
          TndBuildPageRoot(stage, m_parentName, *m_params, m_prefix, orientation);
      if (!root) return false;
      if (m_containerId.empty()) m_containerId = root->GetName();
      parts.root = root.get();
    }
    FindParts(parts, stage, orientation);
    return true;
  });
  if (m_parts.Current() != nullptr && m_parts.Current()->root == nullptr) m_parts.ForgetCurrent();
}

void CDaysOfChristmasPromoViewPage::FindParts(SParts& parts, libvint::IStage* stage, uint32_t orientation) {
  const CTndVariant* patterns = TndFindKey(*m_configuration, "itemChildrenPatterns");
  const CTndVariant* set =
      patterns != nullptr ? TndFindKey(*patterns, orientation == 2 ? "landscape" : "portrait") : nullptr;
  for (libvint::CDisplayObject* root : TndCollectNumberedChildren(stage, m_containerId, "ItemDayMission", 0)) {
    SDayParts day;
    day.root = root;
    day.calendar = PartAt<libvint::CImage>(root, set, "imageCalendar");
    day.dayNumber = PartAt<libvint::CTextField>(root, set, "textDayOfMonth");
    day.symbol = PartAt<libvint::CImage>(root, set, "imageDaySymbol");
    day.stepDescription = PartAt<libvint::CTextField>(root, set, "textStepDescription");
    day.stepProgress = PartAt<libvint::CTextField>(root, set, "textStepProgress");
    day.rewardLabel = PartAt<libvint::CTextField>(root, set, "textRewardLabel");
    day.rewardDescription = PartAt<libvint::CTextField>(root, set, "textRewardDescription");
    day.checkmark = PartAt<libvint::CImage>(root, set, "imageCheckmark");
    parts.days.push_back(day);
  }
  const auto goalParts = [&](libvint::CDisplayObject* root) {
    SGoalParts goal;
    goal.root = root;
    goal.description = PartAt<libvint::CTextField>(root, set, "additionalMissionTextDescription");
    goal.rewardLabel = PartAt<libvint::CTextField>(root, set, "additionalMissionRewardLabel");
    goal.rewardDescription = PartAt<libvint::CTextField>(root, set, "additionalMissionRewardDescription");
    goal.progress = PartAt<libvint::CTextField>(root, set, "additionalMissionTextProgress");
    return goal;
  };
  for (libvint::CDisplayObject* root :
       TndCollectNumberedChildren(stage, m_containerId, "ContainerAdditionalMission", 0))
    parts.goals.push_back(goalParts(root));
  parts.weekly = TndFindStageChild(stage, m_containerId, "ContainerWeeklyMission");
  if (parts.weekly != nullptr) {
    if (libvint::CDisplayObject* data = TndFindStageChild(stage, m_containerId, "ContainerWeeklyMissionData"))
      parts.weeklyData = goalParts(data);
  }
  parts.readMore = TndFindStageChild(stage, m_containerId, "ReadMoreLayout");
  TndAttachReadMore(parts.readMore, TTndString<char>());
  parts.expiry = dynamic_cast<libvint::CTextField*>(TndFindStageChild(stage, m_containerId, "TextExpiredValue"));
}

bool CDaysOfChristmasPromoViewPage::Show(bool show) {
  if (show == m_shown) return false;
  const CTndStageLock lock(m_stage);
  if (show) {
    BindStage(m_stage, static_cast<uint32_t>(libvint::CDevice::GetInstance()->GetOrientation()));
    if (m_parts.Current() == nullptr) return false;
    Refresh();
  }
  if (SParts* parts = m_parts.Current()) TndSetShown(parts->root, show);
  if (!show && m_fullView) m_fullView->Show(false);
  m_shown = show;
  return true;
}

void CDaysOfChristmasPromoViewPage::SetOrientation(uint32_t orientation) {
  if (SParts* parts = m_parts.Current(); m_shown && parts != nullptr) TndSetShown(parts->root, false);
  if (m_fullView) m_fullView->SetOrientation(orientation);
}

void CDaysOfChristmasPromoViewPage::Resize(uint32_t orientation, libvint::IStage* stage) {
  if (m_fullView) m_fullView->Resize(orientation, stage);
  m_stage = stage;
  if (!m_shown) return;
  BindStage(stage, orientation);
  Refresh();
  if (SParts* parts = m_parts.Current()) TndSetShown(parts->root, true);
}

void CDaysOfChristmasPromoViewPage::Refresh() {
  SParts* parts = m_parts.Current();
  if (parts == nullptr) return;
  STndPokerDBMissionsCampaignRecord campaign;
  const bool found = m_campaigns->GetCampaign(m_campaignKey, campaign);
  const CTndVariant* data = found ? campaign.campaign.get() : nullptr;
  int64_t today = 0;
  bool hideDays = true;
  if (found) {
    today = m_campaigns->GetCurrentMissionId(m_campaignKey);
    const CTndVariant* missions = data != nullptr ? TndFindKey(*data, "missions") : nullptr;
    const bool listed = missions != nullptr && (missions->GetType() == CTndVariant::TYPE_VECTOR ||
                                                missions->GetType() == CTndVariant::TYPE_MAP);
    hideDays = today <= 0 || parts->days.empty() || !listed;
    if (!hideDays && missions->GetType() == CTndVariant::TYPE_VECTOR && missions->Count() > 0)
      RefreshDays(*parts, today, missions->GetVector());
    TndSetFieldText(parts->expiry, TndFormatPromotionEndTime(static_cast<int64_t>(std::min<uint64_t>(
                                       campaign.end, static_cast<uint64_t>(std::numeric_limits<int64_t>::max())))));
  }
  RefreshWeeklyMission(today, data);
  RefreshAdditionalMissions(today, data);
  if (!hideDays) return;
  for (SDayParts& day : parts->days) TndSetShown(day.root, false);
}

void CDaysOfChristmasPromoViewPage::RefreshDays(SParts& parts, int64_t today, const TndVariantVector& missions) {
  const int64_t first = missions[0] ? IntegerAt(*missions[0], "missionid") : 0;
  SDayParts& todayItem = parts.days[0];
  if (todayItem.symbol != nullptr) {
    todayItem.symbol->SetTextureByName(TTndString<char>::Format("daysOfChristmas/%d", TndClampToInt32(today - first)));
    todayItem.symbol->SetBWState(false);
  }
  size_t u = 0;
  while (u < missions.size() && !(missions[u] && IntegerAt(*missions[u], "missionid") == today)) ++u;
  if (u == missions.size()) {
    TndSetShown(todayItem.root, true);
    return;
  }
  RefreshToday(todayItem, today, *missions[u], u);
  for (size_t i = 1; i < parts.days.size(); ++i) {
    SDayParts& day = parts.days[i];
    if (u + i >= missions.size() || !missions[u + i]) {
      TndSetShown(day.root, false);
      continue;
    }
    RefreshComingDay(day, *missions[u + i], today - first + static_cast<int64_t>(i), u + i);
  }
}

void CDaysOfChristmasPromoViewPage::RefreshToday(SDayParts& day, int64_t today, const CTndVariant& mission,
                                                 size_t index) {
  bool done = false;
  const CTndVariant* steps = TndFindKey(mission, "steps");
  const CTndVariant* step = steps != nullptr ? Element(*steps, 0) : nullptr;
  const int64_t id = step != nullptr && Element(*step, 0) != nullptr ? TndReadMissionInteger(*Element(*step, 0)) : 0;
  if (step != nullptr && Element(*step, 1) != nullptr) done = TndReadMissionInteger(*Element(*step, 1)) != 0;
  if (step != nullptr && id > 0) {
    const TndVariantVector arguments = step->Count() > 2
                                           ? TndVariantVector(step->GetVector().begin() + 2, step->GetVector().end())
                                           : TndVariantVector();
    const TTndString<char> text = Localized(TTndString<char>::Format("srv.mission.step.desc.%d", TndClampToInt32(id)));
    TndSetFieldText(day.stepDescription, TTndString<char>::FormatIndexed(text.c_str(), arguments));
    SetColour(day.stepDescription, done ? m_colours.stepCompleted : m_colours.stepActive);
    RefreshTodayProgress(day, today);
    const bool prized = TndFindKey(mission, "phaseid") != nullptr;
    if (prized) {
      TndSetFieldText(day.rewardDescription,
                      Localized(TTndString<char>::Format("srv.mission.phase.prize.%d",
                                                         TndClampToInt32(IntegerAt(mission, "phaseid")))));
      SetColour(day.rewardDescription, done ? m_colours.rewardDescriptionCompleted : m_colours.rewardDescriptionActive);
    }
    TndSetShown(day.rewardDescription, prized);
    SetColour(day.rewardLabel, done ? m_colours.rewardCompleted : m_colours.rewardActive);
    TndSetShown(day.checkmark, done);
  }
  const uint32_t calendarColour = done ? m_colours.calendarCompleted : m_colours.calendarActive;
  TndSetFieldText(day.dayNumber, TTndString<char>::Format("%d", TndClampToInt32(static_cast<int64_t>(index) + 1)));
  SetColour(day.dayNumber, calendarColour);
  SetColour(day.calendar, calendarColour);
  ReloadTexture(day.calendar);
  TndSetShown(day.root, true);
}

void CDaysOfChristmasPromoViewPage::RefreshTodayProgress(SDayParts& day, int64_t today) {
  if (m_missions == nullptr) return;
  TndMissionRecordPtr mission = m_mission.lock();
  // A record kept from another day is not today's.
  if (!mission || static_cast<int64_t>(mission->GetMissionId()) != today) {
    mission = today > 0 && today <= std::numeric_limits<uint32_t>::max()
                  ? m_missions->GetMission(static_cast<uint32_t>(today))
                  : nullptr;
    m_mission = mission;
  }
  CTndPokerMissionRecord::SMissionPhase phase;
  bool shown = false;
  if (mission && mission->GetPhase(mission->GetCurrentPhase(), phase) && !phase.stepProgress.empty() &&
      phase.stepProgress[0]) {
    const int32_t max = TndClampToInt32(IntegerAt(*phase.stepProgress[0], "max"));
    const int32_t current = TndClampToInt32(IntegerAt(*phase.stepProgress[0], "current"));
    shown = max != 0 && max != current;
    if (shown) TndSetFieldText(day.stepProgress, TTndString<char>::Format("%d/%d", current, max));
  }
  TndSetShown(day.stepProgress, shown);
}

void CDaysOfChristmasPromoViewPage::RefreshComingDay(SDayParts& day, const CTndVariant& mission, int64_t symbol,
                                                     size_t index) {
  if (day.symbol != nullptr)
    day.symbol->SetTextureByName(TTndString<char>::Format("daysOfChristmas/%d", TndClampToInt32(symbol)));
  TndSetFieldText(day.dayNumber, TTndString<char>::Format("%d", TndClampToInt32(static_cast<int64_t>(index) + 1)));
  ReloadTexture(day.calendar);
  const CTndVariant* steps = TndFindKey(mission, "steps");
  const CTndVariant* step = steps != nullptr ? Element(*steps, 0) : nullptr;
  const int64_t id = step != nullptr && Element(*step, 0) != nullptr ? TndReadMissionInteger(*Element(*step, 0)) : 0;
  if (id > 0) {
    const TndVariantVector arguments = step->Count() > 2
                                           ? TndVariantVector(step->GetVector().begin() + 2, step->GetVector().end())
                                           : TndVariantVector();
    const TTndString<char> text = Localized(TTndString<char>::Format("srv.mission.step.desc.%d", TndClampToInt32(id)));
    TndSetFieldText(day.stepDescription, TTndString<char>::FormatIndexed(text.c_str(), arguments));
    const bool prized = TndFindKey(mission, "phaseid") != nullptr;
    if (prized) {
      TndSetFieldText(day.rewardDescription,
                      Localized(TTndString<char>::Format("srv.mission.phase.prize.%d",
                                                         TndClampToInt32(IntegerAt(mission, "phaseid")))));
    }
    TndSetShown(day.rewardDescription, prized);
  }
  TndSetShown(day.root, true);
}

void CDaysOfChristmasPromoViewPage::RefreshWeeklyMission(int64_t today, const CTndVariant* campaign) {
  SParts* parts = m_parts.Current();
  if (parts == nullptr || parts->weekly == nullptr) return;
  const CTndVariant* weeks = campaign != nullptr ? TndFindKey(*campaign, "weeks") : nullptr;
  const CTndVariant* missions = campaign != nullptr ? TndFindKey(*campaign, "missions") : nullptr;
  const bool usable = today > 0 && m_weeklyCount != 0 && weeks != nullptr &&
                      weeks->GetType() == CTndVariant::TYPE_VECTOR && weeks->Count() > 0 && missions != nullptr &&
                      missions->GetType() == CTndVariant::TYPE_VECTOR;
  bool found = false;
  int32_t required = 0;
  int32_t completed = 0;
  int32_t firstDay = 1;
  int32_t lastDay = 31;
  const size_t weekCount = usable ? weeks->Count() : 0;
  for (size_t k = 0; k < weekCount && !found; ++k) {
    const TndVariantPtr& week = weeks->GetVector()[k];
    if (!week || week->GetType() != CTndVariant::TYPE_VECTOR || week->Count() == 0) break;
    const TndVariantVector& ids = week->GetVector();
    if (std::none_of(ids.begin(), ids.end(),
                     [&](const TndVariantPtr& id) { return id && TndReadMissionInteger(*id) == today; }))
      continue;
    required = k == 0 ? m_firstWeekCount : (k + 1 == weekCount ? m_lastWeekCount : m_weeklyCount);
    const int64_t firstId = ids.front() ? TndReadMissionInteger(*ids.front()) : 0;
    const int64_t lastId = ids.back() ? TndReadMissionInteger(*ids.back()) : 0;
    bool started = false;
    completed = 0;
    firstDay = 1;
    lastDay = 31;
    for (const TndVariantPtr& mission : missions->GetVector()) {
      if (!mission) continue;
      const int64_t id = IntegerAt(*mission, "missionid");
      if (!started && id != firstId) continue;
      if (!started) firstDay = StartDay(*mission, 1);
      started = true;
      if (!found) {
        completed += IsCompleted(*mission) ? 1 : 0;
        found = id == today;
      }
      if (found && id == lastId) {
        lastDay = StartDay(*mission, 31);
        break;
      }
    }
  }
  if (found) {
    TndSetFieldText(parts->weeklyData.rewardDescription, Localized("daysOfChristmasPopup.weeklyMission.reward"));
    const TTndString<char> pattern = Localized("daysOfChristmasPopup.weeklyMission.description");
    TndSetFieldText(
        parts->weeklyData.description,
        TTndString<char>::FormatIndexedArgs(pattern.c_str(), std::to_string(required).c_str(),
                                            std::to_string(firstDay).c_str(), std::to_string(lastDay).c_str()));
    TndSetShown(parts->weeklyData.root, true);
    SetProgress(parts->weeklyData.progress, required > 0, std::min(completed, required), required,
                completed < required ? m_colours.calendarDefault : m_colours.calendarCompleted);
  }
  TndSetShown(parts->weekly, found);
}

void CDaysOfChristmasPromoViewPage::RefreshAdditionalMissions(int64_t today, const CTndVariant* campaign) {
  SParts* parts = m_parts.Current();
  if (parts == nullptr) return;
  const CTndVariant* goals = TndFindKey(*m_configuration, "additionalMissions");
  std::vector<STndAdditionalMissionGoal> shown;
  if (goals != nullptr && goals->Count() > 0) {
    const int64_t completed = campaign != nullptr ? m_campaigns->GetCompletedMissionsCount(m_campaignKey) : 0;
    const CTndVariant* missions = campaign != nullptr ? TndFindKey(*campaign, "missions") : nullptr;
    shown = TndEvaluateAdditionalMissionGoals(*goals, TndGetServerTime(), completed, missions, today,
                                              parts->goals.size(), STndAdditionalMissionGoalsOptions());
  }
  for (size_t i = 0; i < parts->goals.size(); ++i) {
    SGoalParts& slot = parts->goals[i];
    if (i >= shown.size()) {
      TndSetShown(slot.root, false);
      continue;
    }
    const STndAdditionalMissionGoal& goal = shown[i];
    TndSetFieldText(slot.description, Localized(goal.prefix + "description"));
    TndSetFieldText(slot.rewardDescription, Localized(goal.prefix + "reward"));
    SetProgress(slot.progress, goal.hasProgress, goal.done, goal.required,
                goal.reached ? m_colours.calendarCompleted : m_colours.calendarDefault);
    TndSetShown(slot.root, true);
  }
}

TTndString<char> CDaysOfChristmasPromoViewPage::Localized(const TTndString<char>& id) const {
  return m_localizer != nullptr ? m_localizer->GetText(id, true) : id;
}

void CDaysOfChristmasPromoViewPage::OpenFullView() {
  if (!m_fullView) {
    const auto& make = TndGetPromotionDetailFactories().daysOfChristmasFullViewPopup;
    std::shared_ptr<IDaysOfChristmasPromoFullViewPopup> view = make ? make() : nullptr;
    if (view) view->SetCampaignKey(m_campaignKey);
    if (view && view->Create(TndFindStageChildShared(m_stage, "daysOfChristmasFullViewPopup", ""), m_params))
      m_fullView = view;
  }
  if (m_fullView) m_fullView->Show(true);
}

int32_t CDaysOfChristmasPromoViewPage::ForwardToFullView(libvint::IDisplayObject* sender, uint32_t id,
                                                         const CTndVariant& data) {
  return m_fullView && m_fullView->OnMessage(sender, id, data) == 0 ? 0 : -1;
}

int32_t CDaysOfChristmasPromoViewPage::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                 const CTndVariant& data) {
  if (m_shown && m_parts.Current() != nullptr) {
    if (sender != nullptr && id == VRM_TNDPOKERLIB_DAYS_OF_PROMO_STEP) {
      const CTndStageLock lock(m_stage);
      OpenFullView();
      return ForwardToFullView(sender, id, data);
    }
    if (sender == nullptr &&
        (id == VRM_TNDPOKERLIB_DB_MISSIONS_CAMPAIGNS_UPDATED || id == libvint::VRM_LIBVINT_LANGUAGE_LOADED)) {
      const CTndStageLock lock(m_stage);
      Refresh();
      return ForwardToFullView(sender, id, data);
    }
  }
  const bool assetsEnded = id == libvint::VRM_LIBVINT_ASSETS_LOADED || id == libvint::VRM_LIBVINT_ASSETS_CANCELED;
  if (sender == nullptr && assetsEnded && m_assetsLoader &&
      (data.IsNumber() ? data.ToInt64() : -2) == m_assetsLoader->GetRequestId()) {
    if (id == libvint::VRM_LIBVINT_ASSETS_LOADED && m_shown && m_stage != nullptr) {
      const CTndStageLock lock(m_stage);
      Refresh();
    }
    m_assetsLoader.reset();
    return 0;
  }
  return ForwardToFullView(sender, id, data);
}

}  // namespace tndpokerlib
