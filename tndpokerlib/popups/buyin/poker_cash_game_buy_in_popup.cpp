#include "tndpokerlib/controls/display_object_helpers.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/buyin/poker_cash_game_buy_in_popup.h"

#include <algorithm>
#include <cmath>

#include "foundation/client_log.h"
#include "foundation/numeric_cast.h"
#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/istage.h"
#include "libvint/core/iwindows_manager.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/edit_box.h"
#include "tndpokerlib/controls/check_box2.h"
#include "tndpokerlib/controls/slider.h"
#include "tndpokerlib/controls/toggle.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_balance_table.h"
#include "tndpokerlib/data/ipoker_db_cash_games_tickets_table.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"
#include "tndpokerlib/lobby/helpers/lobby_helper_lookups.h"
#include "tndpokerlib/lobby/stage_bindings.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/popups/buyin/combo_box_helper.h"
#include "tndpokerlib/popups/buyin/popup_avatar_selector.h"
#include "tndpokerlib/popups/buyin/popup_stage_binding.h"
#include "tndpokerlib/popups/buyin/typed_amount.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/ipoker_jurisdiction_service.h"
#include "tndpokerlib/services/ipoker_tables_manager.h"
#include "tndpokerlib/services/poker_currency_formatter.h"
#include "tndpokerlib/shell/escape_key.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/tablecore/poker_table.h"
#include "tndpokerlib/tablecore/poker_table_data_player_state.h"

namespace tndpokerlib {

namespace {

using libvint::CDisplayObject;
using TndRecord::Element;
using TndRecord::Elements;
using TndRecord::Member;
using TndRecord::MemberPointer;
using TndRecord::Text;

constexpr uint32_t kClick = 514;
constexpr uint32_t kMouseWheel = 522;
constexpr uint32_t kEnterPressed = 2307;
constexpr uint32_t kFocusGained = 2310;
constexpr uint32_t kFocusLost = 2311;
constexpr uint32_t kListItemClicked = 4098;
constexpr uint32_t kLanguageLoaded = 4108;

template <class T>
T* Typed(CDisplayObject* object) {
  return dynamic_cast<T*>(object);
}

libvint::ITextField* TextPart(CDisplayObject* object) {
  if (object == nullptr) return nullptr;
  if (auto* text = dynamic_cast<libvint::ITextField*>(object)) return text;
  return static_cast<libvint::ITextField*>(object->QueryKind(5));
}

CTndVariant Int64Of(int64_t value) {
  CTndVariant variant;
  variant.SetInt64(value);
  return variant;
}

CTndVariant FloatOf(double value) {
  CTndVariant variant;
  variant.SetFloat(static_cast<float>(value));
  return variant;
}

// A request id of any numeric, boolean or text variant, never throwing.
int64_t RequestIdOf(const CTndVariant& data) { return data.ToInt64(); }

}  // namespace

CTndPokerCashGameBuyInPopup::CTndPokerCashGameBuyInPopup(ITndPokerTable* table) : m_table(table) {
  ITndPokerAppDB* store = TndGetPokerDataStore();
  m_balance = FindTable<ITndPokerDBBalanceTable>(store, kBalanceTableGuid);
  m_cashGames = FindTable<ITndPokerDBCashGamesTable>(store, kCashGamesTableGuid);
  m_cashGameTickets = FindTable<ITndPokerDBCashGamesTicketsTable>(store, kCashGamesTicketsTableGuid);
  m_userSettings = FindTable<ITndCommonDBUserSettingsTable>(store, kUserSettingsTableGuid);
}

CTndPokerCashGameBuyInPopup::~CTndPokerCashGameBuyInPopup() {
  m_avatarSelector.reset();
  m_ticketCombo.reset();
  m_layouts.clear();
}

ITndPokerJurisdictionService* CTndPokerCashGameBuyInPopup::Jurisdiction() const {
  ITndPokerJurisdictionService* service = nullptr;
  TndQueryPokerService(kJurisdictionServiceGuid, &service);
  return service;
}

ITndPokerTablesManager* CTndPokerCashGameBuyInPopup::TablesManager() const {
  ITndPokerTablesManager* manager = nullptr;
  TndQueryPokerService(kTablesManagerGuid, &manager);
  return manager;
}

libvint::CLangLocalizer* CTndPokerCashGameBuyInPopup::Localizer() const { return TndLobbyLocalizer(nullptr); }

TTndString<char> CTndPokerCashGameBuyInPopup::Amount(int64_t amount, int32_t style) const {
  return m_table != nullptr ? m_table->FormatAmount(amount, style) : TTndString<char>();
}

void CTndPokerCashGameBuyInPopup::PostFromStage(uint32_t id, const CTndVariant& data) {
  TndPostFromPopupStage(m_stage, id, data);
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerCashGameBuyInPopup::GetRootObject() {
  return TndBoundPopupRoot(Children());
}

bool CTndPokerCashGameBuyInPopup::Create(const std::shared_ptr<libvint::IDisplayObject>& parent,
                                         const CTndVariant& definitions) {
  if (!parent || parent->GetStage() == nullptr) return false;
  m_name = parent->GetName();
  if (m_name.empty()) return false;
  auto* parentObject = dynamic_cast<CDisplayObject*>(parent.get());
  if (parentObject == nullptr) return false;
  parentObject->SetVisible(false);
  m_shown = false;
  CTndVariant configuration = parentObject->GetTag();
  const TTndString<char>& configurationId = Text(Member(configuration, "configurationId"));
  if (!configurationId.empty()) {
    const CTndVariant* record = MemberPointer(definitions, configurationId.c_str());
    if (record != nullptr && TndRecord::IsMap(*record)) configuration = *record;
  }
  if (!LoadConfiguration(configuration, definitions)) return false;
  m_autoTopUpAvailable = !TndIsJurisdictionListed("cashGamesAutoTopUpExcludedJurisdictions");
  libvint::IStage* stage = parent->GetStage();
  CTndStageLock lock(stage);
  m_stage = stage;
  BindLayout(stage);
  m_avatarSelector = CPopupAvatarSelector::MakeHidden(stage, m_name, definitions);
  return true;
}

bool CTndPokerCashGameBuyInPopup::LoadConfiguration(const CTndVariant& record, const CTndVariant& definitions) {
  const TTndString<char>& prefix = Text(Member(record, "ticketsListProviderPrefix"));
  if (prefix.empty()) return false;
  m_ticketsProvider = std::make_shared<CTndPokerCashGameBuyInPopupTicketsListDataProvider>(this);
  if (!m_ticketsProvider->Init(definitions, prefix)) {
    m_ticketsProvider.reset();
    return false;
  }
  if (const CTndVariant* normal = MemberPointer(record, "colorTicketListItemNormal")) {
    const uint32_t color = static_cast<uint32_t>(normal->ToInt64());
    m_ticketsProvider->SetNormalColor(color);
  }
  if (const CTndVariant* selected = MemberPointer(record, "colorTicketListItemSelected")) {
    const uint32_t color = static_cast<uint32_t>(selected->ToInt64());
    m_ticketsProvider->SetSelectedColor(color);
  }
  return true;
}

void CTndPokerCashGameBuyInPopup::BindLayout(libvint::IStage* stage) {
  if (stage == nullptr) return;
  std::unique_ptr<SChildren>& slot = m_layouts[stage];
  if (slot && slot->root != nullptr) {
    m_current = slot.get();
    return;
  }
  slot = NewChildrenRecord();
  SChildren& c = *slot;
  auto find = [&](const char* suffix) { return TndFindStageChild(stage, m_name, suffix); };
  c.root = find("");
  c.outsideTouchArea = find("OutsideTouchArea");
  c.container = find("Container");
  c.closeButton = find("ButtonClose");
  c.movableArea = find("MainMoveableArea");
  c.ticketSelectionContainer = find("TicketSelectionContainer");
  c.ticketSelector = find("TicketSelector");
  c.stakesText = Typed<libvint::CTextField>(find("TextStakesValue"));
  c.gameTypeText = Typed<libvint::CTextField>(find("TextGameTypeValue"));
  c.ticketBalanceContainer = find("TicketBalanceContainer");
  c.ticketBalanceText = Typed<libvint::CTextField>(find("TextTicketBalanceValue"));
  c.cashBalanceContainer = find("CashBalanceContainer");
  c.cashBalanceText = Typed<libvint::CTextField>(find("TextCashBalanceValue"));
  c.balanceHiddenIndicator = find("BalanceHiddenIndicator");
  c.paymentMethodLayout = find("PaymentMethodSubLayout");
  c.cashButton = find("PaymentMethodCashButton");
  c.ticketButton = Typed<CCheckBox2>(find("PaymentMethodTicketButton"));
  c.sliderContainer = find("SliderContainer");
  c.minContainer = find("MinBuyInContainer");
  c.maxContainer = find("MaxBuyInContainer");
  c.minText = Typed<libvint::CTextField>(find("TextMinBuyInValue"));
  c.maxText = Typed<libvint::CTextField>(find("TextMaxBuyInValue"));
  c.slider = Typed<CSlider>(find("Slider"));
  c.valueContainer = find("ValueContainer");
  c.inputText = Typed<libvint::CTextField>(find("InputValueText"));
  c.inputBox = Typed<libvint::CEditBox>(find("InputValue"));
  c.buyInButton = find("ButtonBuyIn");
  c.depositButton = find("ButtonDeposit");
  c.autoTopUpContainer = find("AutoTopUpContainer");
  c.autoTopUpToggle = Typed<CToggle>(find("AutoTopUpToggle"));
  c.autoTopUpStatusText = Typed<libvint::CTextField>(find("AutoTopUpStatusText"));
  c.footerText = Typed<libvint::CTextField>(find("BottomInfoText"));
  // The objects it acts on when clicked take the pointer.
  for (CDisplayObject* target :
       {c.outsideTouchArea, c.closeButton, c.cashButton, static_cast<CDisplayObject*>(c.ticketButton), c.minContainer,
        c.maxContainer, c.valueContainer, c.buyInButton, c.depositButton, c.balanceHiddenIndicator,
        c.cashBalanceContainer})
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
  BindExtraChildren(stage, &c);
  m_current = &c;
}

bool CTndPokerCashGameBuyInPopup::FromOwnStage(libvint::IDisplayObject* sender) const {
  return sender != nullptr && m_stage != nullptr && sender->GetStage() == m_stage;
}

int64_t CTndPokerCashGameBuyInPopup::GetSliderValue() const {
  SChildren* c = Children();
  return c != nullptr && c->slider != nullptr ? c->slider->GetValue() : 0;
}

bool CTndPokerCashGameBuyInPopup::IsBuyInEnabled() const {
  SChildren* c = Children();
  return c != nullptr && c->buyInButton != nullptr && c->buyInButton->IsEnabled();
}

bool CTndPokerCashGameBuyInPopup::Show(bool show) {
  if (show == m_shown || m_stage == nullptr || Children() == nullptr) return false;
  CTndStageLock lock(m_stage);
  if (show) {
    BindLayout(m_stage);
    ApplyAvatarSelectionLayout(true);
    UpdateGameTexts();
    UpdateFooter();
    m_balanceVisibility.Reset(m_userSettings);
    if (m_mode == 0) {
      m_payWithCash = m_tickets.empty() && m_seatTicketValue < 0;
    } else if (!m_firstBuyInWithCash) {
      RefreshTicketValue(m_selectedTicketId);
    }
    // A table made before the player logged in to another account must not keep the old answer.
    m_autoTopUpAvailable = !TndIsJurisdictionListed("cashGamesAutoTopUpExcludedJurisdictions");
    RecalculateLimits();
    SetSliderPosition(GetDefaultFraction(), false);
    UpdatePaymentSection();
    if (m_ticketsProvider) {
      if (m_selectedTicketId != 0) m_ticketsProvider->SetSelectedTicket(m_selectedTicketId);
      if (!m_ticketsProvider->SetOrientation(libvint::CDevice::GetInstance()->GetOrientation()))
        m_ticketsProvider->NotifyDataSetChanged();
    }
    if (m_ticketCombo) m_ticketCombo->SetDataProvider(m_ticketsProvider);
    if (m_avatarSelector) {
      if (m_mode == 0) {
        m_avatarSelector->SetLocked(false);
        m_avatarSelector->SetEnabled(true);
      } else {
        m_avatarSelector->SetLocked(true);
        m_avatarSelector->SetEnabled(false);
        CTndPokerDataTableState* state = m_table != nullptr ? m_table->GetDataTableState() : nullptr;
        CTndPokerTableDataPlayerState* seat = state != nullptr ? state->GetPlayerState(0) : nullptr;
        if (seat != nullptr) m_avatarSelector->ShowFixedIdentity(seat->GetAlias(), seat->GetAvatarId());
      }
      m_avatarSelector->Show(true);
    }
    if (m_autoTopUpAvailable) {
      UpdateAutoTopUpToggle();
    } else {
      TndSetShown(Children()->autoTopUpContainer, false);
    }
    TndSetShown(Children()->root, true);
  } else {
    TndSetShown(Children()->root, false);
    if (m_avatarSelector) m_avatarSelector->Show(false);
    if (m_ticketCombo) m_ticketCombo->Show(false);
    if (m_openedByLowStack || m_mode == 0)
      PostFromStage(VRM_TNDPOKERLIB_TABLE_ATTENTION_CLEARED,
                    CTndVariant(m_table != nullptr ? m_table->GetInstanceId() : TTndString<char>()));
    m_openedByLowStack = false;
    if (m_mode == 0) m_realityCheck.Release();
  }
  m_shown = show;
  return true;
}

bool CTndPokerCashGameBuyInPopup::ReadRange(const CTndVariant& request, const char* key, int64_t& low,
                                            int64_t& high) const {
  const CTndVariant& range = Member(request, key);
  // A malformed range from the server is ignored rather than trusted.
  if (!TndRecord::IsArray(range) || range.Count() != 2) return false;
  const int64_t a = Element(range, 0).ToInt64();
  const int64_t b = Element(range, 1).ToInt64();
  if (a < 0 || a > b) return false;
  low = a;
  high = b;
  return true;
}

void CTndPokerCashGameBuyInPopup::ShowForBuyIn(const CTndVariant& request, uint64_t ticketId) {
  const CTndVariant& offered = Member(request, "tickets");
  if (TndRecord::IsArray(offered)) {
    std::vector<std::shared_ptr<CTndVariant>> copy;
    for (const TndVariantPtr& ticket : Elements(offered))
      if (ticket) copy.push_back(std::make_shared<CTndVariant>(*ticket));
    // An id not among the tickets selects the first one, as id 0 does.
    const CTndVariant* chosen = copy.empty() ? nullptr : copy.front().get();
    if (ticketId != 0) {
      for (const std::shared_ptr<CTndVariant>& ticket : copy) {
        const CTndVariant* id = MemberPointer(*ticket, "ticketid");
        if (id != nullptr && id->ToUInt64() == ticketId) {
          chosen = ticket.get();
          break;
        }
      }
    }
    if (chosen != nullptr) {
      if (const CTndVariant* id = MemberPointer(*chosen, "ticketid")) m_selectedTicketId = id->ToUInt64();
      if (const CTndVariant* value = MemberPointer(*chosen, "currentvalue")) m_selectedTicketValue = value->ToInt64();
    }
    CTndStageLock lock(m_stage);
    m_tickets = std::move(copy);
  }
  LoadCashGameRecord();
  int64_t low = 0;
  int64_t high = 0;
  if (ReadRange(request, "realbuyrange", low, high)) {
    m_realBuyRangeMin = low;
    m_realBuyRangeMax = high;
    if (m_fastCash) {
      m_buyRangeMin = low;
      m_buyRangeMax = high;
    }
  }
  m_mode = 0;
  Show(true);
}

void CTndPokerCashGameBuyInPopup::ShowForTopUp(const CTndVariant& request) {
  m_openedByLowStack = true;
  LoadCashGameRecord();
  int64_t low = 0;
  int64_t high = 0;
  if (m_fastCash && ReadRange(request, "buyrange", low, high)) {
    m_buyRangeMin = low;
    m_buyRangeMax = high;
    m_tableStack = 0;
  }
  Show(true);
  CTndStageLock lock(m_stage);
  if (SChildren* c = Children(); c != nullptr && c->buyInButton != nullptr) c->buyInButton->SetEnabled(true);
  m_pendingTopUp = 0;
}

void CTndPokerCashGameBuyInPopup::SetTableStack(int64_t amount) {
  if (amount == m_tableStack || m_openedByLowStack) return;
  m_tableStack = amount;
  if (!m_shown) return;
  CTndStageLock lock(m_stage);
  RecalculateLimits();
  UpdatePaymentSection();
}

void CTndPokerCashGameBuyInPopup::LoadCashGameRecord() {
  if (m_cashGame.id != 0 || m_cashGames == nullptr || m_table == nullptr) return;
  std::shared_ptr<const ITndPokerTable::CPokerTableParameters> parameters = m_table->GetTableParameters();
  if (!parameters || parameters->cashGameId <= 0) return;
  __SCashGameDBTableRecord__ record;
  if (!m_cashGames->GetCashGame(static_cast<uint32_t>(parameters->cashGameId), record)) return;
  m_cashGame = record;
  if (m_buyRangeMin < 1) m_buyRangeMin = static_cast<int64_t>(record.minimumBuyIn);
  if (m_buyRangeMax < 1) m_buyRangeMax = static_cast<int64_t>(record.maximumBuyIn);
  m_fastCash = record.variant == "lumora";
}

int64_t CTndPokerCashGameBuyInPopup::GetAvailableFunds() {
  if (!m_payWithCash) return m_selectedTicketValue;
  return m_balance != nullptr ? m_balance->GetEurAmount() : 0;
}

int64_t CTndPokerCashGameBuyInPopup::GetMinimumAmount() const {
  if (m_minToBuy <= 0) return m_minToBuy;
  return std::min(m_minToBuy, m_maxToBuy);
}

void CTndPokerCashGameBuyInPopup::EvaluateRealityCheck(bool& enabled) {
  // Without the service the request in hand does not hold the purchase.
  if (ITndPokerJurisdictionService* service = Jurisdiction()) enabled = m_realityCheck.Allows(service);
}

void CTndPokerCashGameBuyInPopup::RecalculateLimits() {
  LoadCashGameRecord();
  const int64_t funds = GetAvailableFunds();
  const bool real = m_mode == 0 && m_payWithCash && m_realBuyRangeMax != -1;
  const int64_t low = real ? m_realBuyRangeMin : m_buyRangeMin;
  const int64_t high = real ? m_realBuyRangeMax : m_buyRangeMax;
  m_minToBuy = std::max<int64_t>(0, low - m_tableStack);
  m_maxToBuy = std::max<int64_t>(0, std::min(high - m_tableStack, funds));
  const bool affordable = funds != 0 && !(m_tableStack == 0 && funds < m_minToBuy);
  SChildren* c = Children();
  if (c == nullptr) return;
  if (c->slider != nullptr) {
    // A small blind of 0 would leave the slider on a stale range.
    const int64_t step = std::max<int64_t>(1, static_cast<int64_t>(m_cashGame.smallBlind));
    c->slider->SetRange(GetMinimumAmount(), m_maxToBuy, step);
  }
  TndSetShown(c->sliderContainer, GetMinimumAmount() < m_maxToBuy);
  TndSetShown(c->valueContainer, affordable);
  TndSetShown(c->depositButton, !affordable);
  TndSetShown(c->autoTopUpContainer, affordable && m_autoTopUpAvailable);
  if (c->buyInButton == nullptr) return;
  bool enabled = funds >= m_minToBuy;
  if (m_mode == 0 && enabled) EvaluateRealityCheck(enabled);
  c->buyInButton->SetEnabled(enabled);
}

void CTndPokerCashGameBuyInPopup::SetSliderPosition(float fraction, bool remember) {
  SChildren* c = Children();
  CSlider* slider = c != nullptr ? c->slider : nullptr;
  if (m_mode != 0) {
    if (slider != nullptr) slider->SetValue(std::max<int64_t>(0, m_maxToBuy + m_targetStack - m_buyRangeMax));
    return;
  }
  const double clamped = std::isfinite(fraction) ? std::clamp(static_cast<double>(fraction), 0.0, 1.0) : 0.0;
  if (slider != nullptr) {
    const double span = static_cast<double>(m_buyRangeMax - m_buyRangeMin);
    slider->SetValue(m_buyRangeMin + TndClampToInteger<int64_t>(span * clamped));
  }
  if (remember && m_userSettings != nullptr) m_userSettings->SetValue("buyChipsDefault", FloatOf(clamped));
}

float CTndPokerCashGameBuyInPopup::GetDefaultFraction() {
  CTndVariant stored;
  if (m_userSettings == nullptr || !m_userSettings->GetValue("buyChipsDefault", stored)) return 0.0f;
  // A synchronised setting may hold anything.
  const double value = stored.IsNumber() || stored.GetType() == CTndVariant::TYPE_STRING ? stored.ToDouble() : 0.0;
  return std::isfinite(value) ? static_cast<float>(std::clamp(value, 0.0, 1.0)) : 0.0f;
}

int64_t CTndPokerCashGameBuyInPopup::GetChosenAmount() {
  SChildren* c = Children();
  return c != nullptr && c->slider != nullptr ? c->slider->GetValue() : GetMinimumAmount();
}

void CTndPokerCashGameBuyInPopup::UpdateGameTexts() {
  LoadCashGameRecord();
  SChildren* c = Children();
  if (c == nullptr) return;
  if (m_cashGame.id != 0) {
    TndSetFieldText(c->stakesText,
                    TTndString<char>::Format("%s/%s", Amount(static_cast<int64_t>(m_cashGame.smallBlind), 2).c_str(),
                                             Amount(static_cast<int64_t>(m_cashGame.bigBlind), 2).c_str()));
    const bool omaha = m_cashGame.game == "Omaha";
    const char* langId = "common.gameType.texas";
    if (m_fastCash) {
      langId = omaha ? "common.variant.lumoraOmaha" : "common.variant.lumoraTexas";
    } else if (omaha) {
      langId = "common.gameType.omaha";
    }
    libvint::CLangLocalizer* localizer = Localizer();
    const TTndString<char> text = localizer != nullptr ? localizer->GetText(langId, false) : TTndString<char>();
    TndSetFieldText(c->gameTypeText,
                    m_fastCash ? text : TTndString<char>::Format("%s %s", text.c_str(), m_cashGame.type.c_str()));
  }
  if (libvint::ITextField* label = TextPart(c->buyInButton))
    label->SetLangIdText(m_mode == 1 ? "table.buyin.buttons.rebuy" : "table.buyin.buttons.buyIn");
}

void CTndPokerCashGameBuyInPopup::UpdateCashBalance() {
  SChildren* c = Children();
  if (!m_payWithCash || c == nullptr) return;
  if (m_balanceVisibility.IsVisible() && c->cashBalanceText != nullptr) {
    CTndPokerCurrencyFormatter* formatter = TndGetCurrencyFormatter();
    if (formatter != nullptr && m_balance != nullptr)
      c->cashBalanceText->SetText(formatter->FormatEuro(m_balance->GetEurAmount(), 1));
  }
  m_balanceVisibility.Apply(c->cashBalanceText, c->balanceHiddenIndicator);
}

void CTndPokerCashGameBuyInPopup::UpdatePaymentSection() {
  LoadCashGameRecord();
  SChildren* c = Children();
  if (m_cashGame.id == 0 || c == nullptr) return;
  const bool choiceAllowed = m_mode == 0 || !m_firstBuyInWithCash;
  TndSetShown(c->paymentMethodLayout, !m_tickets.empty() && m_seatTicketValue < 0 && choiceAllowed);
  TndSetShown(c->ticketSelectionContainer, !m_payWithCash && choiceAllowed);
  TndSetShown(c->ticketBalanceContainer, !m_payWithCash && choiceAllowed);
  TndSetShown(c->cashBalanceContainer, m_payWithCash);
  if (m_ticketCombo) {
    m_ticketCombo->Show(!m_payWithCash && choiceAllowed);
    m_ticketCombo->SetEnabled(!m_payWithCash && m_seatTicketValue < 0 && m_tickets.size() >= 2);
  }
  if (c->cashButton != nullptr) c->cashButton->SetSelected(m_payWithCash);
  if (c->ticketButton != nullptr) {
    c->ticketButton->SetSelected(!m_payWithCash);
    libvint::CLangLocalizer* localizer = Localizer();
    const TTndString<char> label =
        localizer != nullptr ? localizer->GetText("table.buyin.buttons.ticket", false) : TTndString<char>();
    c->ticketButton->SetText(
        TTndString<char>::Format("%s (%d)", label.c_str(), static_cast<int32_t>(m_tickets.size())));
  }
  if (m_payWithCash || !choiceAllowed) {
    UpdateCashBalance();
  } else {
    const CTndVariant* selected = nullptr;
    for (const std::shared_ptr<CTndVariant>& ticket : m_tickets) {
      const CTndVariant* id = MemberPointer(*ticket, "ticketid");
      if (id != nullptr && id->ToUInt64() == m_selectedTicketId) selected = ticket.get();
    }
    if (selected != nullptr) {
      if (m_ticketCombo) {
        TTndString<char> label = Text(Member(*selected, "campaigndesc"));
        if (label.empty()) label = Text(Member(*selected, "name"));
        if (!label.empty())
          label += TTndString<char>::Format(" (%s)", Amount(Member(*selected, "startvalue").ToInt64(), 2).c_str());
        m_ticketCombo->SetText(label);
      }
      if (const CTndVariant* value = MemberPointer(*selected, "currentvalue"))
        TndSetFieldText(c->ticketBalanceText, Amount(value->ToInt64(), 3));
    }
  }
  TndSetFieldText(c->minText, Amount(m_minToBuy, 3));
  const TTndString<char> local = Amount(m_maxToBuy, 5);
  TndSetFieldText(c->maxText, local.empty()
                                  ? Amount(m_maxToBuy, 2)
                                  : TTndString<char>::Format("(%s) %s", local.c_str(), Amount(m_maxToBuy, 2).c_str()));
  if (c->outsideTouchArea != nullptr) c->outsideTouchArea->SetTouchable(m_mode == 1);
}

void CTndPokerCashGameBuyInPopup::UpdateFooter() {
  SChildren* c = Children();
  libvint::CLangLocalizer* localizer = Localizer();
  if (c == nullptr || c->footerText == nullptr || localizer == nullptr) return;
  TTndString<char> text = localizer->GetText("table.buyin.footer", false);
  if (!TndIsJurisdictionListed("cashGamesAutoTopUpExcludedJurisdictions"))
    text += TTndString<char>(". ") + localizer->GetText("table.buyin.autoTopUpInfo", false);
  c->footerText->SetText(text);
}

void CTndPokerCashGameBuyInPopup::UpdateAutoTopUpToggle() {
  SChildren* c = Children();
  if (c == nullptr || m_table == nullptr) return;
  const bool on = m_table->IsAutoTopUpEnabled();
  if (c->autoTopUpToggle != nullptr) c->autoTopUpToggle->SetSelected(on);
  if (c->autoTopUpStatusText != nullptr)
    c->autoTopUpStatusText->SetLangIdText(on ? "table.buyin.autoTopUpToggle.enabled"
                                             : "table.buyin.autoTopUpToggle.disabled");
}

void CTndPokerCashGameBuyInPopup::RefreshTicketValue(uint64_t ticketId) {
  std::shared_ptr<CTndVariant> ticket;
  for (const std::shared_ptr<CTndVariant>& candidate : m_tickets) {
    const CTndVariant* id = MemberPointer(*candidate, "ticketid");
    if (id != nullptr && id->ToUInt64() == ticketId) {
      ticket = candidate;
      break;
    }
  }
  if (!ticket) return;
  __SCashGamesTicketDBTableRecord__ record;
  int64_t value = 0;
  if (m_cashGameTickets != nullptr && m_cashGameTickets->GetTicket(static_cast<int32_t>(ticketId), record))
    value = static_cast<int64_t>(record.amount);
  ticket->SetKey("currentvalue", Int64Of(value));
  if (m_ticketsProvider) m_ticketsProvider->NotifyDataSetChanged();
  if (ticketId != m_selectedTicketId) return;
  m_selectedTicketValue = value;
  m_seatTicketValue = value;
  RecalculateLimits();
}

void CTndPokerCashGameBuyInPopup::ShowPlainAmount(int64_t amount) {
  SChildren* c = Children();
  if (c != nullptr && c->inputBox != nullptr) c->inputBox->SetText(TndFormatPlainAmount(amount));
}

void CTndPokerCashGameBuyInPopup::ApplyAvatarSelectionLayout(bool withAvatar) {
  SChildren* c = Children();
  if (c == nullptr || c->movableArea == nullptr) return;
  const CTndVariant* record =
      MemberPointer(c->movableArea->GetTag(), withAvatar ? "withAvatarSelection" : "withoutAvatarSelection");
  if (record != nullptr && TndRecord::IsMap(*record)) c->movableArea->LoadDefinition(*record);
}

bool CTndPokerCashGameBuyInPopup::ApplyTypedAmount() {
  SChildren* c = Children();
  if (c == nullptr || c->inputBox == nullptr) return false;
  const TTndString<char> text = c->inputBox->GetText();
  if (text.empty()) return false;
  int64_t amount = 0;
  // Not a number counts as 0, which moves the slider to its minimum.
  TndParseTypedAmount(text, amount);
  if (amount < GetMinimumAmount()) {
    if (c->slider != nullptr) {
      c->slider->SetToMinimum();
      OnSliderChange(nullptr);
    }
    return false;
  }
  if (amount > m_maxToBuy) {
    if (c->slider != nullptr) {
      c->slider->SetToMaximum();
      OnSliderChange(nullptr);
    }
    return false;
  }
  if (c->slider != nullptr) {
    c->slider->SetValue(amount);
    OnSliderChange(nullptr);
  }
  return true;
}

void CTndPokerCashGameBuyInPopup::OnSliderChange(libvint::IEvent*) {
  SChildren* c = Children();
  if (c == nullptr || c->slider == nullptr) return;
  const TTndString<char> text = Amount(c->slider->GetValue(), 3);
  TndSetFieldText(c->inputText, text);
  if (c->inputBox != nullptr) c->inputBox->SetText(text);
  if (m_avatarSelector) m_avatarSelector->CloseList();
}

void CTndPokerCashGameBuyInPopup::Confirm() {
  SChildren* c = Children();
  if (c != nullptr && c->buyInButton != nullptr && !c->buyInButton->IsEnabled()) return;
  const int64_t amount = GetChosenAmount();
  // Nothing of no value is ever sent, pending top-up or not.
  if (amount <= 0) return;
  if (m_mode == 0 && !m_fastCash) {
    const double span = static_cast<double>(m_buyRangeMax - m_buyRangeMin);
    const double fraction = span > 0.0 ? std::clamp(static_cast<double>(amount - m_buyRangeMin) / span, 0.0, 1.0) : 0.0;
    if (m_userSettings != nullptr) m_userSettings->SetValue("buyChipsDefault", FloatOf(fraction));
  }
  {
    CTndStageLock lock(m_stage);
    if (m_avatarSelector) m_avatarSelector->SetEnabled(false);
    if (c != nullptr && c->buyInButton != nullptr) c->buyInButton->SetEnabled(false);
  }
  std::shared_ptr<const ITndPokerTable::CPokerTableParameters> parameters =
      m_table != nullptr ? m_table->GetTableParameters() : nullptr;
  bool sent = false;
  if (parameters) {
    if (m_mode == 1) {
      sent = TndSendBuyIn(parameters->tableId, parameters->instance, parameters->tableJid, amount);
    } else {
      sent = TndSendOneStep(parameters->tableId, parameters->instance, parameters->tableJid, amount,
                            m_payWithCash ? 0 : m_selectedTicketId);
    }
  }
  if (!sent) {
    CTndStageLock lock(m_stage);
    if (c != nullptr && c->buyInButton != nullptr) c->buyInButton->SetEnabled(true);
    return;
  }
  if (m_mode == 1) {
    m_pendingTopUp = amount;
    CTndVariant data;
    data.SetInt64(amount);
    PostFromStage(VRM_TNDPOKERLIB_CASH_TOPUP_SENT, data);
    Show(false);
    return;
  }
  m_requestedBuyIn = amount;
}

void CTndPokerCashGameBuyInPopup::OnBuyInAccepted(const CTndVariant& reply) {
  const bool first = m_mode == 0;
  if (first) {
    m_targetStack = m_requestedBuyIn;
    if (ITndPokerTablesManager* manager = TablesManager(); manager != nullptr && m_table != nullptr)
      manager->StoreCashGameInitialBuyIn(m_table->GetInstanceId(), m_requestedBuyIn);
  } else {
    m_targetStack = m_buyRangeMax + m_pendingTopUp - m_maxToBuy;
  }
  m_pendingTopUp = 0;
  const CTndVariant* result = MemberPointer(reply, "result");
  if (result == nullptr) return;
  {
    CTndStageLock lock(m_stage);
    const CTndVariant& ticket = Member(*result, "cgticket");
    if (TndRecord::IsArray(ticket) && ticket.Count() == 3) {
      m_selectedTicketId = Element(ticket, 0).ToUInt64();
      m_selectedTicketValue = Element(ticket, 1).ToInt64();
      m_seatTicketValue = m_selectedTicketValue;
      if (m_tickets.empty()) {
        auto record = std::make_shared<CTndVariant>();
        record->SetKey("ticketid", m_selectedTicketId);
        record->SetKey("currentvalue", Int64Of(m_selectedTicketValue));
        record->SetKey("startvalue", Int64Of(Element(ticket, 2).ToInt64()));
        record->SetKey("campaigndesc", "Ticket");
        m_tickets.push_back(record);
      }
      m_payWithCash = false;
    } else {
      m_payWithCash = true;
    }
    SChildren* c = Children();
    if (c != nullptr && c->buyInButton != nullptr) {
      c->buyInButton->SetEnabled(true);
      if (first)
        if (libvint::ITextField* label = TextPart(c->buyInButton)) label->SetLangIdText("table.buyin.buttons.rebuy");
    }
    if (first && m_avatarSelector) {
      m_avatarSelector->SetLocked(true);
      CTndPokerDataTableState* state = m_table != nullptr ? m_table->GetDataTableState() : nullptr;
      CTndPokerTableDataPlayerState* seat = state != nullptr ? state->GetPlayerState(0) : nullptr;
      if (seat != nullptr) m_avatarSelector->ShowFixedIdentity(seat->GetAlias(), seat->GetAvatarId());
    }
  }
  Show(false);
  if (first) m_firstBuyInWithCash = m_payWithCash;
  m_mode = 1;
  if (m_fastCash) {
    if (m_cashGame.id != 0) {
      m_buyRangeMin = static_cast<int64_t>(m_cashGame.minimumBuyIn);
      m_buyRangeMax = static_cast<int64_t>(m_cashGame.maximumBuyIn);
    } else {
      LoadCashGameRecord();
    }
  }
  CTndStageLock lock(m_stage);
  RecalculateLimits();
}

void CTndPokerCashGameBuyInPopup::OnBuyInRejected(const CTndVariant&) {
  CTndStageLock lock(m_stage);
  if (SChildren* c = Children(); c != nullptr && c->buyInButton != nullptr) c->buyInButton->SetEnabled(true);
  if (m_mode == 0 && m_avatarSelector) m_avatarSelector->SetEnabled(true);
  m_pendingTopUp = 0;
}

void CTndPokerCashGameBuyInPopup::SetOrientation(int32_t orientation, int32_t extra) {
  if (m_avatarSelector) m_avatarSelector->SetOrientation(orientation, extra);
  if (m_ticketCombo) m_ticketCombo->SetOrientation(orientation, extra);
  if (!m_shown) return;
  CTndStageLock lock(m_stage);
  m_savedSliderValue = GetSliderValue();
  if (SChildren* c = Children()) TndSetShown(c->root, false);
}

void CTndPokerCashGameBuyInPopup::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (stage == nullptr) return;
  if (m_avatarSelector) m_avatarSelector->Resize(orientation, stage);
  if (m_ticketCombo) m_ticketCombo->Resize(orientation, stage);
  if (!m_shown) return;
  CTndStageLock lock(stage);
  BindLayout(stage);
  ApplyAvatarSelectionLayout(true);
  UpdateGameTexts();
  UpdateFooter();
  RecalculateLimits();
  UpdatePaymentSection();
  if (m_ticketsProvider) {
    if (m_selectedTicketId != 0) m_ticketsProvider->SetSelectedTicket(m_selectedTicketId);
    m_ticketsProvider->SetOrientation(orientation);
  }
  SChildren* c = Children();
  if (c->slider != nullptr) c->slider->SetValue(m_savedSliderValue);
  if (c->autoTopUpToggle != nullptr) UpdateAutoTopUpToggle();
  TndSetShown(c->root, true);
}

void CTndPokerCashGameBuyInPopup::CloseEmbeddedLists() {
  if (m_avatarSelector) m_avatarSelector->CloseList();
  if (m_ticketCombo) m_ticketCombo->CloseList();
}

int32_t CTndPokerCashGameBuyInPopup::OnClick(libvint::IDisplayObject* sender) {
  SChildren* c = Children();
  CTndStageLock lock(m_stage);
  CloseEmbeddedLists();
  if (TndIsSender(sender, c->closeButton) || TndIsSender(sender, c->outsideTouchArea)) {
    if (m_mode == 0) {
      PostFromStage(VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST, CTndVariant());
    } else {
      Show(false);
      PostFromStage(VRM_TNDPOKERLIB_CASH_TOPUP_CLOSED, CTndVariant());
    }
    return 0;
  }
  if (TndIsSender(sender, c->cashButton) || TndIsSender(sender, c->ticketButton)) {
    m_payWithCash = TndIsSender(sender, c->cashButton);
    RecalculateLimits();
    UpdatePaymentSection();
    return 0;
  }
  if (TndIsSender(sender, c->minContainer) || TndIsSender(sender, c->maxContainer)) {
    if (c->slider != nullptr) {
      if (TndIsSender(sender, c->minContainer)) {
        c->slider->SetToMinimum();
      } else {
        c->slider->SetToMaximum();
      }
    }
    return 0;
  }
  if (TndIsSender(sender, c->buyInButton) || TndIsSender(sender, c->valueContainer)) {
    Confirm();
    return 0;
  }
  if (m_balanceVisibility.RevealOnClick(TndIsSender(sender, c->balanceHiddenIndicator),
                                        TndIsSender(sender, c->cashBalanceContainer))) {
    UpdateCashBalance();
    return 0;
  }
  if (TndIsSender(sender, c->depositButton)) {
    const TTndString<char>& link = Text(Member(c->depositButton->GetTag(), "linkId"));
    if (!link.empty()) TndOpenLink(link, false);
    return 0;
  }
  return -1;
}

int32_t CTndPokerCashGameBuyInPopup::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (!m_shown) return -1;
  if (m_avatarSelector && m_avatarSelector->OnMessage(sender, id, data) == 0) return 0;
  if (m_ticketCombo && m_ticketCombo->OnMessage(sender, id, data) == 0) return 0;
  SChildren* c = Children();
  if (c == nullptr) return -1;
  // Esc is a click on the close button.
  if (c->closeButton != nullptr && TndIsEscapeKeyDown(sender, id, data)) return OnClick(c->closeButton);
  if (sender == nullptr) {
    switch (id) {
      case VRM_TNDPOKERLIB_DB_BALANCE_UPDATED: {
        CTndStageLock lock(m_stage);
        RecalculateLimits();
        UpdatePaymentSection();
        return -1;
      }
      case VRM_TNDPOKERLIB_DB_CASH_GAME_TICKETS_DETAILS_UPDATED: {
        CTndStageLock lock(m_stage);
        RefreshTicketValue(data.ToUInt64());
        return -1;
      }
      case VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED: {
        if (m_balanceVisibility.Update(data)) {
          CTndStageLock lock(m_stage);
          UpdateCashBalance();
        }
        return -1;
      }
      case kLanguageLoaded: {
        CTndStageLock lock(m_stage);
        UpdateGameTexts();
        UpdateFooter();
        return -1;
      }
      case VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_READY:
        if (m_realityCheck.IsOwn(RequestIdOf(data))) PostFromStage(VRM_TNDPOKERLIB_SHOW_REALITY_CHECK_NL, data);
        return 0;
      case VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_ERROR:
        if (!m_realityCheck.HasRequest()) return 0;
        if (m_realityCheck.IsOwn(RequestIdOf(data))) CTndBuyInRealityCheck::PostErrorBox(m_stage);
        Show(false);
        return 0;
      case VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_ACKNOWLEDGED:
        if (m_realityCheck.IsOwn(RequestIdOf(data))) {
          m_realityCheck.Acknowledge();
          CTndStageLock lock(m_stage);
          RecalculateLimits();
        }
        return 0;
      default:
        return -1;
    }
  }
  if (!FromOwnStage(sender)) return -1;
  switch (id) {
    case kClick:
      return OnClick(sender);
    case kMouseWheel:
      if (c->inputBox != nullptr) c->inputBox->SetFocused(false);
      if (c->slider != nullptr) {
        CTndStageLock lock(m_stage);
        c->slider->Step(Member(data, "delta").ToInt32());
      }
      return 0;
    case kEnterPressed:
      if (!TndIsSender(sender, c->inputBox)) return -1;
      if (ApplyTypedAmount()) Confirm();
      return 0;
    case kFocusGained:
      if (TndIsSender(sender, c->inputBox)) {
        ShowPlainAmount(GetSliderValue());
        if (c->inputBox->GetSelectAllOnFocusingClick()) c->inputBox->SelectAll();
      }
      return -1;
    case kFocusLost:
      if (!TndIsSender(sender, c->inputBox)) return -1;
      ApplyTypedAmount();
      return 0;
    case kListItemClicked: {
      if (!TndIsSender(sender, c->ticketSelector)) return -1;
      const int32_t selection = Member(data, "selection").ToInt32();
      if (selection < 0 || !m_ticketsProvider) return 0;
      CTndStageLock lock(m_stage);
      if (static_cast<size_t>(selection) < m_tickets.size()) {
        const CTndVariant& ticket = *m_tickets[static_cast<size_t>(selection)];
        m_selectedTicketId = Member(ticket, "ticketid").ToUInt64();
        if (const CTndVariant* value = MemberPointer(ticket, "currentvalue")) m_selectedTicketValue = value->ToInt64();
        m_ticketsProvider->SetSelectedTicket(m_selectedTicketId);
        m_ticketsProvider->NotifyDataSetChanged();
      }
      RecalculateLimits();
      UpdatePaymentSection();
      return 0;
    }
    case VRM_TNDPOKERLIB_TOGGLE_CHANGED:
      if (!TndIsSender(sender, c->autoTopUpToggle) || m_table == nullptr) return -1;
      {
        CTndStageLock lock(m_stage);
        m_table->SetAutoTopUpEnabled(c->autoTopUpToggle->IsSelected());
        UpdateAutoTopUpToggle();
      }
      return 0;
    default:
      return -1;
  }
}

}  // namespace tndpokerlib
