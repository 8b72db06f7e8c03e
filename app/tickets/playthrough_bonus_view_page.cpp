#include "app/tickets/playthrough_bonus_view_page.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <ctime>
#include <mutex>

#include "app/common/app_message_ids.h"
#include "app/dashboard/dashboard_widget_control_playthrough_bonus.h"
#include "libvint/core/engine_log.h"
#include "foundation/json.h"
#include "foundation/object.h"
#include "foundation/record_members.h"
#include "foundation/server_clock.h"
#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/window.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/quad.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/button.h"
#include "platform/clock.h"
#include "platform/window_messages.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/controls/stage_reference.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/net/http_headers.h"
#include "tndpokerlib/net/http_listener2.h"
#include "tndpokerlib/net/http_url.h"
#include "tndpokerlib/net/ihttp_listener_pool_service.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

using libvint::CDisplayObject;
using libvint::CTextField;
using tndpokerlib::CTndStageLock;
using TndRecord::MemberPointer;
using Text = TTndString<char>;

namespace {

constexpr const char* kCancelPath = "poker/bonus/cancel";
constexpr size_t kMaxLoggedErrorCode = 64;
// The last second of year 9999: the calendar breakdown never overflows.
constexpr int64_t kLastCalendarSecond = 253402300799;
// Expiry limits held to ten years, so their seconds never overflow.
constexpr int64_t kMaxLimitDays = 3650;

void SetVisible(CDisplayObject* object, bool visible) {
  if (object != nullptr) object->SetVisible(visible);
}

void SetText(CTextField* field, const Text& text) {
  if (field != nullptr) field->SetText(text);
}

// A configuration number as int32: numbers and truth values as they are,
// texts by their leading digits, anything else 0.
int32_t Int32Of(const CTndVariant* value) {
  if (value == nullptr) return 0;
  if (value->GetType() == CTndVariant::TYPE_STRING) return std::atoi(value->GetStringRef().c_str());
  return TndRecord::IsNumberOrBool(*value) ? value->ToInt32() : 0;
}

// A step value: numbers, decimal texts, anything else 0.
int64_t StepValue(const CTndVariant& step, size_t index) {
  const CTndVariant& value = TndRecord::Element(step, index);
  if (value.GetType() == CTndVariant::TYPE_STRING) return std::strtoll(value.GetStringRef().c_str(), nullptr, 10);
  int64_t out = 0;
  return TndRecord::ReadNumber(&value, out) == TndRecord::ENumberRead::FOUND ? out : 0;
}

// The step `index` of the bonus, when it is an array of at least its need
// and its payout; null otherwise.
const CTndVariant* StepAt(const tndpokerlib::SPlaythroughBonusDBTableRecord& bonus, size_t index) {
  if (index >= bonus.steps.size() || !bonus.steps[index]) return nullptr;
  const CTndVariant& step = *bonus.steps[index];
  return TndRecord::IsArray(step) && step.Count() >= 2 ? &step : nullptr;
}

int64_t SaturatingSum(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? INT64_MAX : INT64_MIN;
  return sum;
}

void SetRelativeWidth(CDisplayObject* object, float fraction) {
  libvint::CLayoutParams* params = object != nullptr ? object->GetLayoutParams() : nullptr;
  if (params == nullptr) return;
  params->m_widthFraction = fraction;
  params->m_changed = true;
  object->RequestLayout();
}

uint64_t NextToken() {
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1);
}

}  // namespace

struct CPlaythroughBonusViewPage::SAnswerHandle {
  // Posts to the page's window while the page lives; any thread.
  bool Post(uint32_t id, CTndVariant data) {
    const std::lock_guard<std::mutex> lock(mutex);
    if (!alive) return false;
    const std::shared_ptr<libvint::IStage> shared = stage.Share();
    libvint::IStage* living = shared ? shared.get() : stage.Get();
    libvint::IWindow* window = living != nullptr ? living->GetWindow() : nullptr;
    if (window == nullptr) return false;
    data.SetKey("page", TndRecord::UInt64Value(token));
    return window->PostMessage(nullptr, id, data) == 0;
  }
  void End() {
    const std::lock_guard<std::mutex> lock(mutex);
    alive = false;
  }

  const uint64_t token = NextToken();
  std::mutex mutex;
  tndpokerlib::CTndStageReference stage;
  bool alive = true;
};

namespace {

// The living pages' handles by token, for the confirmation box's answer,
// which carries only a plain function and the token.
class CAnswerHandles {
 public:
  template <class THandle>
  void Add(const std::shared_ptr<THandle>& handle) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_handles[handle->token] = handle;
  }
  void Remove(uint64_t token) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_handles.erase(token);
  }
  std::shared_ptr<void> Find(uint64_t token) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_handles.find(token);
    return found != m_handles.end() ? found->second.lock() : nullptr;
  }

 private:
  std::mutex m_mutex;
  std::map<uint64_t, std::weak_ptr<void>> m_handles;
};

CAnswerHandles& AnswerHandles() {
  static CAnswerHandles handles;
  return handles;
}

}  // namespace

SPlaythroughBonusPageServices SPlaythroughBonusPageServices::FromContainer() {
  SPlaythroughBonusPageServices services;
  tndpokerlib::ITndPokerAppDB* store = tndpokerlib::TndGetPokerDataStore();
  services.bonuses = tndpokerlib::FindTable<tndpokerlib::ITndPokerDBPlaythroughBonusTable>(
      store, tndpokerlib::kPlaythroughBonusTableGuid);
  services.session =
      tndpokerlib::FindTable<tndpokerlib::ITndPokerTokenData>(store, tndpokerlib::kPokerTokenDataTableGuid);
  services.configuration =
      tndpokerlib::FindTable<tndpokerlib::ITndCommonDBAppConfigTable>(store, tndpokerlib::kAppConfigTableGuid);
  services.formatter = tndpokerlib::TndGetCurrencyFormatter();
  if (libvint::CBoss* boss = libvint::CBoss::GetInstance()) services.localizer = boss->GetLocalizer(nullptr);
  tndpokerlib::TndQueryPokerService(tndpokerlib::kHttpListenerPoolServiceGuid, &services.http);
  services.sendGetBonuses = [] { return tndpokerlib::TndSendGetBonuses(); };
  services.serverNow = [] { return SaturatingSum(platform::clock::WallUnixSeconds(), TndGetServerClockOffset()); };
  services.orientation = [] { return libvint::CDevice::GetInstance()->GetOrientation(); };
  services.log = [](const Text& line) { libvint::TndEngineLog(line); };
  return services;
}

CPlaythroughBonusViewPage::CPlaythroughBonusViewPage(const SPlaythroughBonusPageServices& services)
    : m_services(services), m_handle(std::make_shared<SAnswerHandle>()) {
  AnswerHandles().Add(m_handle);
}

CPlaythroughBonusViewPage::~CPlaythroughBonusViewPage() {
  AnswerHandles().Remove(m_handle->token);
  m_handle->End();
  if (m_client) m_client->Abort();
  m_client.reset();
  m_current = nullptr;
  m_sets.clear();
}

// --- creation and layouts ---------------------------------------------------

bool CPlaythroughBonusViewPage::Create(const std::shared_ptr<libvint::IDisplayObject>& parent,
                                       const CTndVariant& configuration) {
  if (!parent || m_stage != nullptr || m_services.bonuses == nullptr) return false;
  if (parent->GetName().empty() || parent->GetStage() == nullptr) return false;
  const CTndVariant* prefix = MemberPointer(m_creationData, "pageContainerDefPrefix");
  if (prefix == nullptr || prefix->GetType() != CTndVariant::TYPE_STRING || prefix->GetStringRef().empty())
    return false;
  m_pageName = parent->GetName();
  m_definitionPrefix = prefix->GetStringRef();
  m_configuration = &configuration;
  m_stage = parent->GetStage();
  m_handle->stage.Reset(m_stage);
  const CTndVariant* page = MemberPointer(configuration, (m_definitionPrefix + "Configuration").c_str());
  if (page != nullptr && TndRecord::IsMap(*page)) {
    ReadLimits(page, "expirationLabelDaysLimit", "expirationLabelHoursLimit");
    if (const CTndVariant* rule = MemberPointer(*page, "disableCancelBonusByJurisdiction")) {
      m_jurisdictionRule.DeepCopyFrom(*rule);
      m_hasJurisdictionRule = true;
    }
  }
  if (m_services.configuration != nullptr) {
    CTndVariant days;
    CTndVariant hours;
    CTndVariant record(TndVariantMap{});
    if (m_services.configuration->GetValue("playthroughBonusExpirationLabelDaysLimit", days))
      record.SetKey("days", days);
    if (m_services.configuration->GetValue("playthroughBonusExpirationLabelHoursLimit", hours))
      record.SetKey("hours", hours);
    ReadLimits(&record, "days", "hours");
  }
  return true;
}

void CPlaythroughBonusViewPage::ReadLimits(const CTndVariant* record, const char* daysKey, const char* hoursKey) {
  int64_t days = Int32Of(MemberPointer(record, daysKey));
  const int64_t hours = Int32Of(MemberPointer(record, hoursKey));
  if (hours > 0) m_hoursLimit = static_cast<int32_t>(std::min<int64_t>(hours, kMaxLimitDays * 24));
  days = std::min(days, kMaxLimitDays);
  if (days * 24 > m_hoursLimit) m_daysLimit = static_cast<int32_t>(days);
}

void CPlaythroughBonusViewPage::Setup(libvint::IStage* stage, int32_t orientation) {
  if (stage == nullptr) return;
  const auto existing = m_sets.find(stage);
  if (existing != m_sets.end()) {
    m_current = existing->second.get();
    return;
  }
  m_current = nullptr;
  if (m_configuration == nullptr) return;
  const CTndVariant* definition =
      MemberPointer(*m_configuration, (m_definitionPrefix + (orientation == 2 ? "Landscape" : "Portrait")).c_str());
  if (definition == nullptr || !TndRecord::IsMap(*definition) || definition->Count() == 0) return;
  auto* parent = dynamic_cast<CDisplayObject*>(stage->FindObjectByName(m_pageName));
  if (parent == nullptr) return;
  libvint::CDisplayObjectsCreator* creator = m_services.creator;
  if (creator == nullptr && libvint::CBoss::GetInstance() != nullptr)
    creator = libvint::CBoss::GetInstance()->GetDisplayObjectsCreator();
  std::shared_ptr<CDisplayObject> root = creator != nullptr ? creator->CreateFromDefinition(*definition) : nullptr;
  if (!root) return;
  if (m_rootName.empty()) m_rootName = root->GetName();
  root->SetVisible(false);
  parent->AddChild(root);
  auto set = std::make_unique<SDisplayObjectsSet>();
  set->root = root;
  BindSet(*set, stage);
  m_current = set.get();
  m_sets[stage] = std::move(set);
}

void CPlaythroughBonusViewPage::BindSet(SDisplayObjectsSet& set, libvint::IStage* stage) {
  const auto find = [&](const Text& name) {
    return dynamic_cast<CDisplayObject*>(stage->FindObjectByNameUnder(name, set.root.get()));
  };
  const auto named = [&](const char* suffix) { return find(m_rootName + suffix); };
  const auto text = [&](const char* suffix) { return dynamic_cast<CTextField*>(named(suffix)); };
  set.closeButton = named("ButtonClose");
  set.activeBonus = named("ContainerActiveBonus");
  set.noActiveBonus = named("ContainerNoActiveBonus");
  set.upcomingContainer = named("ContainerUpcomingBonuses");
  set.bonusName = text("TextBonusName");
  set.nextPayoutAmount = text("TextNextPayoutAmount");
  set.nextPayoutProgress = text("TextNextPayoutProgress");
  set.infoChallenges = named("TextInfoChallenges");
  set.infoLoyalty = named("TextInfoLoyalty");
  set.expires = text("TextExpires");
  set.cancelButton = dynamic_cast<libvint::CButton*>(named("ButtonCancelBonus"));
  set.infoChallenges2 = named("TextInfoChallenges2");
  set.infoLoyalty2 = named("TextInfoLoyalty2");
  const CTndVariant& tag = set.root->GetTag();
  const auto colour = [&](const char* key, uint32_t& out) {
    uint32_t value = 0;
    if (TndRecord::ReadNumber(MemberPointer(tag, key), value) == TndRecord::ENumberRead::FOUND) out = value;
  };
  colour("colorStepItemNormal", m_colorNormal);
  colour("colorStepItemCurrent", m_colorCurrent);
  colour("colorStepItemCompleted", m_colorCompleted);
  const CTndVariant* patterns = MemberPointer(tag, "progressItemChildrenPatterns");
  const auto child = [&](CDisplayObject* item, const char* key) -> CDisplayObject* {
    const Text& path = TndRecord::TextOf(MemberPointer(patterns, key));
    if (path.empty()) return nullptr;
    return dynamic_cast<CDisplayObject*>(libvint::TndGetChildByIndexPath(item, path).get());
  };
  for (int32_t j = 0;; ++j) {
    CDisplayObject* item = find(Text::Format("%sProgressItem%d", m_rootName.c_str(), j));
    if (item == nullptr) break;
    SProgressItem entry;
    entry.item = item;
    entry.text = dynamic_cast<CTextField*>(child(item, "textStepValue"));
    entry.quad = dynamic_cast<libvint::CQuad*>(child(item, "quadStepProgress"));
    entry.completed = child(item, "objCompletedIndicator");
    set.items.push_back(entry);
  }
  for (int32_t j = 0;; ++j) {
    auto* upcoming = dynamic_cast<CTextField*>(find(Text::Format("%sTextUpcomingBonus%d", m_rootName.c_str(), j)));
    if (upcoming == nullptr) break;
    set.upcoming.push_back(upcoming);
  }
}

std::shared_ptr<libvint::IDisplayObject> CPlaythroughBonusViewPage::GetRootObject() {
  return m_current != nullptr ? m_current->root : nullptr;
}

CDisplayObject* CPlaythroughBonusViewPage::GetObject(const char* suffix) const {
  if (m_current == nullptr || m_stage == nullptr) return nullptr;
  return dynamic_cast<CDisplayObject*>(m_stage->FindObjectByNameUnder(m_rootName + suffix, m_current->root.get()));
}

size_t CPlaythroughBonusViewPage::GetProgressItemCount() const {
  return m_current != nullptr ? m_current->items.size() : 0;
}

libvint::CQuad* CPlaythroughBonusViewPage::GetProgressQuad(size_t item) const {
  return m_current != nullptr && item < m_current->items.size() ? m_current->items[item].quad : nullptr;
}

// --- showing ------------------------------------------------------------------

bool CPlaythroughBonusViewPage::Show(bool show) {
  if (show == m_shown || m_stage == nullptr) return false;
  {
    const CTndStageLock lock(m_stage);
    if (show) {
      if (m_services.sendGetBonuses) m_services.sendGetBonuses();
      EvaluateJurisdictionRule();
      Setup(m_stage, m_services.orientation ? m_services.orientation() : 2);
      ReloadBonusData();
      ReloadTexts(false);
      UpdateBonusView();
      if (m_current != nullptr) m_current->root->SetVisible(true);
    } else {
      if (m_current != nullptr) m_current->root->SetVisible(false);
      m_activeBonus.Reset();
      m_upcoming.clear();
    }
    m_shown = show;
  }
  if (auto* stageObject = dynamic_cast<CDisplayObject*>(&m_stage->GetStageObject()))
    stageObject->PostMessage(
        show ? GM_TNDPOKER_PLAYTHROUGH_BONUS_PAGE_SHOWN : GM_TNDPOKER_PLAYTHROUGH_BONUS_PAGE_HIDDEN, CTndVariant());
  return true;
}

void CPlaythroughBonusViewPage::EvaluateJurisdictionRule() {
  if (!m_hasJurisdictionRule) return;
  m_cancelAllowed = true;
  if (m_jurisdictionRule.GetType() == CTndVariant::TYPE_STRING) {
    if (m_jurisdictionRule.GetStringRef() == "all") m_cancelAllowed = false;
    return;
  }
  if (!TndRecord::IsArray(m_jurisdictionRule)) return;
  const Text jurisdiction = m_services.session != nullptr ? m_services.session->GetJurisdiction() : Text();
  if (TndRecord::ArrayHoldsText(m_jurisdictionRule, jurisdiction)) m_cancelAllowed = false;
  if (jurisdiction.empty())
    for (const TndVariantPtr& element : TndRecord::Elements(m_jurisdictionRule))
      if (!element || element->GetType() != CTndVariant::TYPE_STRING) m_cancelAllowed = false;
}

void CPlaythroughBonusViewPage::SetOrientation(int32_t /*orientation*/, int32_t /*extra*/) {
  if (!m_shown || m_current == nullptr) return;
  const CTndStageLock lock(m_stage);
  m_current->root->SetVisible(false);
}

void CPlaythroughBonusViewPage::Resize(int32_t orientation, libvint::IStage* stage) {
  if (stage == nullptr) return;
  m_stage = stage;
  m_handle->stage.Reset(stage);
  if (!m_shown) return;
  const CTndStageLock lock(stage);
  Setup(stage, orientation);
  UpdateBonusView();
  if (m_current != nullptr) m_current->root->SetVisible(true);
}

// --- data and view --------------------------------------------------------------

void CPlaythroughBonusViewPage::ReloadBonusData() {
  m_activeBonus.Reset();
  m_upcoming.clear();
  if (m_services.bonuses == nullptr) return;
  m_services.bonuses->GetActiveBonus(m_activeBonus);
  m_services.bonuses->GetPendingBonuses(m_upcoming);
}

void CPlaythroughBonusViewPage::ReloadTexts(bool force) {
  libvint::CLangLocalizer* localizer = m_services.localizer;
  if (localizer == nullptr) return;
  const Text language = localizer->GetLanguage();
  // The first time too: an engine without a language yet names it empty.
  if (m_textsLoaded && language == m_language && !force) return;
  m_textsLoaded = true;
  m_language = language;
  m_textExpiresOn = localizer->GetText("myProfile.frontPage.bonusExpiresOnLabel", false);
  m_textExpiresIn = localizer->GetText("myProfile.frontPage.bonusExpiresInLabel", false);
  m_textLessDays = localizer->GetText("myProfile.frontPage.bonusExpiresInLessDaysValue", false);
  m_textLessHours = localizer->GetText("myProfile.frontPage.bonusExpiresInLessHoursValue", false);
  for (int32_t month = 1; month <= 12; ++month)
    m_monthAbbrev[static_cast<size_t>(month - 1)] =
        localizer->GetText(Text::Format("common.text.monthAbbrev.month%d", month), false);
}

int32_t CPlaythroughBonusViewPage::FirstShownStep(int32_t steps, int32_t items, int32_t completed) {
  return CDashboardWidgetControlPlaythroughBonus::FirstShownStep(steps, items, completed);
}

void CPlaythroughBonusViewPage::UpdateBonusView() {
  if (m_current == nullptr) return;
  SDisplayObjectsSet& set = *m_current;
  const bool active = m_activeBonus.bonusId != 0;
  if (active) UpdateActiveBonus(set);
  SetVisible(set.activeBonus, active);
  SetVisible(set.noActiveBonus, !active);
  UpdateCancelButton(set);
  UpdateLoyaltyTexts(set);
}

void CPlaythroughBonusViewPage::UpdateActiveBonus(SDisplayObjectsSet& set) {
  const size_t current = m_activeBonus.currentStep;
  int64_t sum = 0;
  for (size_t s = 0; s < current && s < m_activeBonus.steps.size(); ++s)
    if (const CTndVariant* step = StepAt(m_activeBonus, s)) sum = SaturatingSum(sum, StepValue(*step, 0));
  const CTndVariant* step = StepAt(m_activeBonus, current);
  const int64_t need = step != nullptr ? StepValue(*step, 0) : 0;
  const int64_t done = SaturatingSum(m_activeBonus.progress, sum == INT64_MIN ? INT64_MAX : -sum);
  // A step that needs nothing is full once reached.
  const float share = need != 0 ? static_cast<float>(done) / static_cast<float>(need) : (done >= 0 ? 1.0f : 0.0f);
  SetText(set.bonusName, m_activeBonus.name);
  const bool hasStep = step != nullptr && std::isfinite(share);
  if (hasStep) {
    SetText(set.nextPayoutAmount, Text::FormatIndexedArgs(Localized("myProfile.frontPage.bonusNextPayout2").c_str(),
                                                          Amount(StepValue(*step, 1)).c_str()));
    SetText(set.nextPayoutProgress, Text::Format("%.2f%%", static_cast<double>(share) * 100.0));
  }
  SetVisible(set.nextPayoutAmount, hasStep);
  SetVisible(set.nextPayoutProgress, hasStep);
  if (!m_upcoming.empty()) {
    for (size_t j = 0; j < set.upcoming.size(); ++j) {
      if (j < m_upcoming.size()) SetText(set.upcoming[j], m_upcoming[j].name);
      SetVisible(set.upcoming[j], j < m_upcoming.size());
    }
  }
  SetVisible(set.upcomingContainer, !m_upcoming.empty());
  UpdateProgressItems(set, hasStep ? static_cast<double>(share) : 0.0);
  SetText(set.expires, ExpiryText());
}

void CPlaythroughBonusViewPage::UpdateProgressItems(SDisplayObjectsSet& set, double share) {
  const int32_t steps = static_cast<int32_t>(std::min<size_t>(m_activeBonus.steps.size(), INT32_MAX));
  const int32_t items = static_cast<int32_t>(set.items.size());
  const int32_t current = static_cast<int32_t>(std::min<uint32_t>(m_activeBonus.currentStep, INT32_MAX));
  const int32_t first = FirstShownStep(steps, items, current);
  for (int32_t j = 0; j < items; ++j) {
    SProgressItem& item = set.items[static_cast<size_t>(j)];
    const int32_t s = first + j;
    if (s >= steps) {
      SetVisible(item.item, false);
      continue;
    }
    const CTndVariant* step = StepAt(m_activeBonus, static_cast<size_t>(s));
    SetText(item.text, Amount(step != nullptr ? StepValue(*step, 1) : 0));
    const bool completed = s < current;
    if (item.text != nullptr)
      item.text->SetColor(completed ? m_colorCompleted : s == current ? m_colorCurrent : m_colorNormal);
    SetVisible(item.completed, completed);
    if (s <= current) SetRelativeWidth(item.quad, completed ? 1.0f : static_cast<float>(std::clamp(share, 0.0, 1.0)));
    SetVisible(item.quad, s <= current);
    SetVisible(item.item, true);
  }
}

TTndString<char> CPlaythroughBonusViewPage::ExpiryText() const {
  const int64_t now = m_services.serverNow ? m_services.serverNow() : 0;
  const int64_t expiry = static_cast<int64_t>(std::min<uint64_t>(m_activeBonus.expires, kLastCalendarSecond));
  Text label = m_textExpiresIn;
  Text value;
  if (now < expiry) {
    const int64_t rest = expiry - now;
    const auto up = [rest](int64_t unit) {
      return Text::Format("%lld", static_cast<long long>((rest + unit - 1) / unit));
    };
    if (rest < int64_t{m_hoursLimit} * 3600) {
      value = Text::FormatIndexedArgs(m_textLessHours.c_str(), up(3600).c_str());
    } else if (rest < int64_t{m_daysLimit} * 86400) {
      value = Text::FormatIndexedArgs(m_textLessDays.c_str(), up(86400).c_str());
    }
  }
  if (value.empty()) {
    const time_t when = static_cast<time_t>(std::max<int64_t>(0, expiry));
    tm fields{};
    if (gmtime_r(&when, &fields) != nullptr && fields.tm_mon >= 0 && fields.tm_mon < 12)
      value = Text::Format("%s %d", m_monthAbbrev[static_cast<size_t>(fields.tm_mon)].c_str(), fields.tm_mday);
    label = m_textExpiresOn;
  }
  return Text::Format("%s %s", label.c_str(), value.c_str());
}

void CPlaythroughBonusViewPage::UpdateCancelButton(SDisplayObjectsSet& set) {
  if (set.cancelButton == nullptr) return;
  const bool visible = m_activeBonus.bonusId != 0 && m_cancelAllowed;
  set.cancelButton->SetVisible(visible);
  if (visible) set.cancelButton->SetEnabled(m_pendingCancelId != m_activeBonus.bonusId);
}

void CPlaythroughBonusViewPage::UpdateLoyaltyTexts(SDisplayObjectsSet& set) {
  const int32_t programme = m_services.session != nullptr ? m_services.session->GetLoyaltyProgramme() : 0;
  // The session answers 2 for "newloyalty" and 1 for "challenges".
  SetVisible(set.infoChallenges, programme == 1);
  SetVisible(set.infoChallenges2, programme == 1);
  SetVisible(set.infoLoyalty, programme == 2);
  SetVisible(set.infoLoyalty2, programme == 2);
}

Text CPlaythroughBonusViewPage::Amount(int64_t cents) const {
  if (m_services.formatter != nullptr) return m_services.formatter->FormatEuro(cents, 1);
  return Text::Format("%lld", static_cast<long long>(cents));
}

Text CPlaythroughBonusViewPage::Localized(const char* langId) const {
  return m_services.localizer != nullptr ? m_services.localizer->GetText(langId, false) : Text();
}

// --- messages -------------------------------------------------------------------

int32_t CPlaythroughBonusViewPage::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (id == tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED) {
    m_activeBonus.Reset();
    m_upcoming.clear();
    return -1;
  }
  const bool mine = TndRecord::UInt64Member(data, "page") == m_handle->token;
  if (sender == nullptr && id == GM_TNDPOKER_PLAYTHROUGH_BONUS_CONFIRM_ANSWERED && mine) {
    OnCancelConfirmResult(TndRecord::Int32Member(data, "button", -1));
    return 0;
  }
  if (sender == nullptr && id == GM_TNDPOKER_PLAYTHROUGH_BONUS_CANCEL_ANSWERED && mine) {
    OnCancelAnswered(data);
    return 0;
  }
  if (!m_shown || m_stage == nullptr || m_current == nullptr) return -1;
  if (sender == nullptr &&
      (id == tndpokerlib::VRM_TNDPOKERLIB_DB_PLAYTHROUGH_BONUS_UPDATED || id == libvint::VRM_LIBVINT_LANGUAGE_LOADED)) {
    const CTndStageLock lock(m_stage);
    if (id == tndpokerlib::VRM_TNDPOKERLIB_DB_PLAYTHROUGH_BONUS_UPDATED) {
      ReloadBonusData();
    } else {
      ReloadTexts(true);
    }
    UpdateBonusView();
    return -1;
  }
  if (id != platform::kMsgLeftButtonUp || sender == nullptr) return -1;
  if (sender == m_current->closeButton) {
    PostToWindow(GM_TNDPOKER_PLAYTHROUGH_BONUS_ACTION, CTndVariant());
    return 0;
  }
  if (sender == m_current->cancelButton) {
    ConfirmCancel();
    return 0;
  }
  return -1;
}

void CPlaythroughBonusViewPage::PostToWindow(uint32_t id, const CTndVariant& data) const {
  if (m_stage == nullptr) return;
  if (auto* stageObject = dynamic_cast<CDisplayObject*>(&m_stage->GetStageObject())) stageObject->PostMessage(id, data);
}

// --- cancelling -----------------------------------------------------------------

void CPlaythroughBonusViewPage::ConfirmCancel() {
  libvint::CButton* button = m_current->cancelButton;
  if (button == nullptr || !button->IsEnabled()) return;
  CTndVariant box(TndVariantMap{});
  box.SetKey("text", Localized("myProfile.playBonus.confirmDialogue.cancelBonus"));
  box.SetKey("buttons", TndRecord::UInt32Value(2));
  CTndVariant result;
  result.SetOpaque(reinterpret_cast<std::uintptr_t>(&OnConfirmBoxAnswered));
  box.SetKey("resultFunc", result);
  box.SetKey("userParam", TndRecord::UInt64Value(m_handle->token));
  PostToWindow(tndpokerlib::VRM_TNDPOKERLIB_SHOW_MESSAGE_BOX, box);
  const CTndStageLock lock(m_stage);
  button->SetEnabled(false);
}

void CPlaythroughBonusViewPage::OnConfirmBoxAnswered(int32_t button, const CTndVariant& userValue) {
  const std::shared_ptr<void> found = AnswerHandles().Find(userValue.ToUInt64());
  if (!found) return;
  CTndVariant answer(TndVariantMap{});
  answer.SetKey("button", CTndVariant(button));
  static_cast<SAnswerHandle*>(found.get())->Post(GM_TNDPOKER_PLAYTHROUGH_BONUS_CONFIRM_ANSWERED, answer);
}

void CPlaythroughBonusViewPage::OnCancelConfirmResult(int32_t result) {
  if (result != 0) {
    EnableCancelButton(true);
    m_pendingCancelId = 0;
    return;
  }
  SendCancel();
}

void CPlaythroughBonusViewPage::SendCancel() {
  CTndVariant link;
  Text url;
  if (m_services.configuration != nullptr && m_services.configuration->GetLink("pokercapi", link))
    url = CancelUrl(TndRecord::Text(link));
  std::shared_ptr<tndpokerlib::CTndHttpListener2> client =
      !url.empty() && m_services.http != nullptr ? m_services.http->GetListener() : nullptr;
  if (!client) {
    ShowCancelErrorMessage();
    EnableCancelButton(true);
    m_pendingCancelId = 0;
    return;
  }
  const std::weak_ptr<SAnswerHandle> handle = m_handle;
  client->SetCompletionCallback([handle](tndpokerlib::CTndHttpListener2* from, int32_t status) {
    const std::shared_ptr<SAnswerHandle> held = handle.lock();
    if (!held) return;
    CTndVariant answer(TndVariantMap{});
    answer.SetKey("httpStatus", CTndVariant(status));
    answer.SetKey("curlCode", CTndVariant(0));
    answer.SetKey("body", CTndVariant(from->GetResponseBody()));
    held->Post(GM_TNDPOKER_PLAYTHROUGH_BONUS_CANCEL_ANSWERED, answer);
  });
  client->SetErrorCallback([handle](tndpokerlib::CTndHttpListener2*, int32_t code, int32_t status) {
    const std::shared_ptr<SAnswerHandle> held = handle.lock();
    if (!held) return;
    CTndVariant answer(TndVariantMap{});
    answer.SetKey("httpStatus", CTndVariant(status));
    answer.SetKey("curlCode", CTndVariant(code));
    held->Post(GM_TNDPOKER_PLAYTHROUGH_BONUS_CANCEL_ANSWERED, answer);
  });
  CTndObject body;
  const Text player = m_services.session != nullptr ? m_services.session->GetPlayerId() : Text();
  const Text token = m_services.session != nullptr ? m_services.session->GetSessionToken() : Text();
  body.Set("bonusid", TndRecord::UInt32Value(m_activeBonus.bonusId));
  if (!player.empty() && !token.empty()) {
    body.SetString("playerid", player);
    body.SetString("tandutoken", token);
  }
  // Set before the request runs, so a fast answer finds it.
  m_pendingCancelId = m_activeBonus.bonusId;
  m_client = client;
  if (!client->Post(url, TndObjectToJson(body), tndpokerlib::TndContentTypeJsonHeaders)) FailCancel();
}

void CPlaythroughBonusViewPage::OnCancelAnswered(const CTndVariant& answer) {
  m_client.reset();
  const int32_t code = TndRecord::Int32Member(answer, "curlCode");
  const int32_t status = TndRecord::Int32Member(answer, "httpStatus");
  if (code != 0) {
    if (m_services.log) m_services.log(Text::Format("[CPlaythroughBonusViewPage] HTTP Error %d/%d", code, status));
    FailCancel();
    return;
  }
  if (status != 200) {
    FailCancel();
    return;
  }
  const CTndObject reply(TndRecord::Text(TndRecord::Member(answer, "body")).c_str());
  CTndVariant value;
  if (reply.Get("status", value) && value.GetType() == CTndVariant::TYPE_STRING && value.GetStringRef() == "ok") {
    // The bonus leaves the list: ask for it once rather than wait for a push.
    if (m_services.sendGetBonuses) m_services.sendGetBonuses();
    return;
  }
  if (reply.Get("errorcode", value) && m_services.log)
    m_services.log(Text::Format("[CPlaythroughBonusViewPage] Cancel bonus error %s",
                                LoggableErrorCode(TndRecord::Text(value)).c_str()));
  FailCancel();
}

void CPlaythroughBonusViewPage::FailCancel() {
  m_client.reset();
  EnableCancelButton(true);
  m_pendingCancelId = 0;
  ShowCancelErrorMessage();
}

void CPlaythroughBonusViewPage::EnableCancelButton(bool enabled) {
  if (m_current == nullptr || m_current->cancelButton == nullptr) return;
  const CTndStageLock lock(m_stage);
  m_current->cancelButton->SetEnabled(enabled);
}

void CPlaythroughBonusViewPage::ShowCancelErrorMessage() {
  const Text text = m_services.localizer != nullptr ? Localized("message.cancelBonus.error") : Text("Technical Error");
  CTndVariant box(TndVariantMap{});
  box.SetKey("text", text);
  box.SetKey("buttons", TndRecord::UInt32Value(1));
  PostToWindow(tndpokerlib::VRM_TNDPOKERLIB_SHOW_MESSAGE_BOX, box);
}

TTndString<char> CPlaythroughBonusViewPage::CancelUrl(const TTndString<char>& link) {
  if (link.empty()) return {};
  std::string base(link.c_str());
  while (!base.empty() && base.back() == '/') base.pop_back();
  const Text url = Text((base + "/" + kCancelPath).c_str());
  return tndpokerlib::TndIsAllowedHttpUrl(url) ? url : Text();
}

TTndString<char> CPlaythroughBonusViewPage::LoggableErrorCode(const TTndString<char>& code) {
  std::string kept;
  for (const char c : std::string(code.c_str())) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) continue;
    if (kept.size() == kMaxLoggedErrorCode) break;
    kept.push_back(c);
  }
  return Text(kept.c_str());
}
