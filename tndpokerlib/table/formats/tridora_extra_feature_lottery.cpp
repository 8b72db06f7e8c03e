#include "tndpokerlib/controls/display_object_helpers.h"
#include "libvint/core/engine_log.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/formats/tridora_extra_feature_lottery.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <tuple>
#include <utility>

#include "foundation/numeric_cast.h"
#include "foundation/record_members.h"
#include "libvint/animation/ianimation.h"
#include "libvint/animation/itween_animation.h"
#include "libvint/core/boss.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/query_kind.h"
#include "tndpokerlib/controls/check_box2.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_balance_table.h"
#include "tndpokerlib/data/ipoker_db_sng_queues_table.h"
#include "tndpokerlib/data/poker_sng_queue_record.h"
#include "tndpokerlib/lobby/helpers/lobby_data_accessors.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/net/format_duration.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/server_time.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/iapp_global_theme_service.h"
#include "tndpokerlib/services/poker_currency_formatter.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/table/formats/jackpot_sng_prize.h"
#include "tndpokerlib/table/formats/view_random_seed.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/tablecore/poker_table.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kClick = 514;
constexpr uint32_t kTimerTick = 275;
constexpr uint32_t kAnimationComplete = 4096;
constexpr int32_t kCountdownMs = 250;
constexpr int32_t kGrowMs = 500;
constexpr int32_t kDefaultIntroMs = 6000;
// The blink sequence never grows beyond this, whatever the server's intro
// time and the definition's durations ask for.
constexpr size_t kMostBlinkSteps = 256;

using TndRecord::MemberPointer;

bool IsList(const CTndVariant* value) { return value != nullptr && value->GetType() == CTndVariant::TYPE_VECTOR; }

// Numbers truncated, bools 0 or 1, text by its leading decimal digits;
// anything else (or nothing) gives the fallback. Never throws.
int64_t Whole(const CTndVariant* value, int64_t fallback = 0) {
  if (value == nullptr) return fallback;
  if (value->GetType() == CTndVariant::TYPE_BOOL) return value->ToBool() ? 1 : 0;
  if (value->GetType() == CTndVariant::TYPE_FLOAT || value->GetType() == CTndVariant::TYPE_DOUBLE) {
    return TndClampToInteger<int64_t>(value->ToDouble());
  }
  if (value->IsNumber()) return value->ToInt64();
  if (value->GetType() != CTndVariant::TYPE_STRING) return fallback;
  const TTndString<char>& text = value->GetStringRef();
  const char* first = text.c_str();
  const char* last = first + text.size();
  int64_t number = 0;
  const auto [end, error] = std::from_chars(first, last, number);
  if (end == first) return 0;
  if (error == std::errc::result_out_of_range) return *first == '-' ? INT64_MIN : INT64_MAX;
  return number;
}

int32_t Whole32(const CTndVariant* value, int32_t fallback = 0) {
  return static_cast<int32_t>(std::clamp<int64_t>(Whole(value, fallback), INT32_MIN, INT32_MAX));
}

bool IsTrue(const CTndVariant* value) { return value != nullptr && Whole(value) != 0; }

libvint::IAnimation* Anim(const std::weak_ptr<libvint::CDisplayObject>& object) {
  auto held = object.lock();
  return held ? static_cast<libvint::IAnimation*>(held->QueryKind(libvint::kQueryKindAnimation)) : nullptr;
}

libvint::ITweenAnimation* Tween(const std::weak_ptr<libvint::CDisplayObject>& object) {
  auto held = object.lock();
  return held ? static_cast<libvint::ITweenAnimation*>(held->QueryKind(libvint::kQueryKindTweenAnimation)) : nullptr;
}

void SetEnabled(const std::weak_ptr<libvint::CDisplayObject>& object, bool enabled) {
  if (auto held = object.lock()) held->SetEnabled(enabled);
}

void SetSelected(const std::weak_ptr<libvint::CDisplayObject>& object, bool selected) {
  if (auto held = object.lock()) held->SetSelected(selected);
}

void SetTimer(const std::weak_ptr<libvint::CDisplayObject>& object, int32_t intervalMs) {
  if (auto held = object.lock()) held->SetTimer(intervalMs, intervalMs > 0);
}

bool Is(libvint::IDisplayObject* sender, const std::weak_ptr<libvint::CDisplayObject>& object) {
  auto held = object.lock();
  return held && sender == static_cast<libvint::IDisplayObject*>(held.get());
}

void Play(const std::weak_ptr<libvint::CDisplayObject>& object, bool playing) {
  if (libvint::IAnimation* animation = Anim(object)) animation->SetPlaying(playing);
}

void PlayFrom(const std::weak_ptr<libvint::CDisplayObject>& object, int32_t position) {
  if (libvint::IAnimation* animation = Anim(object)) {
    animation->SetPlaying(false);
    animation->SetCurrentFrame(position);
    animation->SetPlaying(true);
  }
}

TTndString<char> Localized(const char* id) {
  libvint::CLangLocalizer* texts = libvint::CBoss::GetInstance()->GetLocalizer(nullptr);
  return texts ? texts->GetText(id, false) : TTndString<char>();
}

// One scale or offset key frame list of an item's growing or shrinking.
CTndVariant ScaleKeys(float from, float to) {
  CTndVariant keys;
  keys.SetType(CTndVariant::TYPE_VECTOR);
  CTndVariant first;
  first.SetKey("time", 0);
  first.SetKey("scale", from);
  CTndVariant last;
  last.SetKey("time", kGrowMs);
  last.SetKey("scale", to);
  keys.PushBack(first);
  keys.PushBack(last);
  return keys;
}

// The last key frame's "time" of a blink step list, at least 1 ms (a step
// that takes no time would make the sequence's length unbounded).
float StepDuration(const CTndVariant& list) {
  if (list.Count() == 0) return 0.0f;
  const CTndVariant* time = MemberPointer(list.GetVector().back().get(), "time");
  if (time == nullptr || !time->IsNumber()) return 0.0f;
  const float duration = time->ToFloat();
  return std::isfinite(duration) ? std::max(duration, 1.0f) : 0.0f;
}

}  // namespace

CTridoraExtraFeatureLottery::CTridoraExtraFeatureLottery(ITndPokerTable& table)
    : m_table(table), m_random(TndNextViewRandomSeed()) {}

CTridoraExtraFeatureLottery::~CTridoraExtraFeatureLottery() {
  // The display objects stay with their stage, which may be going away on
  // another thread: only the hand listener is dropped.
  if (m_handListener) {
    if (CTndPokerDataTableState* state = m_table.GetDataState()) state->RemoveEventListener(m_handListener);
  }
}

void CTridoraExtraFeatureLottery::ReadPair(const CTndVariant* value, TPair& pair) {
  if (value == nullptr) return;
  if (IsList(value)) {
    if (value->Count() == 0) return;
    const TndVariantVector& values = value->GetVector();
    pair[0] = TndViewReadFloat(values[0].get(), pair[0]);
    pair[1] = TndViewReadFloat(values.size() > 1 ? values[1].get() : values[0].get(), pair[1]);
    return;
  }
  pair[0] = pair[1] = TndViewReadFloat(value, pair[0]);
}

int32_t CTridoraExtraFeatureLottery::OrientationIndex() const { return TndViewDeviceOrientation() == 1 ? 0 : 1; }

bool CTridoraExtraFeatureLottery::Create(const std::shared_ptr<libvint::IDisplayObject>& root,
                                         const CTndVariant& definitions) {
  const std::shared_ptr<libvint::CDisplayObject> object = TndViewObject(root);
  if (m_created || !object || object->GetStage() == nullptr || object->GetName().empty()) return false;
  m_name = object->GetName();
  {
    const CTndStageLock lock(object->GetStage());
    object->SetVisible(false);
  }
  m_shown = false;
  const CTndVariant* configurationId = MemberPointer(&object->GetTag(), "configurationDefId");
  const CTndVariant* configuration =
      configurationId ? MemberPointer(&definitions, configurationId->ToString().c_str()) : nullptr;
  const CTndVariant* lotteryId = MemberPointer(configuration, "tridoraLotteryConfigurationDefId");
  const CTndVariant* lottery = lotteryId ? MemberPointer(&definitions, lotteryId->ToString().c_str()) : nullptr;
  if (lottery == nullptr) {
    libvint::TndEngineLog("[CTridoraExtraFeatureLottery::Create] no configuration");
    return false;
  }
  m_configuration = *configuration;
  m_lotteryConfiguration = *lottery;
  for (const auto& [key, list, duration] :
       {std::tuple{"animationBlinkColorTweens", &m_blinkTweens, &m_blinkDuration},
        std::tuple{"animationBlinkFinalColorTweens", &m_finalBlinkTweens, &m_finalBlinkDuration}}) {
    const CTndVariant* tweens = MemberPointer(&m_configuration, key);
    if (!IsList(tweens)) continue;
    *list = *tweens;
    *duration = StepDuration(*list);
  }
  ReadPair(MemberPointer(&m_configuration, "scaleItemNormal"), m_scaleNormal);
  ReadPair(MemberPointer(&m_configuration, "scaleItemCurrent"), m_scaleCurrent);
  ReadPair(MemberPointer(&m_configuration, "offsetFirstItem"), m_firstItemOffset);
  ReadPair(MemberPointer(&m_configuration, "distanceBetweenItems"), m_itemDistance);
  auto* balance = FindTable<ITndPokerDBBalanceTable>(TndGetPokerDataStore(), kBalanceTableGuid);
  if (balance != nullptr) m_currencyRate = balance->GetCurrencyRateDouble();
  m_stage = object->GetStage();
  m_instanceId = m_table.GetInstanceId();
  m_created = true;
  m_phase = 0;
  m_handListener = libvint::CEventListener::Create(CTndPokerDataTableState::kHandChangedEvent,
                                                   [this](libvint::IEvent* event) { OnTableHandChanged(event); });
  if (CTndPokerDataTableState* state = m_table.GetDataState()) state->AddEventListener(m_handListener);
  return true;
}

std::shared_ptr<libvint::IDisplayObject> CTridoraExtraFeatureLottery::GetRootObject() {
  return m_layout ? m_layout->root.lock() : nullptr;
}

void CTridoraExtraFeatureLottery::BindLayout(libvint::IStage* stage, int32_t orientation) {
  if (stage == nullptr) return;
  SLayout& layout = m_layouts[stage];
  m_layout = &layout;
  if (!layout.root.expired()) return;
  layout.root = TndViewFindOnStageShared(stage, m_name);
  auto root = layout.root.lock();
  if (!root) return;
  const auto under = [stage](const std::weak_ptr<libvint::CDisplayObject>& parent, const TTndString<char>& name) {
    auto held = parent.lock();
    return held ? TndViewObject(stage->FindObjectByNameUnderShared(name, held.get()))
                : std::shared_ptr<libvint::CDisplayObject>();
  };
  const auto child = [&](const char* suffix) { return under(layout.root, m_name + suffix); };
  layout.logo = child("AnimationLogo");
  layout.description = child("TextDescription");
  layout.playersAgreed = child("TextPlayersAgreed");
  layout.prizePool = child("TextCurrentPrizePool");
  layout.paymentChoice = child("PaymentMethodSubLayout");
  layout.cashButton = child("PaymentMethodCashButton");
  layout.ticketButton = child("PaymentMethodTicketButton");
  layout.mainActions = child("ContainerActionUIMain");
  layout.cancelButton = under(layout.mainActions, m_name + "ButtonCancel");
  // The action container of the player's jurisdiction, when one is named.
  m_showNativeCurrency = false;
  TTndString<char> actionsName = m_name + "ContainerActionUI0";
  ITndPokerTokenData* session = TndGetSessionDataTable();
  const TTndString<char> jurisdiction = session ? session->GetJurisdiction() : TTndString<char>();
  const CTndVariant* entry =
      jurisdiction.empty()
          ? nullptr
          : MemberPointer(MemberPointer(&m_configuration, "actionUIByJurisdiction"), jurisdiction.c_str());
  if (entry != nullptr) {
    const CTndVariant* containerId = MemberPointer(entry, "containerId");
    if (containerId != nullptr && !containerId->ToString().empty()) actionsName = containerId->ToString();
    m_showNativeCurrency = IsTrue(MemberPointer(entry, "showNativeCurrency"));
  }
  layout.actions = under(layout.root, actionsName);
  layout.buyButton = under(layout.actions, m_name + "ButtonBuyIn");
  layout.buyInValue = under(layout.actions, m_name + "TextBuyInValue");
  layout.confirmation = child("ContainerConfirmationUI");
  layout.confirmedBuyInValue = under(layout.confirmation, m_name + "TextConfirmedBuyInValue");
  layout.timeLeftContainer = child("ContainerTimeLeft");
  layout.timeLeft = child("TextTimeLeft");
  // The parts of an item by child path: one pattern, or one per orientation.
  const CTndVariant* patterns = MemberPointer(&m_configuration, "animationTridogonChildrenPatterns");
  const CTndVariant* pattern = nullptr;
  if (IsList(patterns) && patterns->Count() == 1) pattern = patterns->GetVector()[0].get();
  if (IsList(patterns) && patterns->Count() == 2) pattern = patterns->GetVector()[orientation == 1 ? 0 : 1].get();
  for (int32_t i = 0;; ++i) {
    SItem item;
    item.animation =
        TndViewFindOnStageShared(stage, TTndString<char>::Format("%sTridogonAnimation%d", m_name.c_str(), i));
    auto animation = item.animation.lock();
    if (!animation) break;
    const auto part = [&](const char* key) -> std::weak_ptr<libvint::CDisplayObject> {
      const CTndVariant* path = MemberPointer(pattern, key);
      if (path == nullptr || path->GetType() != CTndVariant::TYPE_STRING) return {};
      return TndViewObject(libvint::TndGetChildByIndexPath(animation.get(), path->GetStringRef()));
    };
    item.colorAnimation = part("animationColor");
    item.color = part("objColor");
    item.highlightAnimation = part("animationHighlight");
    item.highlight = part("objHighlight");
    item.prize = part("textPrizepool");
    layout.items.push_back(item);
  }
}

bool CTridoraExtraFeatureLottery::Prepare(const CTndVariant& details) {
  const CTndVariant* screenTime = MemberPointer(&details, "extraScreenTime");
  const bool readable =
      screenTime != nullptr && (screenTime->IsNumber() || screenTime->GetType() == CTndVariant::TYPE_BOOL ||
                                screenTime->GetType() == CTndVariant::TYPE_STRING);
  m_declined = false;
  if (!readable || Whole(screenTime) < 3) {
    // Too little time to choose: the extra is declined at once.
    m_declined = SendExtraChoice(false, 0);
    return false;
  }
  m_buyIn = 0;
  m_tags = CTndVariant();
  m_tags.SetType(CTndVariant::TYPE_VECTOR);
  auto* queues = FindTable<ITndPokerDBSNGQueuesTable>(TndGetPokerDataStore(), kSngQueuesTableGuid);
  const std::shared_ptr<const ITndPokerTable::CPokerTableParameters> parameters = m_table.GetParameters();
  const TndSngQueueRecordPtr queue =
      queues && parameters ? queues->GetQueue(static_cast<uint32_t>(parameters->sngId)) : nullptr;
  if (queue) {
    m_buyIn = static_cast<int64_t>(std::min<uint64_t>(queue->GetBuyIn(), INT64_MAX));
    for (const TndVariantPtr& tag : queue->GetTournamentTags()) {
      if (tag) m_tags.PushBack(*tag);
    }
    if (const CTndVariant* colours = MemberPointer(&m_lotteryConfiguration, "lottery_items_colors")) {
      // The active theme's "tridoraData" wins over the definition's table.
      CTndVariant* themed = nullptr;
      ITndAppGlobalThemeService* theme = nullptr;
      if (!TndQueryPokerService(kAppGlobalThemeServiceGuid, &theme) ||
          !theme->GetThemeProperty("tridoraData", &themed)) {
        themed = nullptr;
      }
      const CTndVariant* themedColours = MemberPointer(themed, "lottery_items_colors");
      TndGetJackpotSngColorList(themedColours ? themedColours : colours, queue.get(), m_itemColors);
    }
  }
  m_phase = 1;
  return true;
}

bool CTridoraExtraFeatureLottery::PrepareOffer(const CTndVariant& details) {
  if (!m_created || m_shown || m_stage == nullptr || m_phase != 0) return false;
  m_declined = false;
  if (!IsTrue(MemberPointer(&details, "extraAvailable"))) return false;
  return Prepare(details);
}

bool CTridoraExtraFeatureLottery::ShowOffer(const CTndVariant& details) {
  if (!m_created || m_shown || m_stage == nullptr || (m_phase != 0 && m_phase != 1)) return false;
  if (const CTndVariant* available = MemberPointer(&details, "extraAvailable")) m_extraAvailable = IsTrue(available);
  if (!m_extraAvailable || m_declined) return false;
  // Never prepared (the table made the view late): prepare now, so that the
  // offer has its price and colours and a short screen time still declines.
  // Refused after that, the table declines: nothing stays prepared.
  const bool preparedHere = m_phase == 0;
  if (preparedHere && !Prepare(details)) return false;
  if (Open(details)) return true;
  if (preparedHere) m_phase = 0;
  return false;
}

bool CTridoraExtraFeatureLottery::Open(const CTndVariant& details) {
  m_extraTimes = 0;
  const CTndVariant* screenTime = MemberPointer(&details, "extraScreenTime");
  const CTndVariant* maxTimes = MemberPointer(&details, "maximumExtraTimes");
  const CTndVariant* maxMultiplier = MemberPointer(&details, "maximumExtraMultiplier");
  if (screenTime) m_screenTime = Whole32(screenTime);
  if (maxTimes) m_maxExtraTimes = Whole32(maxTimes);
  if (maxMultiplier) m_maxExtraMultiplier = Whole32(maxMultiplier);
  std::vector<int32_t> order;
  int64_t value = 0;
  if (!screenTime || !maxTimes || !maxMultiplier || !ReadDrawnPrize(details, order, value)) return false;
  m_itemModes = {order.back()};
  m_prizePool = value;
  m_itemValues = {m_prizePool};
  m_instanceId = m_table.GetInstanceId();
  m_blinkKeyFrames = CTndVariant();
  m_blinkModes.clear();
  BindLayout(m_stage, TndViewDeviceOrientation());
  {
    const CTndStageLock lock(m_stage);
    SetPhase(2);
    if (m_layout != nullptr) {
      Play(m_layout->logo, true);
      TndSetShown(m_layout->root, true);
    }
    m_shown = true;
  }
  Post(VRM_TNDPOKERLIB_TRIDORA_EXTRA_LOTTERY_STEP, CTndVariant());
  return true;
}

bool CTridoraExtraFeatureLottery::SetPhase(int32_t phase) {
  bool entered = false;
  switch (phase) {
    case 2:
    case 5:
      entered = EnterChoicePhase();
      break;
    case 3:
      entered = EnterConfirmedPhase();
      break;
    case 4:
      entered = EnterDrawPhase(true);
      break;
    default:
      return false;
  }
  if (!entered) return false;
  m_previousPhase = m_phase;
  m_phase = phase;
  return true;
}

std::vector<__STournamentTicketDBTableRecord__> CTridoraExtraFeatureLottery::UsableTickets() {
  auto* tickets = FindTable<ITndPokerDBTournamentTicketsTable>(TndGetPokerDataStore(), kTournamentTicketsTableGuid);
  auto* queues = FindTable<ITndPokerDBSNGQueuesTable>(TndGetPokerDataStore(), kSngQueuesTableGuid);
  if (tickets == nullptr || queues == nullptr) return {};
  return tickets->GetTickets(0, m_buyIn, m_tags, true, true);
}

void CTridoraExtraFeatureLottery::StartCountdown() {
  TndSetShown(m_layout->timeLeftContainer, true);
  SetTimer(m_layout->timeLeftContainer, kCountdownMs);
  UpdateTimeLeft();
}

void CTridoraExtraFeatureLottery::StopCountdown() {
  TndSetShown(m_layout->timeLeftContainer, false);
  SetTimer(m_layout->timeLeftContainer, 0);
}

bool CTridoraExtraFeatureLottery::EnterChoicePhase() {
  if (m_phase != 1 && m_phase != 4 && !m_paused) return false;
  if (m_layout == nullptr) return true;
  {
    const CTndStageLock lock(m_stage);
    UpdateDescription();
    UpdatePrizePoolText();
    UpdateBuyInTexts();
    const bool available = m_extraAvailable;
    TndSetShown(m_layout->actions, available);
    TndSetShown(m_layout->mainActions, available);
    TndSetShown(m_layout->confirmation, !available);
    SetEnabled(m_layout->buyButton, available);
    SetEnabled(m_layout->cancelButton, available);
    const std::vector<__STournamentTicketDBTableRecord__> tickets =
        available ? UsableTickets() : std::vector<__STournamentTicketDBTableRecord__>();
    if (!tickets.empty()) {
      m_payByCash = false;
      SetSelected(m_layout->cashButton, false);
      SetSelected(m_layout->ticketButton, true);
      if (auto* ticketButton = dynamic_cast<CCheckBox2*>(m_layout->ticketButton.lock().get())) {
        ticketButton->SetAuxText(TTndString<char>::Format("(%d)", static_cast<int32_t>(tickets.size())));
      }
      TndSetShown(m_layout->paymentChoice, true);
    } else {
      m_payByCash = true;
      TndSetShown(m_layout->paymentChoice, false);
    }
    if (available) {
      if (!m_paused) m_offerStart = TndGetServerTime();
      StartCountdown();
    } else {
      StopCountdown();
    }
    UpdateItems();
  }
  if (!m_paused) Post(VRM_TNDPOKERLIB_TABLE_ATTENTION_REQUIRED, CTndVariant(m_instanceId));
  return true;
}

bool CTridoraExtraFeatureLottery::EnterConfirmedPhase() {
  if (m_phase != 2 && !m_paused) return false;
  if (m_layout != nullptr) {
    const CTndStageLock lock(m_stage);
    SetEnabled(m_layout->buyButton, false);
    SetEnabled(m_layout->cancelButton, false);
    StartCountdown();
    ShowConfirmation(true);
  }
  if (!m_paused) Post(VRM_TNDPOKERLIB_TABLE_ATTENTION_CLEARED, CTndVariant(m_instanceId));
  return true;
}

void CTridoraExtraFeatureLottery::ShowConfirmation(bool on) {
  TndSetShown(m_layout->confirmation, on);
  if (on) TndSetShown(m_layout->paymentChoice, false);
  TndSetShown(m_layout->mainActions, !on);
}

bool CTridoraExtraFeatureLottery::EnterDrawPhase(bool play) {
  if (m_phase != 3 && !m_paused) return false;
  if (m_layout == nullptr) return true;
  const CTndStageLock lock(m_stage);
  const int32_t o = OrientationIndex();
  StopCountdown();
  const size_t current = static_cast<size_t>(std::max(m_extraTimes, 0));
  const auto grow = [&](size_t index, float from, float to) {
    if (index >= m_layout->items.size()) return false;
    libvint::ITweenAnimation* tween = Tween(m_layout->items[index].animation);
    if (tween == nullptr) return false;
    tween->SetTweensVariant(ScaleKeys(from, to));
    if (play) PlayFrom(m_layout->items[index].animation, 0);
    return true;
  };
  if (m_extraTimes >= 1 && grow(current - 1, m_scaleCurrent[o], m_scaleNormal[o])) {
    m_introTime = m_introTime > INT32_MIN + kGrowMs ? m_introTime - kGrowMs : INT32_MIN;
  }
  grow(current, m_scaleNormal[o], m_scaleCurrent[o]);
  return true;
}

void CTridoraExtraFeatureLottery::UpdateTimeLeft() {
  if (m_layout == nullptr) return;
  const int64_t elapsed = TndGetServerTime() - m_offerStart;
  int64_t remaining = 0;
  if (elapsed >= 0 && elapsed < m_screenTime) {
    remaining = m_screenTime - elapsed;
  } else {
    SetTimer(m_layout->timeLeftContainer, 0);
  }
  TndSetObjectText(m_layout->timeLeft, TndFormatDuration(static_cast<uint64_t>(remaining), false, true));
}

void CTridoraExtraFeatureLottery::UpdateDescription() {
  const TTndString<char> multiplier = TTndString<char>::Format("%d", m_maxExtraMultiplier);
  const TTndString<char> times = TTndString<char>::Format("%d", m_maxExtraTimes);
  TndSetObjectText(m_layout->description,
                   TTndString<char>::FormatIndexedArgs(Localized("tzExtraFeatureLottery.text.description").c_str(),
                                                       multiplier.c_str(), times.c_str()));
}

void CTridoraExtraFeatureLottery::UpdatePrizePoolText() {
  CTndPokerCurrencyFormatter* formatter = TndGetCurrencyFormatter();
  const TTndString<char> amount = formatter ? formatter->FormatAmount(m_prizePool, 0) : TTndString<char>();
  TndSetObjectText(m_layout->prizePool,
                   TTndString<char>::FormatIndexedArgs(Localized("tzExtraFeatureLottery.text.currentPrizePool").c_str(),
                                                       amount.c_str()));
}

void CTridoraExtraFeatureLottery::UpdateBuyInTexts() {
  CTndPokerCurrencyFormatter* formatter = TndGetCurrencyFormatter();
  TTndString<char> text = formatter ? formatter->FormatAmount(m_buyIn, 0) : TTndString<char>();
  TndSetObjectText(m_layout->confirmedBuyInValue, text);
  // No native amount for a rate that cannot divide.
  if (m_showNativeCurrency && formatter != nullptr && std::isfinite(m_currencyRate) && m_currencyRate > 0.0) {
    const int64_t native = TndClampToInteger<int64_t>(std::trunc(static_cast<double>(m_buyIn) / m_currencyRate));
    text = TTndString<char>::Format("%s (%s)", text.c_str(), formatter->FormatAmountLocal(native, 1).c_str());
  }
  TndSetObjectText(m_layout->buyInValue, text);
}

void CTridoraExtraFeatureLottery::UpdateItems() {
  if (m_layout == nullptr) return;
  const int32_t o = OrientationIndex();
  CTndPokerCurrencyFormatter* formatter = TndGetCurrencyFormatter();
  for (size_t j = 0; j < m_layout->items.size(); ++j) {
    SItem& item = m_layout->items[j];
    const bool current = static_cast<int64_t>(j) == m_extraTimes;
    if (j < m_itemValues.size()) {
      auto color = item.color.lock();
      if (m_paused && m_phase == 4 && current) {
        // The running draw reveals it.
        TndSetObjectText(item.prize, TTndString<char>());
        if (color) color->SetAlpha(0.0f);
      } else {
        TndSetObjectText(item.prize, formatter ? formatter->FormatAmount(m_itemValues[j], 0) : TTndString<char>());
        const int32_t mode = j < m_itemModes.size() ? m_itemModes[j] : -1;
        if (color && mode >= 0 && static_cast<size_t>(mode) < m_itemColors.size()) {
          color->SetColor(m_itemColors[static_cast<size_t>(mode)]);
        }
        if (color) color->SetAlpha(1.0f);
      }
      if (color) color->SetVisible(true);
      TndSetShown(item.highlight, true);
    } else {
      TndSetObjectText(item.prize, TTndString<char>());
      TndSetShown(item.color, false);
      TndSetShown(item.highlight, false);
    }
    auto animation = item.animation.lock();
    if (!animation) continue;
    if (auto first = TndViewObject(animation->GetChildAt(0)))
      first->SetScale(current ? m_scaleCurrent[o] : m_scaleNormal[o]);
    if (libvint::CLayoutParams* params = animation->GetLayoutParams()) {
      const float margin = m_firstItemOffset[o] + static_cast<float>(j) * m_itemDistance[o];
      params->m_leftMarginValue = margin;
      if (params->m_leftMarginUnit == libvint::kMarginUnitPixels)
        params->m_leftMargin = TndClampToInteger<int32_t>(margin);
      animation->RequestLayout();
    }
    animation->SetVisible(true);
  }
  for (size_t j = 0; j < m_layout->items.size(); ++j) {
    if (static_cast<int64_t>(j) > m_maxExtraTimes) TndSetShown(m_layout->items[j].animation, false);
  }
}

void CTridoraExtraFeatureLottery::BuildBlinkAnimation() {
  if (!m_paused) {
    m_blinkKeyFrames = CTndVariant();
    m_blinkKeyFrames.SetType(CTndVariant::TYPE_VECTOR);
    m_blinkModes.clear();
    const int32_t d = std::uniform_int_distribution<int32_t>(1, 3)(m_random);
    const int64_t c = static_cast<int64_t>(m_eliminationOrder.size());
    const double t = m_finalBlinkDuration;
    const int64_t intro = m_introTime;
    const int64_t finals = TndClampToInteger<int64_t>(d * t);
    int64_t start = 0;
    std::vector<int32_t> prefix;
    // Without a final duration no step count can be derived: the order alone.
    if (t >= 1.0 && finals < intro) {
      const int64_t s = TndClampToInteger<int64_t>(static_cast<double>(intro - finals) / t);
      if (s < c - d) {
        start = c - s - d;
      } else if (s - c > 0 && c > 0) {
        // Whole runs of every mode, as many as fit beside the order's own
        // steps, at least one; the whole sequence stays within its cap.
        const int64_t excess = s - c;
        int64_t runs = std::min(excess / c + 1, std::max<int64_t>(1, (excess + d) / c));
        runs = std::min<int64_t>(runs, (static_cast<int64_t>(kMostBlinkSteps) - c) / c);
        for (int64_t r = 0; r < runs; ++r) {
          for (int32_t mode = 0; mode < c; ++mode) prefix.push_back(mode);
        }
        std::shuffle(prefix.begin(), prefix.end(), m_random);
      }
    }
    start = std::max<int64_t>(start, c - static_cast<int64_t>(kMostBlinkSteps - prefix.size()));
    m_blinkModes = prefix;
    for (int64_t i = std::max<int64_t>(start, 0); i < c; ++i) m_blinkModes.push_back(m_eliminationOrder[i]);
    const int64_t n = static_cast<int64_t>(m_blinkModes.size());
    m_finalBlinks = static_cast<int32_t>(std::min<int64_t>(d, n));
    float offset = 0.0f;
    for (int64_t i = 0; i < n; ++i) {
      const bool slow = i >= n - d;
      const CTndVariant& step = slow ? m_finalBlinkTweens : m_blinkTweens;
      const float duration = slow ? m_finalBlinkDuration : m_blinkDuration;
      const int32_t mode = m_blinkModes[static_cast<size_t>(i)];
      size_t k = 0;
      for (const TndVariantPtr& frame : step.GetVector()) {
        CTndVariant key;
        if (frame) key.DeepCopyFrom(*frame);
        if (key.GetType() != CTndVariant::TYPE_MAP) continue;
        key.SetKey("time", TndViewReadFloat(MemberPointer(&key, "time"), 0.0f) + offset);
        if (k == 0 && mode >= 0 && static_cast<size_t>(mode) < m_itemColors.size()) {
          key.SetKey("color", m_itemColors[static_cast<size_t>(mode)]);
        }
        if (k > 0 && k + 1 == step.Count()) offset += duration;
        m_blinkKeyFrames.PushBack(std::move(key));
        ++k;
      }
    }
  }
  const size_t current = static_cast<size_t>(std::max(m_extraTimes, 0));
  if (m_layout == nullptr || current >= m_layout->items.size()) return;
  if (libvint::ITweenAnimation* tween = Tween(m_layout->items[current].colorAnimation)) {
    tween->SetTweensVariant(m_blinkKeyFrames);
  }
}

bool CTridoraExtraFeatureLottery::OnServerMessage(const CTndVariant& data, const TTndString<char>& tag,
                                                  const TTndString<char>& subTag) {
  if (!m_created) return false;
  const CTndVariant* instance = MemberPointer(&data, "instance");
  const TTndString<char> own = m_table.GetInstanceId();
  const bool ours = instance != nullptr && !own.empty() && instance->ToString() == own;
  if (tag == "jpsngextra") {
    if (!ours) return false;
    // The table hears 109428 once: from Close, or here when nothing was up.
    if (subTag == "error" && !Close(false)) Post(VRM_TNDPOKERLIB_TRIDORA_EXTRA_LOTTERY_FINISHED, CTndVariant(own));
    return true;
  }
  if (tag != "notify" || subTag != "tour" || !ours) return false;
  const CTndVariant* type = MemberPointer(&data, "type");
  const CTndVariant* details = MemberPointer(&data, "lotteryDetails");
  if (type == nullptr || type->ToString() != "jpsngextra" || details == nullptr) return false;
  if (const CTndVariant* available = MemberPointer(details, "extraAvailable")) m_extraAvailable = IsTrue(available);
  if (const CTndVariant* times = MemberPointer(details, "extraTimes")) m_extraTimes = Whole32(times);
  m_screenTime = Whole32(MemberPointer(details, "extraScreenTime"));
  m_maxExtraTimes = Whole32(MemberPointer(details, "maximumExtraTimes"));
  m_maxExtraMultiplier = Whole32(MemberPointer(details, "maximumExtraMultiplier"));
  std::vector<int32_t> order;
  int64_t value = 0;
  if (!ReadDrawnPrize(*details, order, value)) return false;
  m_itemModes.push_back(order.back());
  m_itemValues.push_back(value);
  m_eliminationOrder = std::move(order);
  const int64_t added = m_itemValues.back();
  m_prizePool = added > 0 && m_prizePool > INT64_MAX - added ? INT64_MAX : m_prizePool + added;
  m_introTime = Whole32(MemberPointer(details, "totalIntroTime"), kDefaultIntroMs);
  SetPhase(4);
  return true;
}

bool CTridoraExtraFeatureLottery::ReadDrawnPrize(const CTndVariant& details, std::vector<int32_t>& order,
                                                 int64_t& value) {
  order.clear();
  const CTndVariant* modes = MemberPointer(&details, "modeList");
  const CTndVariant* entries = MemberPointer(&details, "eliminationOrder");
  if (!IsList(modes) || !IsList(entries) || entries->Count() == 0 || entries->Count() != modes->Count()) return false;
  const int64_t count = static_cast<int64_t>(modes->Count());
  for (const TndVariantPtr& entry : entries->GetVector()) {
    const int64_t index = entry ? Whole(entry.get(), -1) : -1;
    order.push_back(index >= 0 && index < count ? static_cast<int32_t>(index) : -1);
  }
  const CTndVariant* prize =
      order.back() >= 0 ? MemberPointer(modes->GetVector()[static_cast<size_t>(order.back())].get(), "value") : nullptr;
  if (prize == nullptr) {
    order.clear();
    return false;
  }
  value = Whole(prize);
  return true;
}

bool CTridoraExtraFeatureLottery::Close(bool decline) {
  if (m_phase < 2) return false;
  if (m_layout != nullptr) {
    const CTndStageLock lock(m_stage);
    StopCountdown();
    Play(m_layout->logo, false);
    TndSetShown(m_layout->root, false);
  }
  m_payByCash = true;
  m_buyIn = 0;
  m_tags = CTndVariant();
  m_itemColors.clear();
  m_blinkKeyFrames = CTndVariant();
  m_blinkModes.clear();
  m_previousPhase = m_phase;
  m_phase = 0;
  m_shown = false;
  if (decline) SendExtraChoice(false, 0);
  Post(VRM_TNDPOKERLIB_TRIDORA_EXTRA_LOTTERY_FINISHED, CTndVariant(m_instanceId));
  return true;
}

bool CTridoraExtraFeatureLottery::SendExtraChoice(bool extra, uint64_t ticketId) {
  const std::shared_ptr<const ITndPokerTable::CPokerTableParameters> parameters = m_table.GetParameters();
  if (!parameters) return false;
  if (!TndSendJpSngExtra(parameters->tableId, m_table.GetInstanceId(), parameters->tableJid, extra, &ticketId)) {
    libvint::TndEngineLog("[CTridoraExtraFeatureLottery::SendExtraChoice] not sent");
    return false;
  }
  return true;
}

void CTridoraExtraFeatureLottery::OnTableHandChanged(libvint::IEvent*) { Close(false); }

void CTridoraExtraFeatureLottery::Post(uint32_t id, const CTndVariant& data) {
  std::shared_ptr<libvint::CDisplayObject> root = m_layout ? m_layout->root.lock() : nullptr;
  if (!root && m_stage != nullptr) root = TndViewFindOnStageShared(m_stage, m_name);
  if (root) root->PostMessage(id, data);
}

int32_t CTridoraExtraFeatureLottery::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (!m_created || !m_shown || m_layout == nullptr) return -1;
  if (id == VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED && sender == nullptr) {
    const CTndVariant* enabled = MemberPointer(&data, "enableTridoraExtraFeature");
    if (enabled != nullptr && !IsTrue(enabled)) Close(true);
    return -1;
  }
  if (sender == nullptr) return -1;
  if (id == kClick) {
    if (Is(sender, m_layout->cancelButton)) {
      Close(true);
      return 0;
    }
    if (Is(sender, m_layout->buyButton)) {
      auto button = m_layout->buyButton.lock();
      if (!button->IsEnabled()) return 0;
      SetPhase(3);
      uint64_t ticketId = 0;
      if (!m_payByCash) {
        const std::vector<__STournamentTicketDBTableRecord__> tickets = UsableTickets();
        if (!tickets.empty()) ticketId = tickets.front().id;
      }
      SendExtraChoice(true, ticketId);
      return 0;
    }
    if (Is(sender, m_layout->ticketButton)) {
      const CTndStageLock lock(m_stage);
      SetSelected(m_layout->cashButton, false);
      m_payByCash = false;
      return -1;
    }
    if (Is(sender, m_layout->cashButton)) {
      const CTndStageLock lock(m_stage);
      SetSelected(m_layout->ticketButton, false);
      m_payByCash = true;
      return -1;
    }
    return -1;
  }
  if (id == kTimerTick && Is(sender, m_layout->timeLeftContainer)) {
    const CTndStageLock lock(m_stage);
    if (auto container = m_layout->timeLeftContainer.lock(); container && container->IsVisible()) UpdateTimeLeft();
    return 0;
  }
  if (id != kAnimationComplete || m_paused || m_phase != 4) return -1;
  const size_t current = static_cast<size_t>(std::max(m_extraTimes, 0));
  for (size_t j = 0; j < m_layout->items.size(); ++j) {
    SItem& item = m_layout->items[j];
    if (Is(sender, item.animation)) {
      if (j != current) return 0;
      const CTndStageLock lock(m_stage);
      BuildBlinkAnimation();
      if (Anim(item.colorAnimation) != nullptr) {
        TndSetShown(item.color, true);
        TndSetShown(item.highlight, true);
        PlayFrom(item.colorAnimation, 0);
      }
      return 0;
    }
    if (Is(sender, item.colorAnimation)) {
      // An end reported by an earlier play while the blink runs again.
      if (libvint::IAnimation* colour = Anim(item.colorAnimation); colour && colour->IsPlaying()) return 0;
      SetPhase(m_extraAvailable ? 2 : 5);
      return 0;
    }
  }
  return -1;
}

void CTridoraExtraFeatureLottery::SetOrientation(int32_t, int32_t) {
  if (!m_created || !m_shown) return;
  if (m_layout != nullptr) {
    const CTndStageLock lock(m_stage);
    m_itemAnimationPaused = false;
    m_colorAnimationPaused = false;
    if (m_phase == 4) {
      for (SItem& item : m_layout->items) {
        if (libvint::IAnimation* animation = Anim(item.animation); animation && animation->IsPlaying()) {
          animation->SetPlaying(false);
          m_itemAnimationPosition = animation->GetCurrentFrame();
          m_itemAnimationPaused = true;
          continue;
        }
        if (libvint::IAnimation* color = Anim(item.colorAnimation); color && color->IsPlaying()) {
          color->SetPlaying(false);
          m_colorAnimationPosition = color->GetCurrentFrame();
          m_colorAnimationPaused = true;
          break;
        }
      }
    }
    Play(m_layout->logo, false);
    SetTimer(m_layout->timeLeftContainer, 0);
    TndSetShown(m_layout->root, false);
  }
  m_paused = true;
}

void CTridoraExtraFeatureLottery::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_created || !m_shown || stage == nullptr) return;
  BindLayout(stage, orientation);
  if (m_phase == 2 || m_phase == 5) EnterChoicePhase();
  if (m_phase == 3) {
    EnterChoicePhase();
    EnterConfirmedPhase();
  }
  if (m_phase == 4) {
    EnterChoicePhase();
    EnterConfirmedPhase();
    EnterDrawPhase(false);
  }
  const CTndStageLock lock(m_stage);
  if (m_phase == 4 && m_extraTimes > 0 && m_layout != nullptr) {
    const size_t current = static_cast<size_t>(m_extraTimes);
    const auto item = [&](size_t index) -> SItem* {
      return index < m_layout->items.size() ? &m_layout->items[index] : nullptr;
    };
    if (m_colorAnimationPaused) {
      BuildBlinkAnimation();
      for (size_t index : {current - 1, current}) {
        if (SItem* grown = item(index); grown && Anim(grown->animation)) {
          libvint::IAnimation* animation = Anim(grown->animation);
          animation->SetCurrentFrame(static_cast<int32_t>(std::max<int64_t>(animation->GetDuration() - 1, 0)));
        }
      }
      if (SItem* drawn = item(current)) {
        TndSetShown(drawn->color, true);
        PlayFrom(drawn->colorAnimation, m_colorAnimationPosition);
      }
    } else if (m_itemAnimationPaused) {
      for (size_t index : {current - 1, current}) {
        if (SItem* grown = item(index)) PlayFrom(grown->animation, m_itemAnimationPosition);
      }
    }
  }
  if (m_layout != nullptr) {
    Play(m_layout->logo, true);
    TndSetShown(m_layout->root, true);
  }
  m_paused = false;
}

}  // namespace tndpokerlib
