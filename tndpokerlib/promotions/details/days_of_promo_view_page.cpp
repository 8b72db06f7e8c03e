#include "tndpokerlib/promotions/details/days_of_promo_view_page.h"

#include <ctime>
#include <limits>

#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/window.h"
#include "libvint/media/assets_manager.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "platform/clock.h"
#include "tndpokerlib/controls/display_object_helpers.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/ipromotion_provider_item.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/media/ipoker_texture_services.h"
#include "tndpokerlib/media/poker_texture_services.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/ipromotion_provider_days_of_promo.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/promotions/views/additional_mission_goals.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/server_time.h"
#include "tndpokerlib/services/content_path.h"

namespace tndpokerlib {

namespace {

constexpr const char* kDefaultPrefix = "defDaysOfPromoView";
constexpr int64_t kDaySeconds = 86400;

const CTndVariant* Element(const CTndVariant& list, size_t index) {
  if (list.GetType() != CTndVariant::TYPE_VECTOR || index >= list.Count()) return nullptr;
  return list.GetVector()[index].get();
}

int64_t IntegerAt(const CTndVariant& record, const char* key) {
  const CTndVariant* value = TndFindKey(record, key);
  return value != nullptr ? TndReadMissionInteger(*value) : 0;
}

void ReadColour(const CTndVariant& colours, const char* key, uint32_t& colour) {
  if (const CTndVariant* value = TndFindKey(colours, key)) colour = TndReadColour(*value, colour);
}

void SetColour(libvint::CDisplayObject* object, uint32_t colour) {
  if (object != nullptr) object->SetColor(colour);
}

// A cleared calendar picture loads its named texture again.
void ReloadTexture(libvint::CImage* image) {
  if (image != nullptr && !image->GetTexture() && !image->GetTextureName().empty()) {
    image->SetTextureByName(TTndString<char>(image->GetTextureName()));
  }
}

// The UTC day of the month of `seconds`; empty when the calendar has none.
TTndString<char> DayOfMonth(int64_t seconds) {
  std::tm fields{};
  if (!platform::clock::UtcFields(seconds, fields)) return TTndString<char>();
  return TTndString<char>::Format("%d", fields.tm_mday);
}

// A mission's first step: its id, done flag and description arguments.
struct SFirstStep {
  int64_t id = 0;
  bool done = false;
  TndVariantVector arguments;
};

bool ReadFirstStep(const CTndVariant& mission, SFirstStep& out) {
  const CTndVariant* steps = TndFindKey(mission, "steps");
  const CTndVariant* step = steps != nullptr ? Element(*steps, 0) : nullptr;
  // A step without its id and done flag says nothing.
  if (step == nullptr || step->Count() < 2) return false;
  out.id = TndReadMissionInteger(*Element(*step, 0));
  out.done = TndReadMissionInteger(*Element(*step, 1)) != 0;
  out.arguments.assign(step->GetVector().begin() + 2, step->GetVector().end());
  return true;
}

}  // namespace

bool TndIsAcceptedDaySymbolFile(const TTndString<char>& file) {
  TTndString<char> path;
  return TndResolveContentPath(file, path);
}

CDaysOfPromoViewPage::CDaysOfPromoViewPage() : m_localizer(libvint::CBoss::GetInstance()->GetLocalizer(nullptr)) {
  TndQueryPokerService(kTndPokerTextureServicesGuid, &m_textures);
}

CDaysOfPromoViewPage::~CDaysOfPromoViewPage() { ReleaseTextureRequest(); }

bool CDaysOfPromoViewPage::Create(IPromotionProviderItem* item, const std::shared_ptr<libvint::IDisplayObject>& parent,
                                  const CTndVariant* params) {
  if (!parent || params == nullptr || item == nullptr || m_stage != nullptr || parent->GetName().empty()) return false;
  IPromotionsHelperService* hub = nullptr;
  void* found = nullptr;
  if (!TndQueryPokerService(kPromotionsHelperServiceGuid, &hub) || hub == nullptr ||
      !hub->QueryItemInterface(kDaysOfPromoItemInterfaceId, false, &found) || found == nullptr)
    return false;
  const CTndVariant* prefix = TndFindKey(item->GetCustomDefData(), "containerDefPrefix");
  m_prefix = prefix == nullptr
                 ? TTndString<char>(kDefaultPrefix)
                 : (prefix->GetType() == CTndVariant::TYPE_STRING ? prefix->GetStringRef() : TTndString<char>());
  const CTndVariant* configuration = TndFindKey(*params, (m_prefix + "Configuration").c_str());
  if (configuration == nullptr || TndFindKey(*params, (m_prefix + "Landscape").c_str()) == nullptr) return false;
  const bool desktop = libvint::CDevice::GetInstance()->GetDeviceClass() == libvint::kDeviceClassDesktop;
  if (!desktop && TndFindKey(*params, (m_prefix + "Portrait").c_str()) == nullptr) return false;
  if (!TakeParent(item, parent, params)) return false;
  m_daysOf = static_cast<IPromotionProviderDaysOfPromo*>(found);
  m_configuration = configuration;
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
  m_daySymbols = TndFindKey(*configuration, "daySymbolImages");
  return true;
}

bool CDaysOfPromoViewPage::GetBannerTextures(CTndVariant& out) {
  return TndCopyItemBannerTextures(m_item, "cpViewBannerTextures", out);
}

void CDaysOfPromoViewPage::BuildLayout(libvint::IStage* stage, uint32_t orientation) {
  if (stage == nullptr) return;
  m_parts.Bind(stage, [&](SParts& parts) {
    if (!m_layoutName.empty()) parts.root = TndFindStageChild(stage, m_layoutName, "");
    if (parts.root == nullptr) {
      const std::shared_ptr<libvint::CDisplayObject> root =
          TndBuildPageRoot(stage, m_parentName, *m_params, m_prefix, orientation);
      if (!root) return false;
      if (m_layoutName.empty()) m_layoutName = root->GetName();
      parts.root = root.get();
    }
    FindParts(parts, stage, orientation);
    return true;
  });
  if (m_parts.Current() != nullptr && m_parts.Current()->root == nullptr) m_parts.ForgetCurrent();
}

void CDaysOfPromoViewPage::FindParts(SParts& parts, libvint::IStage* stage, uint32_t orientation) {
  const CTndVariant* set =
      TndSelectOrientationPatterns(TndFindKey(*m_configuration, "itemChildrenPatterns"), orientation);
  for (libvint::CDisplayObject* root : TndCollectNumberedChildren(stage, m_layoutName, "ItemDayMission", 0)) {
    SDayParts day;
    day.root = root;
    day.calendar = TndResolveRole<libvint::CImage>(root, set, "imageCalendar");
    day.dayOfMonth = TndResolveRole<libvint::CTextField>(root, set, "textDayOfMonth");
    day.symbol = TndResolveRole<libvint::CImage>(root, set, "imageDaySymbol");
    day.stepName = TndResolveRole<libvint::CTextField>(root, set, "textStepName");
    day.stepDescription = TndResolveRole<libvint::CTextField>(root, set, "textStepDescription");
    day.stepProgress = TndResolveRole<libvint::CTextField>(root, set, "textStepProgress");
    day.rewardLabel = TndResolveRole<libvint::CTextField>(root, set, "textRewardLabel");
    day.rewardDescription = TndResolveRole<libvint::CTextField>(root, set, "textRewardDescription");
    day.checkmark = TndResolveRole<libvint::CImage>(root, set, "imageCheckmark");
    parts.days.push_back(day);
  }
  for (libvint::CDisplayObject* root :
       TndCollectNumberedChildren(stage, m_layoutName, "ContainerAdditionalMission", 0)) {
    SGoalParts goal;
    goal.root = root;
    goal.description = TndResolveRole<libvint::CTextField>(root, set, "additionalMissionTextDescription");
    goal.rewardLabel = TndResolveRole<libvint::CTextField>(root, set, "additionalMissionRewardLabel");
    goal.rewardDescription = TndResolveRole<libvint::CTextField>(root, set, "additionalMissionRewardDescription");
    goal.progress = TndResolveRole<libvint::CTextField>(root, set, "additionalMissionTextProgress");
    parts.goals.push_back(goal);
  }
  parts.readMore = TndFindStageChild(stage, m_layoutName, "ReadMoreLayout");
  TndAttachReadMore(parts.readMore, TTndString<char>());
  parts.expiry = dynamic_cast<libvint::CTextField*>(TndFindStageChild(stage, m_layoutName, "TextExpiredValue"));
}

libvint::CDisplayObject* CDaysOfPromoViewPage::CurrentRoot() const {
  const SParts* parts = m_parts.Current();
  return parts != nullptr ? parts->root : nullptr;
}

void CDaysOfPromoViewPage::OnViewHidden() {
  ClearDaySymbols();
  ReleaseTextureRequest();
}

void CDaysOfPromoViewPage::ClearDaySymbols() {
  SParts* parts = m_parts.Current();
  if (parts == nullptr) return;
  for (SDayParts& day : parts->days) {
    if (day.symbol != nullptr) day.symbol->ClearTexture();
  }
}

void CDaysOfPromoViewPage::ReleaseTextureRequest() {
  if (m_textures == nullptr || m_textureRequest == 0) return;
  m_textures->ReleaseUserTextureRequest(static_cast<int64_t>(m_textureRequest), false);
  m_textureRequest = 0;
}

void CDaysOfPromoViewPage::SetDaySymbol(libvint::CImage* symbol, int64_t index) {
  if (symbol == nullptr || m_daySymbols == nullptr || index < 0) return;
  const CTndVariant* entry =
      Element(*m_daySymbols, static_cast<size_t>(std::min<int64_t>(index, std::numeric_limits<int32_t>::max())));
  const CTndVariant* id =
      entry != nullptr && entry->GetType() == CTndVariant::TYPE_MAP ? TndFindKey(*entry, "id") : nullptr;
  if (id == nullptr || id->GetType() != CTndVariant::TYPE_STRING || id->GetStringRef().empty()) return;
  const CTndVariant* file = TndFindKey(*entry, "file");
  if (file != nullptr &&
      (file->GetType() != CTndVariant::TYPE_STRING || !TndIsAcceptedDaySymbolFile(file->GetStringRef())))
    return;
  std::shared_ptr<libvint::ITexture> texture;
  if (m_textures != nullptr) {
    if (m_textureRequest == 0) m_textureRequest = static_cast<uint64_t>(m_textures->NewRequestId());
    m_textures->RequestUserTexture(texture, id->GetStringRef(), *entry, SymbolArrival(), m_textureRequest);
  }
  if (texture) {
    symbol->SetTexture(texture);
  } else {
    symbol->SetTextureByName(id->GetStringRef());
  }
}

TTndTexturesListener CDaysOfPromoViewPage::SymbolArrival() {
  if (m_symbolArrival && m_symbolArrivalRequest == m_textureRequest) return m_symbolArrival;
  // Comes on a loader thread, maybe after the page has gone: it only posts
  // the request's end to the page's window, whose Refresh takes the texture.
  // The id goes negated, so that no loader's request id (never below 0)
  // takes the message for its own.
  libvint::IWindow* window = m_stage != nullptr ? m_stage->GetWindow() : nullptr;
  const std::weak_ptr<libvint::IDisplayObject> stage = TndStageLifetimeOf(m_stage);
  const int64_t request = -static_cast<int64_t>(m_textureRequest);
  m_symbolArrival =
      std::make_shared<std::function<void(const TTndTextureList&)>>([window, stage, request](const TTndTextureList&) {
        if (window != nullptr && !stage.expired())
          window->PostMessage(nullptr, libvint::VRM_LIBVINT_ASSETS_LOADED, CTndVariant().SetInt64(request));
      });
  m_symbolArrivalRequest = m_textureRequest;
  return m_symbolArrival;
}

void CDaysOfPromoViewPage::Refresh() {
  SParts* parts = m_parts.Current();
  if (parts == nullptr) return;
  const int64_t current = m_daysOf->GetCurrentMissionId();
  const std::shared_ptr<const CTndVariant> campaign = m_daysOf->GetCampaign();
  const CTndVariant* missions = campaign ? TndFindKey(*campaign, "missions") : nullptr;
  const bool listed = missions != nullptr && missions->GetType() == CTndVariant::TYPE_VECTOR && missions->Count() > 0;
  const bool hideDays = current < 1 || parts->days.empty() || !listed;
  if (!hideDays) RefreshDays(*parts, current, missions->GetVector());
  TndSetFieldText(parts->expiry, TndFormatPromotionEndTime(m_daysOf->GetCampaignEnd()));
  RefreshAdditionalMissions(current, campaign.get());
  if (!hideDays) return;
  for (SDayParts& day : parts->days) TndSetShown(day.root, false);
}

void CDaysOfPromoViewPage::RefreshDays(SParts& parts, int64_t current, const TndVariantVector& missions) {
  const int64_t first = missions[0] ? IntegerAt(*missions[0], "missionid") : 0;
  SDayParts& today = parts.days[0];
  // Mission ids come from the server: their distance is taken in 64 bits.
  SetDaySymbol(today.symbol, current - first);
  if (today.symbol != nullptr) today.symbol->SetBWState(false);
  int64_t now = TndGetServerTime();
  size_t position = 0;
  while (position < missions.size() && !(missions[position] && IntegerAt(*missions[position], "missionid") == current))
    ++position;
  if (position == missions.size()) {
    TndSetShown(today.root, true);
    return;
  }
  RefreshToday(today, *missions[position], now);
  for (size_t d = 1; d < parts.days.size(); ++d) {
    SDayParts& day = parts.days[d];
    now += kDaySeconds;
    if (position + d >= missions.size() || !missions[position + d]) {
      TndSetShown(day.root, false);
      continue;
    }
    SetDaySymbol(day.symbol, current - first + static_cast<int64_t>(d));
    RefreshComingDay(day, *missions[position + d], now);
  }
}

void CDaysOfPromoViewPage::RefreshToday(SDayParts& day, const CTndVariant& mission, int64_t now) {
  SFirstStep step;
  const bool known = ReadFirstStep(mission, step) && step.id >= 1;
  const bool done = known && step.done;
  if (known) {
    const int32_t id = TndClampToInt32(step.id);
    TndSetFieldText(day.stepName, Localized(TTndString<char>::Format("srv.mission.step.name.%d", id)) + ":");
    SetColour(day.stepName, done ? m_colours.stepCompleted : m_colours.stepActive);
    const TTndString<char> text = Localized(TTndString<char>::Format("srv.mission.step.desc.%d", id));
    TndSetFieldText(day.stepDescription, TTndString<char>::FormatIndexed(text.c_str(), step.arguments));
    SetColour(day.stepDescription, done ? m_colours.stepCompleted : m_colours.stepActive);
    const std::shared_ptr<const CTndVariant> progress = m_daysOf->GetCurrentMissionProgress();
    const int64_t max = progress ? IntegerAt(*progress, "max") : 0;
    const int64_t reached = progress ? IntegerAt(*progress, "current") : 0;
    const bool counted = max != 0 && max != reached;
    if (counted)
      TndSetFieldText(day.stepProgress,
                      TTndString<char>::Format("%d/%d", TndClampToInt32(reached), TndClampToInt32(max)));
    TndSetShown(day.stepProgress, counted);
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
  TndSetFieldText(day.dayOfMonth, DayOfMonth(now));
  SetColour(day.dayOfMonth, calendarColour);
  ReloadTexture(day.calendar);
  SetColour(day.calendar, calendarColour);
  TndSetShown(day.root, true);
}

void CDaysOfPromoViewPage::RefreshComingDay(SDayParts& day, const CTndVariant& mission, int64_t now) {
  TndSetFieldText(day.dayOfMonth, DayOfMonth(now));
  ReloadTexture(day.calendar);
  SFirstStep step;
  if (ReadFirstStep(mission, step) && step.id > 0) {
    const int32_t id = TndClampToInt32(step.id);
    TndSetFieldText(day.stepName, Localized(TTndString<char>::Format("srv.mission.step.name.%d", id)) + ":");
    const TTndString<char> text = Localized(TTndString<char>::Format("srv.mission.step.desc.%d", id));
    TndSetFieldText(day.stepDescription, TTndString<char>::FormatIndexed(text.c_str(), step.arguments));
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

void CDaysOfPromoViewPage::RefreshAdditionalMissions(int64_t currentMissionId, const CTndVariant* campaign) {
  SParts* parts = m_parts.Current();
  if (parts == nullptr) return;
  const CTndVariant* goals = TndFindKey(*m_configuration, "additionalMissions");
  std::vector<STndAdditionalMissionGoal> shown;
  if (goals != nullptr && goals->GetType() == CTndVariant::TYPE_VECTOR && goals->Count() > 0) {
    STndAdditionalMissionGoalsOptions options;
    options.testMonetaryOnly = true;
    options.monetary = m_daysOf->IsMonetary();
    const CTndVariant* missions = campaign != nullptr ? TndFindKey(*campaign, "missions") : nullptr;
    shown = TndEvaluateAdditionalMissionGoals(*goals, TndGetServerTime(), m_daysOf->GetCompletedMissionsCount(),
                                              missions, currentMissionId, parts->goals.size(), options);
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
    if (slot.progress != nullptr && goal.hasProgress) {
      slot.progress->SetText(TTndString<char>::Format("%d/%d", goal.done, goal.required));
      slot.progress->SetTextColor(goal.reached ? m_colours.calendarCompleted : m_colours.calendarDefault);
    }
    TndSetShown(slot.progress, goal.hasProgress);
    TndSetShown(slot.root, true);
  }
}

TTndString<char> CDaysOfPromoViewPage::Localized(const TTndString<char>& id) const {
  return m_localizer != nullptr ? m_localizer->GetText(id, false) : TTndString<char>();
}

int32_t CDaysOfPromoViewPage::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (!m_shown || m_parts.Current() == nullptr || sender != nullptr) return -1;
  // A day symbol of this page's request arrived.
  const bool symbols = id == libvint::VRM_LIBVINT_ASSETS_LOADED && m_textureRequest != 0 && data.IsNumber() &&
                       data.ToInt64() == -static_cast<int64_t>(m_textureRequest);
  if (!symbols && id != VRM_TNDPOKERLIB_DB_MISSIONS_CAMPAIGNS_UPDATED && id != libvint::VRM_LIBVINT_LANGUAGE_LOADED)
    return -1;
  const CTndStageLock lock(m_stage);
  Refresh();
  return -1;
}

}  // namespace tndpokerlib
