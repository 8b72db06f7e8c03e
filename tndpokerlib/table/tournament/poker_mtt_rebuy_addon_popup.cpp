#include "tndpokerlib/controls/display_object_helpers.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/tournament/poker_mtt_rebuy_addon_popup.h"

#include <algorithm>
#include <limits>

#include "foundation/record_members.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/check_box2.h"
#include "tndpokerlib/controls/slider.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_tournaments_data_table.h"
#include "tndpokerlib/lobby/helpers/lobby_helper_lookups.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/server_time.h"
#include "tndpokerlib/popups/buyin/popup_avatar_selector.h"
#include "tndpokerlib/popups/buyin/popup_stage_binding.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/ipoker_jurisdiction_service.h"
#include "tndpokerlib/shell/escape_key.h"
#include "tndpokerlib/shell/message_box_request.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/tablecore/poker_table.h"
#include "tndpokerlib/tablecore/poker_table_data_player_state.h"
#include "tndpokerlib/table/tournament/mtt_rebuy_addon_offer.h"
#include "tndpokerlib/services/ipoker_app_one_window_mode_manager.h"

namespace tndpokerlib {

namespace {

using libvint::CDisplayObject;
using TndRecord::MemberPointer;

constexpr uint32_t kClick = 514;
constexpr uint32_t kTimer = 275;
constexpr uint32_t kLanguageLoaded = 4108;
constexpr int32_t kTimeLeftIntervalMs = 1000;
// The table's amount formats: money and chips.
constexpr int32_t kMoneyKind = 3;
constexpr int32_t kChipsKind = 4;
constexpr int32_t kBrokeRebuy = 2;

// Integer data of the buy-in check messages: any number, a decimal text or a bool.
int64_t CheckIdOf(const CTndVariant& data) {
  if (data.IsNumber() || data.GetType() == CTndVariant::TYPE_BOOL) return data.ToInt64();
  if (data.GetType() != CTndVariant::TYPE_STRING) return 0;
  try {
    return data.ToInt64();
  } catch (const std::exception&) {
    return 0;
  }
}

int32_t ClampedMultiplier(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, 1, CTndPokerMttRebuyAddonPopup::kMaxMultiplier));
}

template <class T>
T* TableOf(const char* guid) {
  return FindTable<T>(TndGetPokerDataStore(), guid);
}

}  // namespace

CTndPokerMttRebuyAddonPopup::SRebuyAddonLayout::~SRebuyAddonLayout() {
  const std::shared_ptr<CDisplayObject> held = listenedSlider.lock();
  if (held && sliderListener) held->RemoveEventListener(sliderListener);
}

CTndPokerMttRebuyAddonPopup::CTndPokerMttRebuyAddonPopup(ITndPokerTable& table) : m_table(table) {
  TndQueryPokerService(kJurisdictionServiceGuid, &m_jurisdiction);
  m_tournaments = TableOf<ITndPokerDBTournamentsDataTable>(kTournamentsDataTableGuid);
  m_ticketsTable = TableOf<ITndPokerDBTournamentTicketsTable>(kTournamentTicketsTableGuid);
}

CTndPokerMttRebuyAddonPopup::~CTndPokerMttRebuyAddonPopup() {
  m_avatarSelector.reset();
  m_layouts.Clear();
}

bool CTndPokerMttRebuyAddonPopup::MultiplyAmount(int32_t multiplier, int64_t amount, int64_t& out) {
  return !__builtin_mul_overflow(static_cast<int64_t>(multiplier), amount, &out);
}

bool CTndPokerMttRebuyAddonPopup::Create(const std::shared_ptr<libvint::IDisplayObject>& root,
                                         const CTndVariant& context) {
  libvint::IStage* stage = TndCreateHiddenPopup(root, m_name, m_shown, [&](libvint::IStage* bound) {
    BindLayout(bound);
    m_avatarSelector = CPopupAvatarSelector::MakeHidden(bound, m_name, context);
  });
  if (stage == nullptr) return false;
  m_stage = stage;
  return true;
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerMttRebuyAddonPopup::GetRootObject() {
  return TndBoundPopupRoot(Layout());
}

bool CTndPokerMttRebuyAddonPopup::Bind(libvint::IStage* stage, SRebuyAddonLayout& c) {
  auto find = [&](const char* suffix) { return TndFindStageChild(stage, m_name, suffix); };
  auto text = [&](const char* suffix) { return dynamic_cast<libvint::CTextField*>(find(suffix)); };
  c.root = find("");
  if (c.root == nullptr) return false;
  c.closeButton = find("ButtonClose");
  c.container = find("Container");
  c.operationInfo = text("TextOperationInfo");
  c.chipsInfo = text("TextChipsInfo");
  c.noTicketsInfo = find("NoTicketsInfoContainer");
  c.paymentLayout = find("PaymentMethodSubLayout");
  c.cashButton = find("PaymentMethodCashButton");
  c.ticketButton = dynamic_cast<CCheckBox2*>(find("PaymentMethodTicketButton"));
  c.sliderContainer = find("SliderContainer");
  c.minCounter = text("TextMinCounterValue");
  c.maxCounter = text("TextMaxCounterValue");
  c.slider = dynamic_cast<CSlider*>(find("Slider"));
  c.valueContainer = find("ValueContainer");
  c.inputValue = text("InputValueText");
  c.buyInButton = find("ButtonBuyIn");
  c.timeLeft = text("TextTimeLeft");
  if (c.slider != nullptr) {
    c.sliderListener =
        libvint::CEventListener::Create("event_slider_change", [this](libvint::IEvent*) { OnSliderChange(); });
    c.slider->AddEventListener(c.sliderListener);
    c.listenedSlider = c.slider->shared_from_this();
  }
  return true;
}

void CTndPokerMttRebuyAddonPopup::BindLayout(libvint::IStage* stage) {
  if (stage != nullptr) m_layouts.Bind(stage, [&](SRebuyAddonLayout& layout) { return Bind(stage, layout); });
}

const SMttRebuyAddonOffer* CTndPokerMttRebuyAddonPopup::CurrentOffer() const {
  const SMttRebuyAddonOffer* offer = nullptr;
  if (m_mode == kRebuy && m_table.GetRebuyOffer(&offer)) return offer;
  if (m_mode == kAddOn && m_table.GetAddOnOffer(&offer)) return offer;
  return nullptr;
}

const SMttRebuyAddonOffer* CTndPokerMttRebuyAddonPopup::RebuyOffer() const {
  const SMttRebuyAddonOffer* offer = nullptr;
  return m_table.GetRebuyOffer(&offer) ? offer : nullptr;
}

bool CTndPokerMttRebuyAddonPopup::IsBrokeRebuy() const {
  const SMttRebuyAddonOffer* offer = RebuyOffer();
  return offer != nullptr && offer->rebuyKind == kBrokeRebuy;
}

void CTndPokerMttRebuyAddonPopup::PostFromStage(uint32_t id, const CTndVariant& data) {
  TndPostFromPopupStage(m_stage, id, data);
}

TTndString<char> CTndPokerMttRebuyAddonPopup::Localized(const char* id) const {
  libvint::CLangLocalizer* localizer = TndLobbyLocalizer(nullptr);
  return localizer != nullptr ? localizer->GetText(id, true) : TTndString<char>(id);
}

TTndString<char> CTndPokerMttRebuyAddonPopup::Money(int64_t amount) const {
  return m_table.FormatAmount(amount, kMoneyKind, ITndPokerTable::kAmountPlain);
}

bool CTndPokerMttRebuyAddonPopup::Show(bool show) {
  if (show) {
    if (m_shown || m_stage == nullptr) return false;
    if (!m_table.CanRebuy() && !m_table.IsAddOnAvailable()) return false;
    {
      CTndStageLock lock(m_stage);
      BindLayout(m_stage);
      if (m_avatarSelector) {
        m_avatarSelector->SetFixedAvatarMode(true);
        m_avatarSelector->SetSelectionEnabled(false);
        CTndPokerDataTableState* state = m_table.GetDataState();
        CTndPokerTableDataPlayerState* player = state != nullptr ? state->GetPlayer(0) : nullptr;
        if (player != nullptr) m_avatarSelector->SetCurrentAvatar(player->GetAlias(), player->GetAvatarId());
        m_avatarSelector->Show(true);
      }
      m_mode = m_table.CanRebuy() ? kRebuy : kAddOn;
      LoadFundingRules();
      Reset();
      TndSetShown(Layout() != nullptr ? Layout()->root : nullptr, true);
      m_shown = true;
    }
    PostFromStage(VRM_TNDPOKERLIB_MTT_REBUY_ADDON_POPUP_SHOWN, CTndVariant());
    return true;
  }
  if (!m_shown || m_stage == nullptr) return false;
  {
    CTndStageLock lock(m_stage);
    if (m_avatarSelector) m_avatarSelector->Show(false);
    StopTimeLeftTimer();
    m_mode = kClosed;
    m_multiplier = 1;
    m_tickets.clear();
    PostFromStage(VRM_TNDPOKERLIB_TABLE_ATTENTION_CLEARED, CTndVariant(m_table.GetInstanceId()));
    m_check.Release();
    TndSetShown(Layout() != nullptr ? Layout()->root : nullptr, false);
    m_shown = false;
  }
  PostFromStage(VRM_TNDPOKERLIB_MTT_REBUY_ADDON_POPUP_HIDDEN, CTndVariant());
  return true;
}

void CTndPokerMttRebuyAddonPopup::LoadFundingRules() {
  if (!m_tags.empty()) return;
  if (m_tournaments == nullptr) {
    // No record to read: nothing restricts the payment.
    m_rebuyFunding = m_addOnFunding = kCashAllowed | kTicketsAllowed;
    return;
  }
  std::shared_ptr<const ITndPokerTable::CPokerTableParameters> parameters = m_table.GetParameters();
  CTndVariant record;
  const bool found = parameters && m_tournaments->GetTournament(parameters->mttTournamentId, record);
  const bool isRecord = found && TndRecord::IsMap(record);
  if (isRecord) {
    if (const CTndVariant* tags = MemberPointer(record, "tournamentTags")) m_tags = TndRecord::Texts(*tags);
  }
  for (auto [key, funding] : {std::pair{"rebuyFunding", &m_rebuyFunding}, std::pair{"addonFunding", &m_addOnFunding}}) {
    const CTndVariant* rules = isRecord ? MemberPointer(record, key) : nullptr;
    if (rules == nullptr) {
      *funding = kCashAllowed | kTicketsAllowed;
      continue;
    }
    *funding = 0;
    if (!TndRecord::IsMap(*rules)) continue;
    if (const CTndVariant* real = MemberPointer(*rules, "real"); real != nullptr && real->ToBool()) {
      *funding |= kCashAllowed;
    }
    if (const CTndVariant* ticket = MemberPointer(*rules, "ticket"); ticket != nullptr && ticket->ToBool()) {
      *funding |= kTicketsAllowed;
    }
  }
}

void CTndPokerMttRebuyAddonPopup::RestartTimeLeftTimer() {
  SRebuyAddonLayout* layout = Layout();
  if (layout == nullptr || layout->timeLeft == nullptr) return;
  const SMttRebuyAddonOffer* offer = RebuyOffer();
  const bool counting = m_mode == kRebuy && offer != nullptr && offer->rebuyKind == kBrokeRebuy && offer->timeout > 0;
  layout->timeLeft->SetTimer(counting ? kTimeLeftIntervalMs : 0, counting);
}

void CTndPokerMttRebuyAddonPopup::StopTimeLeftTimer() {
  SRebuyAddonLayout* layout = Layout();
  if (layout != nullptr && layout->timeLeft != nullptr) layout->timeLeft->SetTimer(0, false);
}

void CTndPokerMttRebuyAddonPopup::Reset() {
  ReloadTickets();
  RestartTimeLeftTimer();
  m_multiplier = 1;
  const uint32_t funding = Funding();
  if (!m_tickets.empty()) {
    m_payByCash = (funding & kTicketsAllowed) == 0;
  } else {
    m_payByCash = (funding & kCashAllowed) != 0;
  }
  SetupSlider(-1);
  UpdateTexts();
}

void CTndPokerMttRebuyAddonPopup::ReloadTickets() {
  m_tickets.clear();
  const SMttRebuyAddonOffer* offer = CurrentOffer();
  if (m_stage == nullptr || m_ticketsTable == nullptr || offer == nullptr) return;
  std::shared_ptr<const ITndPokerTable::CPokerTableParameters> parameters = m_table.GetParameters();
  CTndVariant tags;
  tags.SetVector(TndVariantVector{});
  for (const TTndString<char>& tag : m_tags) tags.PushBack(CTndVariant(tag));
  m_tickets = m_ticketsTable->GetTickets(parameters ? parameters->mttTournamentId : 0, offer->cost, tags, true, false);
}

void CTndPokerMttRebuyAddonPopup::SetupSlider(int32_t keep) {
  SRebuyAddonLayout* layout = Layout();
  const SMttRebuyAddonOffer* offer = CurrentOffer();
  if (layout == nullptr || layout->slider == nullptr || offer == nullptr) return;
  int32_t maximum = ClampedMultiplier(offer->maxMultiplier);
  if (maximum > 1 && !m_payByCash) {
    maximum = static_cast<int32_t>(std::min<size_t>(static_cast<size_t>(maximum), m_tickets.size()));
  }
  if (maximum > 1) {
    layout->slider->SetRange(1, maximum, 1);
    if (keep > 0) {
      layout->slider->SetValue(std::min(keep, maximum));
    } else {
      layout->slider->SetToMin();
    }
    // The slider announces only changes; the multiplier follows its value
    // whether or not it moved.
    m_multiplier = ClampedMultiplier(layout->slider->GetValue());
    TndSetFieldText(layout->minCounter, "1x");
    TndSetFieldText(layout->maxCounter, TTndString<char>::Format("%dx", maximum));
    TndSetShown(layout->sliderContainer, true);
    return;
  }
  TndSetShown(layout->sliderContainer, false);
  m_multiplier = 1;
  UpdateTexts();
}

void CTndPokerMttRebuyAddonPopup::OnSliderChange() {
  SRebuyAddonLayout* layout = Layout();
  if (layout == nullptr || layout->slider == nullptr) return;
  CTndStageLock lock(m_stage);
  m_multiplier = ClampedMultiplier(layout->slider->GetValue());
  UpdateTexts();
}

bool CTndPokerMttRebuyAddonPopup::UpdateCompliance() {
  // Without the service the check in hand does not hold the purchase.
  return m_jurisdiction == nullptr || m_check.Allows(m_jurisdiction);
}

void CTndPokerMttRebuyAddonPopup::UpdateTexts() {
  SRebuyAddonLayout* layout = Layout();
  const SMttRebuyAddonOffer* offer = CurrentOffer();
  if (layout == nullptr || offer == nullptr) return;
  int64_t price = 0;
  int64_t net = 0;
  int64_t fee = 0;
  int64_t chips = 0;
  // Amounts the server could make overflow leave the texts empty and the
  // purchase impossible.
  const bool fits = MultiplyAmount(m_multiplier, offer->cost, price) &&
                    MultiplyAmount(m_multiplier, offer->cost - offer->rake, net) &&
                    MultiplyAmount(m_multiplier, offer->rake, fee) && MultiplyAmount(m_multiplier, offer->chips, chips);
  const char* operation =
      m_mode == kAddOn ? "table.dialogs.tournamentRebuy.addonShort" : "table.dialogs.tournamentRebuy.brokeShort";
  if (fits) {
    TTndString<char> priceText = Money(price);
    if (offer->rake > 0) {
      priceText = TTndString<char>::Format("%s(%s + %s)", priceText.c_str(), Money(net).c_str(), Money(fee).c_str());
    }
    TndSetFieldText(layout->operationInfo,
                    TTndString<char>::FormatIndexedArgs(Localized(operation).c_str(), priceText.c_str()));
    const TTndString<char> chipsText = m_table.FormatAmount(chips, kChipsKind, ITndPokerTable::kAmountPlain);
    TndSetFieldText(layout->chipsInfo,
                    TTndString<char>::FormatIndexedArgs(Localized("table.dialogs.tournamentRebuy.chips").c_str(),
                                                        chipsText.c_str()));
    TndSetFieldText(layout->inputValue, Money(price));
  } else {
    TndSetFieldText(layout->operationInfo, TTndString<char>());
    TndSetFieldText(layout->chipsInfo, TTndString<char>());
    TndSetFieldText(layout->inputValue, TTndString<char>());
  }
  bool canBuy = fits;
  if (layout->paymentLayout != nullptr) {
    const uint32_t funding = Funding();
    if ((funding & kCashAllowed) == 0 && m_tickets.empty()) canBuy = false;
    const bool choice = (funding & kCashAllowed) != 0 && (funding & kTicketsAllowed) != 0 && !m_tickets.empty();
    TndSetShown(layout->paymentLayout, choice);
    if (choice) {
      if (layout->cashButton != nullptr) layout->cashButton->SetSelected(m_payByCash);
      if (layout->ticketButton != nullptr) layout->ticketButton->SetSelected(!m_payByCash);
    }
    // Paying by ticket without one is never turned into cash.
    if (!m_payByCash && m_tickets.empty()) canBuy = false;
    if (canBuy) canBuy = UpdateCompliance();
  }
  TndSetShown(layout->noTicketsInfo, !canBuy && !m_payByCash);
  if (layout->buyInButton != nullptr) {
    if (auto* label = static_cast<libvint::ITextField*>(layout->buyInButton->QueryKind(5))) {
      label->SetLangIdText(m_mode == kAddOn ? "table.buyin.buttons.addon" : "table.buyin.buttons.rebuy");
    }
    layout->buyInButton->SetEnabled(canBuy);
  }
  if (layout->timeLeft != nullptr) {
    const bool counting = offer->timeout > 0 && m_mode == kRebuy;
    layout->timeLeft->SetVisible(counting);
    if (counting) UpdateTimeLeft();
  }
}

void CTndPokerMttRebuyAddonPopup::UpdateTimeLeft() {
  SRebuyAddonLayout* layout = Layout();
  const SMttRebuyAddonOffer* offer = CurrentOffer();
  if (m_stage == nullptr || layout == nullptr || offer == nullptr || offer->timeout <= 0) return;
  const int64_t remaining = offer->receivedAt + offer->timeout - TndGetServerTime();
  if (remaining < 0) {
    if (m_mode == kRebuy && m_table.IsAddOnAvailable()) return;
    Show(false);
    return;
  }
  const int64_t minutes = std::min<int64_t>(remaining / 60, std::numeric_limits<int32_t>::max());
  const TTndString<char> clock =
      TTndString<char>::Format("%d:%02d", static_cast<int32_t>(minutes), static_cast<int32_t>(remaining % 60));
  TndSetFieldText(layout->timeLeft, TTndString<char>::FormatIndexedArgs(
                                        Localized("table.dialogs.tournamentRebuy.timeLeft").c_str(), clock.c_str()));
}

void CTndPokerMttRebuyAddonPopup::SendDecline() {
  std::shared_ptr<const ITndPokerTable::CPokerTableParameters> parameters = m_table.GetParameters();
  if (!parameters) return;
  TndSendMttRebuy(parameters->tableId, parameters->instance, parameters->tableJid, CTndVariant(), -1, true);
}

void CTndPokerMttRebuyAddonPopup::Confirm() {
  SRebuyAddonLayout* layout = Layout();
  if (layout == nullptr || (layout->buyInButton != nullptr && !layout->buyInButton->IsEnabled())) return;
  CTndVariant ids;
  if (!m_payByCash) {
    ids.SetVector(TndVariantVector{});
    const size_t count = std::min(m_tickets.size(), static_cast<size_t>(m_multiplier));
    for (size_t i = 0; i < count; ++i) {
      CTndVariant id;
      id.SetUInt32(m_tickets[i].id);
      ids.PushBack(id);
    }
  }
  PostFromStage(VRM_TNDPOKERLIB_TABLE_ATTENTION_CLEARED, CTndVariant(m_table.GetInstanceId()));
  std::shared_ptr<const ITndPokerTable::CPokerTableParameters> parameters = m_table.GetParameters();
  if (!parameters) return;
  if (m_mode == kRebuy) {
    TndSendMttRebuy(parameters->tableId, parameters->instance, parameters->tableJid, ids, m_multiplier, false);
    if (m_table.IsAddOnAvailable()) {
      m_mode = kAddOn;
      Reset();
      return;
    }
    Show(false);
    return;
  }
  if (m_table.CanRebuy() && IsBrokeRebuy()) SendDecline();
  TndSendMttAddOn(parameters->tableId, parameters->instance, parameters->tableJid, ids, m_multiplier);
  Show(false);
}

void CTndPokerMttRebuyAddonPopup::Close() {
  if (m_mode != kRebuy) {
    Show(false);
    return;
  }
  if (IsBrokeRebuy()) SendDecline();
  if (m_table.IsAddOnAvailable()) {
    m_mode = kAddOn;
    Reset();
    return;
  }
  Show(false);
}

void CTndPokerMttRebuyAddonPopup::ShowGenericError() {
  const TTndString<char> text = Localized("realityCheck.message.genericError");
  if (ITndPokerAppOneWindowModeManager* manager = TndGetOneWindowModeManager()) {
    SMessageBoxRequest request;
    request.text = text;
    request.buttonCount = 1;
    manager->QueueFullScreenMessageBox(request);
    return;
  }
  CTndVariant box;
  box.SetKey("text", text);
  box.SetKey("buttons", static_cast<uint32_t>(1));
  PostFromStage(VRM_TNDPOKERLIB_SHOW_MESSAGE_BOX, box);
}

int32_t CTndPokerMttRebuyAddonPopup::OnClick(libvint::IDisplayObject* sender) {
  SRebuyAddonLayout* layout = Layout();
  if (TndIsSender(sender, layout->closeButton)) {
    CTndStageLock lock(m_stage);
    Close();
    return 0;
  }
  if (TndIsSender(sender, layout->buyInButton)) {
    CTndStageLock lock(m_stage);
    Confirm();
    return 0;
  }
  if (TndIsSender(sender, layout->cashButton) || TndIsSender(sender, layout->ticketButton)) {
    CTndStageLock lock(m_stage);
    m_payByCash = TndIsSender(sender, layout->cashButton);
    SetupSlider(m_multiplier);
    UpdateTexts();
    return 0;
  }
  if (TndIsSender(sender, layout->minCounter) || TndIsSender(sender, layout->maxCounter)) {
    if (layout->slider == nullptr) return 0;
    CTndStageLock lock(m_stage);
    if (TndIsSender(sender, layout->minCounter)) {
      layout->slider->SetToMin();
    } else {
      layout->slider->SetToMax();
    }
    return 0;
  }
  return -1;
}

int32_t CTndPokerMttRebuyAddonPopup::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (!m_shown) return -1;
  SRebuyAddonLayout* layout = Layout();
  if (layout == nullptr) return -1;
  // Esc is a click on the close button.
  if (layout->closeButton != nullptr && TndIsEscapeKeyDown(sender, id, data)) return OnClick(layout->closeButton);
  if (sender != nullptr) {
    if (id == kClick) return OnClick(sender);
    if (id == kTimer && TndIsSender(sender, layout->timeLeft)) {
      CTndStageLock lock(m_stage);
      UpdateTimeLeft();
      return 0;
    }
    if (id != VRM_TNDPOKERLIB_TABLE_MTT_REBUY_AVAILABLE && id != VRM_TNDPOKERLIB_TABLE_MTT_ADDON_AVAILABLE) return -1;
  }
  const int64_t checkId = CheckIdOf(data);
  const bool ownCheck = m_check.IsOwn(checkId);
  switch (id) {
    case kLanguageLoaded: {
      CTndStageLock lock(m_stage);
      UpdateTexts();
      return -1;
    }
    case VRM_TNDPOKERLIB_DB_TOURNAMENT_TICKETS_UPDATED: {
      // The range follows the tickets, so that a ticket purchase never asks
      // for more tickets than exist.
      CTndStageLock lock(m_stage);
      ReloadTickets();
      SetupSlider(m_multiplier);
      UpdateTexts();
      return -1;
    }
    case VRM_TNDPOKERLIB_TABLE_MTT_REBUY_AVAILABLE:
      if (m_table.CanRebuy()) {
        if (m_mode == kAddOn) {
          CTndStageLock lock(m_stage);
          m_mode = kRebuy;
          Reset();
        }
      } else if (m_table.IsAddOnAvailable()) {
        CTndStageLock lock(m_stage);
        m_mode = kAddOn;
        Reset();
      } else {
        Show(false);
      }
      return -1;
    case VRM_TNDPOKERLIB_TABLE_MTT_ADDON_AVAILABLE:
      if (!m_table.IsAddOnAvailable() && m_mode == kAddOn) Show(false);
      return -1;
    case VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_READY:
      if (ownCheck) PostFromStage(VRM_TNDPOKERLIB_SHOW_REALITY_CHECK_NL, data);
      return -1;
    case VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_ERROR:
      // Any failed check closes: the seat's rebuy area opens the dialog again.
      if (ownCheck) ShowGenericError();
      Show(false);
      return -1;
    case VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_ACKNOWLEDGED:
      if (ownCheck) {
        m_check.Acknowledge();
        CTndStageLock lock(m_stage);
        UpdateTexts();
      }
      return -1;
    default:
      return -1;
  }
}

void CTndPokerMttRebuyAddonPopup::SetOrientation(int32_t orientation, int32_t extra) {
  if (m_avatarSelector) m_avatarSelector->SetOrientation(orientation, extra);
  if (!m_shown) return;
  CTndStageLock lock(m_stage);
  StopTimeLeftTimer();
  TndSetShown(Layout() != nullptr ? Layout()->root : nullptr, false);
}

void CTndPokerMttRebuyAddonPopup::Resize(int32_t orientation, libvint::IStage* stage) {
  if (stage == nullptr) return;
  m_stage = stage;
  if (m_avatarSelector) m_avatarSelector->Resize(orientation, stage);
  if (!m_shown) return;
  CTndStageLock lock(stage);
  BindLayout(stage);
  RestartTimeLeftTimer();
  SetupSlider(m_multiplier);
  UpdateTexts();
  TndSetShown(Layout() != nullptr ? Layout()->root : nullptr, true);
}

}  // namespace tndpokerlib
