#include "tndpokerlib/controls/display_object_helpers.h"
#include "libvint/core/engine_log.h"
#include "libvint/media/assets_lookup.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/buyin/poker_mtt_buy_in_popup.h"

#include <algorithm>
#include <ctime>
#include <limits>

#include "foundation/numeric_cast.h"
#include "foundation/record_members.h"
#include "libvint/core/device.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/ievent.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "tndpokerlib/media/tournament_image_texture_id.h"
#include "libvint/display/text_field.h"
#include "libvint/media/assets_manager.h"
#include "libvint/widgets/edit_box.h"
#include "tndpokerlib/controls/check_box2.h"
#include "tndpokerlib/controls/slider.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_balance_table.h"
#include "tndpokerlib/data/ipoker_db_tournaments_data_table.h"
#include "tndpokerlib/data/poker_db_tournaments_data_table.h"
#include "tndpokerlib/lobby/helpers/lobby_data_accessors.h"
#include "tndpokerlib/lobby/helpers/lobby_helper_lookups.h"
#include "tndpokerlib/lobby/helpers/lobby_time_format.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/media/cached_assets_loading_helper.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/net/format_duration.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/server_time.h"
#include "tndpokerlib/net/user_time_zone.h"
#include "tndpokerlib/popups/buyin/combo_box_helper.h"
#include "tndpokerlib/popups/buyin/poker_mtt_buy_in_popup_tickets_list_data_provider.h"
#include "tndpokerlib/popups/buyin/popup_avatar_selector.h"
#include "tndpokerlib/popups/buyin/popup_stage_binding.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/ipoker_jurisdiction_service.h"
#include "tndpokerlib/services/poker_currency_formatter.h"
#include "tndpokerlib/shell/escape_key.h"
#include "tndpokerlib/poker_manager_accessors.h"

namespace tndpokerlib {

namespace {

using libvint::CDisplayObject;
using TndRecord::Member;
using TndRecord::MemberPointer;
using TndRecord::Text;

constexpr uint32_t kTimer = 275;
constexpr uint32_t kClick = 514;
constexpr uint32_t kTextChanged = 768;
constexpr uint32_t kEnterPressed = 2307;
constexpr uint32_t kListItemClicked = 4098;
constexpr uint32_t kAssetsLoaded = 4099;
constexpr uint32_t kAssetsCanceled = 4100;
constexpr uint32_t kLanguageLoaded = 4108;
// A logo "image" of 12 characters or fewer names no download.
constexpr size_t kShortestLogoImage = 12;

template <class T>
T* TableOf(const char* guid) {
  return FindTable<T>(TndGetPokerDataStore(), guid);
}

void SetEnabled(CDisplayObject* object, bool enabled) {
  if (object != nullptr) object->SetEnabled(enabled);
}

TTndString<char> Localized(const char* id) {
  libvint::CLangLocalizer* localizer = TndLobbyLocalizer(nullptr);
  return localizer != nullptr ? localizer->GetText(id, false) : TTndString<char>();
}

ITndPokerJurisdictionService* Jurisdiction() {
  ITndPokerJurisdictionService* service = nullptr;
  TndQueryPokerService(kJurisdictionServiceGuid, &service);
  return service;
}

// Numbers of records and payloads: integers as they are, text in base 10,
// floating values truncated, booleans 0 or 1; never a throw.
int64_t NumberOf(const CTndVariant& value) {
  if (value.GetType() == CTndVariant::TYPE_STRING) {
    const TTndString<char> text = value.ToString();
    char* end = nullptr;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    return end != text.c_str() ? static_cast<int64_t>(parsed) : 0;
  }
  if (value.GetType() == CTndVariant::TYPE_FLOAT || value.GetType() == CTndVariant::TYPE_DOUBLE)
    return TndClampToInteger<int64_t>(value.ToDouble());
  return value.ToInt64();
}

uint64_t UnsignedOf(const CTndVariant& value) {
  const int64_t number = NumberOf(value);
  if (value.GetType() == CTndVariant::TYPE_UINT64) return value.ToUInt64();
  return number > 0 ? static_cast<uint64_t>(number) : 0;
}

// "%d-%m-%Y %H:%M" of a UTC instant shifted by the zone (saturating, floored
// at 0); empty when no calendar date can be made of it.
TTndString<char> StartDate(uint64_t start, int64_t shift) {
  const int64_t base = start > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
                           ? std::numeric_limits<int64_t>::max()
                           : static_cast<int64_t>(start);
  int64_t local = 0;
  if (__builtin_add_overflow(base, shift, &local)) local = shift > 0 ? std::numeric_limits<int64_t>::max() : 0;
  const std::time_t seconds = static_cast<std::time_t>(std::max<int64_t>(local, 0));
  std::tm calendar{};
  char text[64] = {0};
  if (gmtime_r(&seconds, &calendar) == nullptr || std::strftime(text, sizeof text, "%d-%m-%Y %H:%M", &calendar) == 0)
    return TTndString<char>();
  return text;
}

bool IsAbsent(const CTndVariant& value) { return value.GetType() == CTndVariant::TYPE_EMPTY; }

bool IsEmptyRecord(const CTndVariant& record) { return !TndRecord::IsMap(record) || record.Count() == 0; }

}  // namespace

CTndPokerMttBuyInPopup::CTndPokerMttBuyInPopup() = default;

CTndPokerMttBuyInPopup::~CTndPokerMttBuyInPopup() {
  m_logoLoader.reset();
  m_ticketCombo.reset();
  m_avatarSelector.reset();
}

bool CTndPokerMttBuyInPopup::Create(const std::shared_ptr<libvint::IDisplayObject>& root,
                                    const CTndVariant& definitions) {
  if (!root || root->GetStage() == nullptr || root->GetName().empty()) return false;
  auto* object = dynamic_cast<CDisplayObject*>(root.get());
  if (object == nullptr) return false;
  m_name = root->GetName();
  object->SetVisible(false);
  m_shown = false;
  const CTndVariant* prefix = MemberPointer(object->GetTag(), "ticketsListProviderPrefix");
  if (prefix == nullptr) return false;
  auto provider = std::make_shared<CTndPokerMttBuyInPopupTicketsListDataProvider>();
  if (!provider->Init(definitions,
                      prefix->GetType() == CTndVariant::TYPE_STRING ? prefix->ToString() : TTndString<char>()))
    return false;
  m_ticketsProvider = provider;
  m_ticketsProvider->SetTickets(&m_usableTickets);
  const CTndVariant& configuration = Member(definitions, "defMttBuyInPopupConfiguration");
  if (const CTndVariant* id = MemberPointer(configuration, "LangIdPhaseInfoWithDate")) m_phaseWithDate = *id;
  if (const CTndVariant* id = MemberPointer(configuration, "LangIdPhaseInfoNoDate")) m_phaseNoDate = *id;
  libvint::IStage* stage = root->GetStage();
  CTndStageLock lock(stage);
  BindControls(stage);
  m_avatarSelector = CPopupAvatarSelector::MakeHidden(stage, m_name, definitions);
  m_stage = stage;
  return true;
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerMttBuyInPopup::GetRootObject() {
  return TndBoundPopupRoot(Controls());
}

bool CTndPokerMttBuyInPopup::Bind(libvint::IStage* stage, SControls& c) {
  auto find = [&](const char* suffix) { return TndFindStageChild(stage, m_name, suffix); };
  auto text = [&](const char* suffix) { return dynamic_cast<libvint::CTextField*>(find(suffix)); };
  c.root = find("");
  if (c.root == nullptr) return false;
  c.outerTouchArea = find("OuterTouchArea");
  c.closeButton = find("ButtonClose");
  c.logo = dynamic_cast<libvint::CImage*>(find("ImageMttLogo"));
  c.name = text("TextTournamentName");
  c.startsContainer = find("TimeStartsContainer");
  c.starts = text("TextTimeStarts");
  c.runningContainer = find("TimeRunningContainer");
  c.running = text("TextTimeRunning");
  c.lateRegContainer = find("TimeLateRegEndsContainer");
  c.lateReg = text("TextTimeLateRegEnds");
  c.registrationClosed = find("TextRegistrationClosed");
  c.gameType = text("TextGameTypeValue");
  c.cashBalanceContainer = find("CashBalanceContainer");
  c.cashBalance = text("TextCashBalanceValue");
  c.balanceHiddenIndicator = find("BalanceHiddenIndicator");
  c.buyInInfoContainer = find("BuyInInfoContainer");
  c.buyInInfo = text("TextBuyInInfo");
  c.rakeInfoContainer = find("BuyInWithRakeInfoContainer");
  c.rakeInfo = text("TextBuyInWithRakeInfo");
  c.noTicketsContainer = find("NoTicketsInfoContainer");
  c.ticketSelectionContainer = find("TicketSelectionContainer");
  c.ticketSelector = find("TicketSelector");
  c.paymentLayout = find("PaymentMethodSubLayout");
  c.cashButton = find("PaymentMethodCashButton");
  c.ticketButton = dynamic_cast<CCheckBox2*>(find("PaymentMethodTicketButton"));
  c.errorMessage = text("TextErrorMessage");
  c.passwordContainer = find("PasswordContainer");
  c.password = dynamic_cast<libvint::CEditBox*>(find("PasswordInput"));
  c.sliderContainer = find("SliderContainer");
  c.minCounter = text("TextMinCounterValue");
  c.maxCounter = text("TextMaxCounterValue");
  c.slider = dynamic_cast<CSlider*>(find("Slider"));
  c.valueContainer = find("ValueContainer");
  c.inputValue = text("InputValueText");
  c.buyInButton = find("ButtonBuyIn");
  c.depositButton = find("ButtonDeposit");
  c.phaseContainer = find("ContainerPhaseInfo");
  c.phaseText = text("TextPhaseInfo");
  for (CDisplayObject* target :
       {c.outerTouchArea, c.closeButton, c.cashBalanceContainer, c.balanceHiddenIndicator, c.cashButton,
        static_cast<CDisplayObject*>(c.ticketButton), static_cast<CDisplayObject*>(c.minCounter),
        static_cast<CDisplayObject*>(c.maxCounter), c.valueContainer, c.buyInButton, c.depositButton})
    if (target != nullptr) target->SetTouchable(true);
  if (c.ticketSelector != nullptr && !m_ticketCombo) {
    m_ticketCombo = std::make_unique<CTndComboBoxHelper>();
    if (!m_ticketCombo->Create(c.ticketSelector->GetSharedPtr(), CTndVariant())) m_ticketCombo.reset();
  }
  if (c.slider != nullptr) {
    c.sliderListener = libvint::CEventListener::Create("event_slider_change",
                                                       [this](libvint::IEvent* event) { OnSliderChange(event); });
    c.slider->AddEventListener(c.sliderListener);
  }
  return true;
}

void CTndPokerMttBuyInPopup::BindControls(libvint::IStage* stage) {
  if (stage != nullptr) m_controls.Bind(stage, [&](SControls& controls) { return Bind(stage, controls); });
}

void CTndPokerMttBuyInPopup::PostFromStage(uint32_t id, const CTndVariant& data) {
  TndPostFromPopupStage(m_stage, id, data);
}

void CTndPokerMttBuyInPopup::Open(uint64_t tournamentId, uint64_t ticketId) {
  if (m_stage == nullptr || m_shown || tournamentId == 0) return;
  auto* tickets = TableOf<ITndPokerDBTournamentTicketsTable>(kTournamentTicketsTableGuid);
  if (tickets != nullptr && !tickets->HasTickets()) TndSendGetTourTickets();
  CTndStageLock lock(m_stage);
  BindControls(m_stage);
  m_tournamentId = tournamentId;
  m_selectedTicketId = ticketId <= std::numeric_limits<uint32_t>::max() ? static_cast<uint32_t>(ticketId) : 0;
  m_passwordProtected = false;
  auto* settings = TableOf<ITndCommonDBUserSettingsTable>(kUserSettingsTableGuid);
  m_balanceVisibility.Reset(settings);
  CTndVariant value;
  if (!m_ticketsProvider->SetOrientation(libvint::CDevice::GetInstance()->GetOrientation()))
    m_ticketsProvider->NotifyDataSetChanged();
  if (m_ticketCombo) m_ticketCombo->SetDataProvider(m_ticketsProvider);
  if (m_avatarSelector) {
    m_avatarSelector->SetLocked(false);
    m_avatarSelector->SetEnabled(true);
    m_avatarSelector->Show(true);
  }
  LoadTournament();
  if (settings != nullptr && settings->GetValue("timeZoneOffset", value)) m_timeZoneOffset = NumberOf(value) * 60;
  ResetForm();
  m_shown = true;
  if (SControls* c = Controls()) TndSetShown(c->root, true);
}

void CTndPokerMttBuyInPopup::LoadTournament() {
  if (!m_tags.empty()) return;
  auto* tournaments = TableOf<ITndPokerDBTournamentsDataTable>(kTournamentsDataTableGuid);
  CTndVariant record;
  if (tournaments == nullptr || !tournaments->GetTournament(m_tournamentId, record)) return;
  m_record = record;
  for (const TndVariantPtr& tag : TndRecord::Elements(Member(m_record, "tournamentTags")))
    if (tag) m_tags.push_back(tag->ToString());
  if (const CTndVariant* funding = MemberPointer(m_record, "funding")) {
    m_cashAllowed = TndRecord::IsMap(*funding) && Member(*funding, "real").ToBool();
    m_ticketsAllowed = TndRecord::IsMap(*funding) && Member(*funding, "ticket").ToBool();
  } else {
    m_cashAllowed = m_ticketsAllowed = true;
  }
  const CTndVariant* multiplier = MemberPointer(m_record, "wildwestMultiplier");
  m_maximumMultiplier =
      multiplier != nullptr ? static_cast<int32_t>(std::clamp<int64_t>(NumberOf(*multiplier), -1, 1000)) : 1;
  if (const CTndVariant* time = MemberPointer(m_record, "time")) m_startTime = UnsignedOf(*time);
  if (const CTndVariant* closes = MemberPointer(m_record, "registrationCloses"))
    m_registrationCloses = UnsignedOf(*closes);
  if (const CTndVariant* buyIn = MemberPointer(m_record, "buyIn")) {
    m_buyIn = NumberOf(*buyIn);
    m_buyInKnown = true;
  }
  m_passwordProtected = std::find(m_tags.begin(), m_tags.end(), TTndString<char>("password")) != m_tags.end();
}

void CTndPokerMttBuyInPopup::StartTimer() {
  SControls* c = Controls();
  if (c == nullptr) return;
  if (c->runningContainer != nullptr) {
    c->runningContainer->SetTimer(kTimerPeriodMs, true);
  } else if (c->lateRegContainer != nullptr) {
    c->lateRegContainer->SetTimer(kTimerPeriodMs, true);
  }
}

void CTndPokerMttBuyInPopup::StopTimers() {
  SControls* c = Controls();
  if (c == nullptr) return;
  if (c->runningContainer != nullptr) c->runningContainer->SetTimer(0, false);
  if (c->lateRegContainer != nullptr) c->lateRegContainer->SetTimer(0, false);
}

void CTndPokerMttBuyInPopup::ResetForm() {
  RefreshTickets();
  SControls* c = Controls();
  if (c == nullptr) return;
  TndSetShown(c->errorMessage, false);
  StartTimer();
  TndSetShown(c->passwordContainer, m_passwordProtected);
  if (c->password != nullptr) {
    c->password->SetText("");
    c->password->SetEnabled(true);
  }
  TndSetShown(c->buyInButton, true);
  TndSetShown(c->valueContainer, true);
  TndSetShown(c->depositButton, false);
  m_multiplier = 1;
  m_payByCash = true;
  if (m_usableTickets.empty()) {
    m_payByCash = m_cashAllowed;
  } else if (m_ticketsAllowed) {
    m_payByCash = false;
  }
  SetupMultiplierSlider(-1);
  UpdateBuyInInfo();
  LoadLogo();
  UpdatePhaseInfo();
}

void CTndPokerMttBuyInPopup::RefreshTickets() {
  auto* tickets = TableOf<ITndPokerDBTournamentTicketsTable>(kTournamentTicketsTableGuid);
  if (m_stage == nullptr || tickets == nullptr || IsEmptyRecord(m_record)) return;
  CTndVariant tags;
  tags.SetVector(TndVariantVector{});
  for (const TTndString<char>& tag : m_tags) tags.PushBack(CTndVariant(tag));
  // A tournament that takes no tickets has none the player could use: it
  // must never register by cash instead when cash is not taken either.
  auto found = m_ticketsAllowed ? tickets->GetTickets(m_tournamentId, m_buyIn, tags, true, false)
                                : std::vector<__STournamentTicketDBTableRecord__>();
  m_ticketsProvider->Lock();
  m_usableTickets = std::move(found);
  m_ticketsProvider->Unlock();
  m_ticketsProvider->NotifyDataSetChanged();
}

void CTndPokerMttBuyInPopup::SetupMultiplierSlider(int32_t value) {
  SControls* c = Controls();
  if (c == nullptr || c->slider == nullptr) return;
  int32_t m = m_maximumMultiplier;
  if (m >= 2 && PaysByTicket()) m = std::min<int32_t>(m, static_cast<int32_t>(m_usableTickets.size()));
  if (m >= 2) {
    c->slider->SetRange(1, m, 1);
    if (value > 0) {
      c->slider->SetValue(value);
    } else {
      c->slider->SetToMin();
    }
    if (c->sliderContainer != nullptr) {
      TndSetFieldText(c->minCounter, "1x");
      TndSetFieldText(c->maxCounter, TTndString<char>::Format("%dx", m));
      c->sliderContainer->SetVisible(true);
    }
    return;
  }
  if (c->sliderContainer != nullptr) {
    c->sliderContainer->SetVisible(false);
    m_multiplier = 1;
    UpdateBuyInInfo();
  }
}

void CTndPokerMttBuyInPopup::OnSliderChange(libvint::IEvent*) {
  SControls* c = Controls();
  if (c == nullptr || c->slider == nullptr) return;
  CTndStageLock lock(m_stage);
  m_multiplier = static_cast<int32_t>(std::clamp<int64_t>(c->slider->GetValue(), 1, 1000));
  UpdateBuyInInfo();
}

void CTndPokerMttBuyInPopup::UpdateBuyInInfo() {
  SControls* c = Controls();
  if (c == nullptr) return;
  CTndPokerCurrencyFormatter* formatter = TndGetCurrencyFormatter();
  if (const CTndVariant* name = MemberPointer(m_record, "tname"))
    TndSetFieldText(c->name, name->GetType() == CTndVariant::TYPE_STRING ? name->ToString() : TTndString<char>());
  if (c->gameType != nullptr && m_record.HasKey("game")) {
    TTndString<char> text = Localized(("jpSNGMainSelectionView.menu." + Text(Member(m_record, "game"))).c_str());
    if (m_record.HasKey("type")) text += " " + Text(Member(m_record, "type"));
    c->gameType->SetText(text);
  }
  const int64_t total = m_buyIn * m_multiplier;
  if (m_buyIn >= 1 && formatter != nullptr) {
    TndSetFieldText(c->buyInInfo,
                    formatter->FormatAmount(total, CTndPokerCurrencyFormatter::kStyleMoneyWithNative, false, false));
    TndSetShown(c->buyInInfoContainer, true);
  } else {
    TndSetShown(c->buyInInfoContainer, false);
  }
  const bool withRake = m_buyIn != 0 && m_record.HasKey("rake");
  TndSetShown(c->rakeInfoContainer, withRake);
  if (withRake && formatter != nullptr) {
    TTndString<char> jurisdiction;
    if (ITndPokerTokenData* session = TableOf<ITndPokerTokenData>(kPokerTokenDataTableGuid))
      jurisdiction = session->GetJurisdiction();
    auto* balance = TableOf<ITndPokerDBBalanceTable>(kBalanceTableGuid);
    const TTndString<char> currency = balance != nullptr ? balance->GetCurrency() : TTndString<char>();
    const bool native = (jurisdiction == "DK" && currency == "DKK") || (jurisdiction == "SE" && currency == "SEK");
    TndSetFieldText(c->rakeInfo, formatter->FormatAmount(NumberOf(Member(m_record, "rake")) * m_multiplier,
                                                         native ? CTndPokerCurrencyFormatter::kStyleNativeOnly
                                                                : CTndPokerCurrencyFormatter::kStyleMoneyIgnoringCents,
                                                         false, false));
  }
  const bool noTickets = m_usableTickets.empty();
  if (noTickets) m_selectedTicketId = 0;
  const bool canPay = c->paymentLayout == nullptr || m_cashAllowed || !noTickets;
  const bool choice = m_cashAllowed && m_ticketsAllowed && !noTickets;
  TndSetShown(c->paymentLayout, choice);
  if (choice) {
    if (c->cashButton != nullptr) c->cashButton->SetSelected(m_payByCash);
    if (c->ticketButton != nullptr) c->ticketButton->SetSelected(!m_payByCash);
  }
  TndSetShown(c->noTicketsContainer, !canPay && !m_payByCash);
  const bool ticketView = PaysByTicket() && canPay && !noTickets;
  TndSetShown(c->ticketSelectionContainer, ticketView);
  if (formatter != nullptr) {
    TTndString<char> value =
        formatter->FormatAmount(total, CTndPokerCurrencyFormatter::kStyleMoneyWithNative, false, false);
    if (PaysByTicket()) value += " " + Localized("registerDialog.ticketButtonLabel");
    TndSetFieldText(c->inputValue, value);
  }
  if (m_ticketCombo) {
    m_ticketCombo->Show(ticketView);
    m_ticketCombo->SetEnabled(PaysByTicket() && !noTickets);
    if (ticketView) {
      m_ticketsProvider->Lock();
      auto selected = std::find_if(m_usableTickets.begin(), m_usableTickets.end(),
                                   [&](const auto& ticket) { return ticket.id == m_selectedTicketId; });
      if (m_selectedTicketId == 0 || selected == m_usableTickets.end()) selected = m_usableTickets.begin();
      m_selectedTicketId = selected->id;
      const TTndString<char> label = selected->name;
      m_ticketsProvider->Unlock();
      m_ticketCombo->SetText(label);
    }
  }
  UpdateBuyInAvailability();
  TndSetShown(c->depositButton, false);
  UpdateBalance();
  UpdateTimes();
}

void CTndPokerMttBuyInPopup::UpdateBalance() {
  SControls* c = Controls();
  if (c == nullptr) return;
  if (m_cashAllowed) {
    auto* balance = TableOf<ITndPokerDBBalanceTable>(kBalanceTableGuid);
    CTndPokerCurrencyFormatter* formatter = TndGetCurrencyFormatter();
    if (formatter != nullptr)
      TndSetFieldText(c->cashBalance, formatter->FormatEuro(balance != nullptr ? balance->GetEurAmount() : 0, 1));
    m_balanceVisibility.Apply(c->cashBalance, c->balanceHiddenIndicator);
  }
  TndSetShown(c->cashBalanceContainer, m_cashAllowed);
}

bool CTndPokerMttBuyInPopup::IsClosed(int64_t now) const {
  if (const CTndVariant* allowed = MemberPointer(m_record, "entryAllowed")) return !allowed->ToBool();
  return static_cast<int64_t>(std::min<uint64_t>(m_registrationCloses, std::numeric_limits<int64_t>::max())) < now;
}

void CTndPokerMttBuyInPopup::UpdateTimes() {
  SControls* c = Controls();
  if (c == nullptr) return;
  const int64_t now = TndGetServerTime();
  const int64_t start = static_cast<int64_t>(std::min<uint64_t>(m_startTime, std::numeric_limits<int64_t>::max()));
  const int64_t closes =
      static_cast<int64_t>(std::min<uint64_t>(m_registrationCloses, std::numeric_limits<int64_t>::max()));
  if (c->startsContainer != nullptr) {
    const bool before = now < start;
    if (before)
      TndSetFieldText(c->starts, StartDate(m_startTime, static_cast<int64_t>(TndGetUserTimeZoneOffsetMinutes()) * 60));
    c->startsContainer->SetVisible(before);
  }
  auto* tournaments = TableOf<ITndPokerDBTournamentsDataTable>(kTournamentsDataTableGuid);
  CTndVariant record;
  if (tournaments != nullptr && m_tournamentId != 0 && tournaments->GetTournament(m_tournamentId, record))
    m_record = record;
  const bool closed = IsClosed(now);
  if (c->runningContainer != nullptr) {
    if (now < start || closed) {
      c->runningContainer->SetVisible(false);
      if (closed) c->runningContainer->SetTimer(0, false);
    } else {
      TndSetFieldText(c->running, TndFormatDuration(static_cast<uint64_t>(now - start), false, true));
      c->runningContainer->SetVisible(true);
    }
  } else if (c->lateRegContainer != nullptr) {
    if (now < start || now >= closes || closed) {
      c->lateRegContainer->SetVisible(false);
      if (closed) c->lateRegContainer->SetTimer(0, false);
    } else {
      TndSetFieldText(c->lateReg, TndFormatDuration(static_cast<uint64_t>(closes - now), false, true));
      c->lateRegContainer->SetVisible(true);
    }
  }
  TndSetShown(c->registrationClosed, closed || closes < now);
  UpdateBuyInAvailability();
}

void CTndPokerMttBuyInPopup::UpdateBuyInAvailability() {
  SControls* c = Controls();
  if (c == nullptr) return;
  bool enabled = false;
  const bool shortPassword = m_passwordProtected && c->password != nullptr &&
                             static_cast<int32_t>(c->password->GetText().size()) < kMinimumPasswordLength;
  const CTndVariant* allowed = MemberPointer(m_record, "entryAllowed");
  if (shortPassword || (!m_cashAllowed && m_usableTickets.empty()) || (allowed != nullptr && !allowed->ToBool()) ||
      !m_buyInKnown) {
    enabled = false;
  } else {
    const int64_t closes =
        static_cast<int64_t>(std::min<uint64_t>(m_registrationCloses, std::numeric_limits<int64_t>::max()));
    enabled = TndGetServerTime() < closes;
    if (enabled) enabled = m_realityCheck.Allows(Jurisdiction());
  }
  SetEnabled(c->valueContainer, enabled);
  SetEnabled(c->buyInButton, enabled);
}

std::vector<uint32_t> CTndPokerMttBuyInPopup::TicketIdsToSend(const std::vector<uint32_t>& usable, uint32_t selected,
                                                              int32_t multiplier) {
  if (usable.empty()) return {};
  if (selected == 0) selected = usable.front();
  const size_t wanted = std::min<size_t>(static_cast<size_t>(std::max(multiplier, 1)), usable.size());
  std::vector<uint32_t> ids{selected};
  for (uint32_t id : usable) {
    if (ids.size() >= wanted) break;
    if (id != selected) ids.push_back(id);
  }
  return ids;
}

std::vector<uint32_t> CTndPokerMttBuyInPopup::UsableTicketIds() {
  std::vector<uint32_t> ids;
  m_ticketsProvider->Lock();
  for (const auto& ticket : m_usableTickets) ids.push_back(ticket.id);
  m_ticketsProvider->Unlock();
  return ids;
}

void CTndPokerMttBuyInPopup::Register() {
  SControls* c = Controls();
  if (c == nullptr) return;
  TTndString<char> password;
  if (m_passwordProtected && c->password != nullptr) {
    password = c->password->GetText();
    if (static_cast<int32_t>(password.size()) < kMinimumPasswordLength) return;
    c->password->SetEnabled(false);
  }
  SetEnabled(c->buyInButton, false);
  SetEnabled(c->valueContainer, false);
  TndSetShown(c->errorMessage, false);
  std::vector<uint32_t> ids;
  if (PaysByTicket()) {
    ids = TicketIdsToSend(UsableTicketIds(), m_selectedTicketId, m_multiplier);
    if (!ids.empty()) m_selectedTicketId = ids.front();
  }
  TndVariantVector tickets;
  for (uint32_t id : ids) {
    auto ticket = std::make_shared<CTndVariant>();
    ticket->SetUInt32(id);
    tickets.push_back(ticket);
  }
  TndSendAddPlayer(m_tournamentId, tickets, password, m_multiplier);
}

TTndString<char> CTndPokerMttBuyInPopup::LogoAssetId(const TTndString<char>& image, const TTndString<char>& baseUrl) {
  if (image.empty() || image.find('\\') != TTndString<char>::npos) return {};
  const bool url = image.starts_with("http://") || image.starts_with("https://");
  if (url) {
    if (baseUrl.empty() || !(baseUrl.starts_with("http://") || baseUrl.starts_with("https://"))) return {};
    const TTndString<char> base = baseUrl.ends_with('/') ? baseUrl : TTndString<char>(baseUrl + "/");
    if (!image.starts_with(base)) return {};
  } else if (image.find(':') != TTndString<char>::npos || image.starts_with('/')) {
    return {};
  }
  // No step out of the base on the way.
  const TTndString<char> path = url ? TTndString<char>(image.substr(image.find("://") + 3)) : image;
  size_t begin = 0;
  while (begin <= path.size()) {
    const size_t end = std::min(path.find('/', begin), path.size());
    const TTndString<char> part = path.substr(begin, end - begin);
    if (part == "." || part == "..") return {};
    begin = end + 1;
  }
  const size_t slash = image.rfind('/');
  const TTndString<char> name = slash == TTndString<char>::npos ? image : TTndString<char>(image.substr(slash + 1));
  if (name.empty() || name == "." || name == "..") return {};
  // Named by the whole link, as the tournament lobby names the same picture.
  const TTndString<char> base = baseUrl.ends_with('/') ? baseUrl : TTndString<char>(baseUrl + "/");
  return TndTournamentImageTextureId(url ? image : TTndString<char>(base + image));
}

void CTndPokerMttBuyInPopup::LoadLogo() {
  SControls* c = Controls();
  if (m_tournamentId == 0 || IsEmptyRecord(m_record) || c == nullptr || c->logo == nullptr || c->logo->GetTexture() ||
      !m_record.HasKey("image"))
    return;
  if (ShowLogoIfLoaded() || m_logoRequested) return;
  const TTndString<char> image = Text(Member(m_record, "image"));
  if (image.size() <= kShortestLogoImage) return;
  TTndString<char> base;
  if (ITndCommonDBAppConfigTable* config = TndGetAppConfigTable()) {
    CTndVariant section;
    if (config->GetValue("cachedFilesService", section)) base = Text(Member(section, "baseUrl"));
  }
  const TTndString<char> id = LogoAssetId(image, base);
  if (id.empty()) {
    libvint::TndEngineLog("[CTndPokerMttBuyInPopup::LoadLogo] A logo outside the configured base is refused");
    return;
  }
  if (!m_logoLoader) {
    m_logoLoader = std::make_unique<CCachedAssetsLoadingHelper>();
    m_logoLoader->SetOwner(nullptr, m_stage);
  }
  m_logoAssetId = id;
  CTndVariant texture;
  texture.SetKey("smoothing", true);
  texture.SetKey("mipmaps", true);
  texture.SetKey("duplicate", true);
  texture.SetKey("id", id);
  texture.SetKey("file", image);
  CTndVariant list;
  list.PushBack(texture);
  m_logoLoader->SetTextures(list);
  m_logoRequested = true;
  m_logoLoader->Start();
}

bool CTndPokerMttBuyInPopup::ShowLogoIfLoaded() {
  SControls* c = Controls();
  if (m_logoAssetId.empty() || c == nullptr || c->logo == nullptr) return false;
  auto* assets = libvint::TndFindAssetsManager();
  std::shared_ptr<libvint::ITexture> texture = assets != nullptr ? assets->GetTexture(m_logoAssetId) : nullptr;
  if (!texture) return false;
  CTndStageLock lock(m_stage);
  c->logo->SetTexture(texture);
  c->logo->SetVisible(true);
  return true;
}

void CTndPokerMttBuyInPopup::ReleaseLogo() {
  SControls* c = Controls();
  if (c == nullptr || c->logo == nullptr) return;
  c->logo->SetVisible(false);
  std::shared_ptr<libvint::ITexture> texture = c->logo->GetTexture();
  if (!texture) return;
  c->logo->SetTexture(nullptr);
  // Ours and the assets manager's: nobody else shows it.
  const bool unused = texture.use_count() <= 2;
  texture.reset();
  auto* assets = libvint::TndFindAssetsManager();
  if (unused && assets != nullptr && !m_logoAssetId.empty()) assets->ReleaseTexture(m_logoAssetId);
  m_logoAssetId.clear();
}

void CTndPokerMttBuyInPopup::UpdatePhaseInfo() {
  SControls* c = Controls();
  if (c == nullptr || c->phaseContainer == nullptr || c->phaseText == nullptr) return;
  bool set = false;
  if (m_record.HasKey("targetTournament") && m_record.HasKey("lastPlayedLevel")) {
    auto* tournaments = TableOf<ITndPokerDBTournamentsDataTable>(kTournamentsDataTableGuid);
    CTndVariant target;
    const int64_t targetId = NumberOf(Member(m_record, "targetTournament"));
    if (tournaments != nullptr && targetId > 0) tournaments->GetTournament(static_cast<uint64_t>(targetId), target);
    const int64_t time = NumberOf(Member(target, "time"));
    if (time > 0 && !IsAbsent(m_phaseWithDate)) {
      TTndString<char> date;
      // Beyond a day either way the helper takes the player's own zone.
      TndFormatDateTime(date, static_cast<uint64_t>(time), nullptr, 0,
                        static_cast<int32_t>(std::clamp<int64_t>(m_timeZoneOffset, -86400, 86400)),
                        TndLobbyLocalizer(nullptr));
      TTndString<char> text = Localized(m_phaseWithDate.ToString().c_str());
      const size_t at = text.find("{0}");
      if (at != TTndString<char>::npos) text = text.substr(0, at) + date + text.substr(at + 3);
      c->phaseText->SetText(text);
      set = true;
    } else if (!IsAbsent(m_phaseNoDate)) {
      c->phaseText->SetText(Localized(m_phaseNoDate.ToString().c_str()));
      set = true;
    }
  }
  c->phaseContainer->SetVisible(set);
}

bool CTndPokerMttBuyInPopup::Show(bool show) {
  if (show || !m_shown || m_stage == nullptr) return false;
  CTndStageLock lock(m_stage);
  m_record = CTndVariant();
  m_tags.clear();
  m_tournamentId = 0;
  m_selectedTicketId = 0;
  m_buyInKnown = false;
  m_shown = false;
  if (m_ticketCombo) m_ticketCombo->SetDataProvider(nullptr);
  if (m_avatarSelector) m_avatarSelector->Show(false);
  StopTimers();
  if (SControls* c = Controls()) TndSetShown(c->root, false);
  ReleaseLogo();
  m_realityCheck.Release();
  return true;
}

int32_t CTndPokerMttBuyInPopup::OnClick(libvint::IDisplayObject* sender) {
  SControls* c = Controls();
  if (m_avatarSelector) m_avatarSelector->CloseList();
  if (m_ticketCombo) m_ticketCombo->CloseList();
  if (TndIsSender(sender, c->closeButton) || TndIsSender(sender, c->outerTouchArea)) {
    Show(false);
    PostFromStage(VRM_TNDPOKERLIB_MTT_BUYIN_DONE, CTndVariant());
    return 0;
  }
  CTndStageLock lock(m_stage);
  if (m_balanceVisibility.RevealOnClick(TndIsSender(sender, c->balanceHiddenIndicator),
                                        TndIsSender(sender, c->cashBalanceContainer))) {
    UpdateBalance();
    return 0;
  }
  if (TndIsSender(sender, c->cashBalanceContainer)) return 0;
  if (TndIsSender(sender, c->buyInButton) || TndIsSender(sender, c->valueContainer)) {
    if (sender->IsEnabled()) Register();
    return 0;
  }
  if (TndIsSender(sender, c->depositButton)) {
    TndSetShown(c->valueContainer, true);
    TndSetShown(c->depositButton, false);
    const TTndString<char> link = Text(Member(c->depositButton->GetTag(), "linkId"));
    TndOpenLink(link.empty() ? Text(Member(c->depositButton->GetTag(), "link")) : link, false);
    return -1;
  }
  if (TndIsSender(sender, c->cashButton) || TndIsSender(sender, c->ticketButton)) {
    m_payByCash = TndIsSender(sender, c->cashButton);
    SetupMultiplierSlider(m_multiplier);
    UpdateBuyInInfo();
    return 0;
  }
  if (TndIsSender(sender, c->maxCounter) || TndIsSender(sender, c->minCounter)) {
    if (c->slider != nullptr) {
      if (TndIsSender(sender, c->maxCounter)) {
        c->slider->SetToMax();
      } else {
        c->slider->SetToMin();
      }
    }
    return 0;
  }
  return -1;
}

void CTndPokerMttBuyInPopup::ShowRegistrationError(const CTndVariant& data) {
  SControls* c = Controls();
  if (c == nullptr) return;
  const CTndVariant* code = MemberPointer(data, "errorcode");
  if (code != nullptr) {
    const TTndString<char> errorCode =
        code->GetType() == CTndVariant::TYPE_STRING ? code->ToString() : TTndString<char>();
    TTndString<char> textId = "message." + errorCode;
    if (errorCode.find("INSUFFICIENT_FUNDS") != TTndString<char>::npos) {
      TndSetShown(c->valueContainer, false);
      TndSetShown(c->depositButton, true);
      textId += "_MAKE_DEPOSIT";
    }
    TndSetFieldText(c->errorMessage, Localized(textId.c_str()));
    TndSetShown(c->errorMessage, true);
  }
  if (m_passwordProtected && c->password != nullptr) c->password->SetEnabled(true);
  UpdateBuyInAvailability();
}

int32_t CTndPokerMttBuyInPopup::OnOwnStageMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                  const CTndVariant& data) {
  SControls* c = Controls();
  switch (id) {
    case kTimer:
      if (TndIsSender(sender, c->runningContainer) || TndIsSender(sender, c->lateRegContainer)) {
        CTndStageLock lock(m_stage);
        UpdateTimes();
      }
      return -1;
    case kClick:
      return OnClick(sender);
    case kTextChanged:
      if (m_passwordProtected && TndIsSender(sender, c->password)) {
        CTndStageLock lock(m_stage);
        UpdateBuyInAvailability();
      }
      return -1;
    case kEnterPressed:
      if (m_passwordProtected && TndIsSender(sender, c->password)) {
        CTndStageLock lock(m_stage);
        if (c->buyInButton == nullptr || c->buyInButton->IsEnabled()) Register();
      }
      return -1;
    case kListItemClicked: {
      if (!TndIsSender(sender, c->ticketSelector)) return -1;
      const int64_t index = NumberOf(Member(data, "selection"));
      if (index >= 0 && m_ticketsProvider) {
        m_ticketsProvider->Lock();
        if (index < static_cast<int64_t>(m_usableTickets.size()))
          m_selectedTicketId = m_usableTickets[static_cast<size_t>(index)].id;
        m_ticketsProvider->Unlock();
        CTndStageLock lock(m_stage);
        UpdateBuyInInfo();
      }
      return 0;
    }
    case VRM_TNDPOKERLIB_CACHED_ASSETS_READY:
      if (m_logoLoader && data.ToUInt64() == reinterpret_cast<uintptr_t>(m_logoLoader.get())) {
        m_logoRequested = false;
        ShowLogoIfLoaded();
      }
      return -1;
    default:
      return -1;
  }
}

int32_t CTndPokerMttBuyInPopup::OnBroadcast(uint32_t id, const CTndVariant& data) {
  const bool ownRequest = m_realityCheck.IsOwn(NumberOf(data));
  switch (id) {
    case kAssetsLoaded:
    case kAssetsCanceled:
      if (m_logoLoader && NumberOf(data) == m_logoLoader->GetRequestId()) {
        m_logoRequested = false;
        ShowLogoIfLoaded();
        return 0;
      }
      return -1;
    case VRM_TNDPOKERLIB_CACHED_ASSETS_READY:
      if (m_logoLoader && data.ToUInt64() == reinterpret_cast<uintptr_t>(m_logoLoader.get())) {
        m_logoRequested = false;
        ShowLogoIfLoaded();
      }
      return -1;
    case kLanguageLoaded: {
      CTndStageLock lock(m_stage);
      UpdateBuyInInfo();
      UpdatePhaseInfo();
      return -1;
    }
    case VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED:
      if (const CTndVariant* offset = MemberPointer(data, "timeZoneOffset")) {
        m_timeZoneOffset = NumberOf(*offset) * 60;
        CTndStageLock lock(m_stage);
        UpdatePhaseInfo();
      }
      return -1;
    case VRM_TNDPOKERLIB_DB_TOURNAMENT_TICKETS_UPDATED: {
      CTndStageLock lock(m_stage);
      RefreshTickets();
      UpdateBuyInInfo();
      return -1;
    }
    case VRM_TNDPOKERLIB_TOURNAMENT_REGISTERED:
      Show(false);
      return -1;
    case VRM_TNDPOKERLIB_TOURNAMENT_REGISTRATION_FAILED: {
      CTndStageLock lock(m_stage);
      ShowRegistrationError(data);
      return -1;
    }
    case VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_READY:
      if (ownRequest) PostFromStage(VRM_TNDPOKERLIB_SHOW_REALITY_CHECK_NL, data);
      return 0;
    case VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_ERROR:
      if (ownRequest) CTndBuyInRealityCheck::PostErrorBox(m_stage);
      Show(false);
      return 0;
    case VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_ACKNOWLEDGED:
      if (ownRequest) {
        m_realityCheck.Acknowledge();
        CTndStageLock lock(m_stage);
        UpdateBuyInAvailability();
      }
      return 0;
    default:
      return -1;
  }
}

int32_t CTndPokerMttBuyInPopup::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (!m_shown) return -1;
  if (m_avatarSelector && m_avatarSelector->OnMessage(sender, id, data) == 0) return 0;
  if (m_ticketCombo && m_ticketCombo->OnMessage(sender, id, data) == 0) return 0;
  SControls* c = Controls();
  if (c == nullptr) return -1;
  // Esc is a click on the close button.
  if (c->closeButton != nullptr && TndIsEscapeKeyDown(sender, id, data)) return OnClick(c->closeButton);
  if (sender != nullptr) return sender->GetStage() == m_stage ? OnOwnStageMessage(sender, id, data) : -1;
  return OnBroadcast(id, data);
}

void CTndPokerMttBuyInPopup::SetOrientation(int32_t orientation, int32_t extra) {
  if (m_avatarSelector) m_avatarSelector->SetOrientation(orientation, extra);
  if (m_ticketCombo) m_ticketCombo->SetOrientation(orientation, extra);
  if (!m_shown) return;
  CTndStageLock lock(m_stage);
  SControls* c = Controls();
  if (c == nullptr) return;
  if (c->password != nullptr) {
    c->password->SetFocused(false);
    m_savedPassword = c->password->GetText();
  }
  StopTimers();
  if (c->logo != nullptr) {
    c->logo->SetVisible(false);
    c->logo->RefreshTexture();
  }
  TndSetShown(c->root, false);
}

void CTndPokerMttBuyInPopup::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (stage == nullptr) return;
  if (m_avatarSelector) m_avatarSelector->Resize(orientation, stage);
  if (m_ticketCombo) m_ticketCombo->Resize(orientation, stage);
  if (!m_shown) return;
  CTndStageLock lock(stage);
  BindControls(stage);
  SControls* c = Controls();
  if (c == nullptr) return;
  SetupMultiplierSlider(m_multiplier);
  StartTimer();
  UpdateBuyInInfo();
  UpdatePhaseInfo();
  LoadLogo();
  m_ticketsProvider->SetOrientation(orientation);
  TndSetShown(c->passwordContainer, m_passwordProtected);
  if (c->password != nullptr) {
    c->password->SetText(m_savedPassword);
    c->password->SetEnabled(true);
  }
  TndSetShown(c->root, true);
}

}  // namespace tndpokerlib
