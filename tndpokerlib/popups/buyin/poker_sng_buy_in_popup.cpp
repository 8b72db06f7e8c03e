#include "tndpokerlib/controls/display_object_helpers.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/buyin/poker_sng_buy_in_popup.h"

#include <algorithm>

#include "foundation/numeric_cast.h"
#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/istage.h"
#include "libvint/core/iwindows_manager.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/check_box2.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_balance_table.h"
#include "tndpokerlib/data/ipoker_db_tournament_tickets_table.h"
#include "tndpokerlib/data/poker_sng_queue_record.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"
#include "tndpokerlib/lobby/helpers/lobby_helper_lookups.h"
#include "tndpokerlib/lobby/helpers/lobby_time_format.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/popups/buyin/buy_in_reality_check.h"
#include "tndpokerlib/popups/buyin/poker_cash_game_buy_in_popup.h"
#include "tndpokerlib/popups/buyin/popup_avatar_selector.h"
#include "tndpokerlib/popups/buyin/popup_stage_binding.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/ipoker_jurisdiction_service.h"
#include "tndpokerlib/services/ipoker_tables_manager.h"
#include "tndpokerlib/services/poker_currency_formatter.h"
#include "tndpokerlib/shell/escape_key.h"
#include "tndpokerlib/poker_manager_accessors.h"

namespace tndpokerlib {

namespace {

using libvint::CDisplayObject;
using TndRecord::Member;
using TndRecord::MemberPointer;
using TndRecord::Text;

constexpr uint32_t kClick = 514;

template <class T>
T* TableOf(const char* guid) {
  return FindTable<T>(TndGetPokerDataStore(), guid);
}

TTndString<char> Euro(int64_t amount) {
  CTndPokerCurrencyFormatter* formatter = TndGetCurrencyFormatter();
  return formatter != nullptr ? formatter->FormatEuro(amount, 1) : TTndString<char>();
}

ITndPokerTablesManager* TablesManager() {
  ITndPokerTablesManager* manager = nullptr;
  TndQueryPokerService(kTablesManagerGuid, &manager);
  return manager;
}

ITndPokerJurisdictionService* Jurisdiction() {
  ITndPokerJurisdictionService* service = nullptr;
  TndQueryPokerService(kJurisdictionServiceGuid, &service);
  return service;
}

}  // namespace

CTndPokerSngBuyInPopup::CTndPokerSngBuyInPopup() = default;

CTndPokerSngBuyInPopup::~CTndPokerSngBuyInPopup() { m_avatarSelector.reset(); }

bool CTndPokerSngBuyInPopup::Create(const std::shared_ptr<libvint::IDisplayObject>& root,
                                    const CTndVariant& definitions) {
  libvint::IStage* stage = TndCreateHiddenPopup(root, m_name, m_shown, [&](libvint::IStage* bound) {
    BindControls(bound);
    m_avatarSelector = CPopupAvatarSelector::MakeHidden(bound, m_name, definitions);
  });
  if (stage == nullptr) return false;
  m_stage = stage;
  return true;
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerSngBuyInPopup::GetRootObject() {
  return TndBoundPopupRoot(Controls());
}

bool CTndPokerSngBuyInPopup::Bind(libvint::IStage* stage, SControls& c) {
  auto find = [&](const char* suffix) { return TndFindStageChild(stage, m_name, suffix); };
  auto text = [&](const char* suffix) { return dynamic_cast<libvint::CTextField*>(find(suffix)); };
  c.root = find("");
  if (c.root == nullptr) return false;
  c.closeButton = find("ButtonClose");
  c.prevBuyIn = find("SelectPrevBuyIn");
  c.nextBuyIn = find("SelectNextBuyIn");
  c.gameTypeIndicator = dynamic_cast<libvint::CImage*>(find("GameTypeIndicator"));
  c.sngGameTypeText = text("SngGameTypeText");
  c.buyInValueText = text("BuyInValueText");
  c.gameTypeText = text("GameTypeText");
  c.prize1 = text("TextPrize1");
  c.prize2 = text("TextPrize2");
  c.prize2Container = find("ContainerPrize2");
  c.chipsValue = text("TextChipsValue");
  c.blindLevelValue = text("TextBlindLevelValue");
  c.balanceValue = text("BalanceValueText");
  c.balanceHiddenIndicator = find("BalanceHiddenIndicator");
  c.totalBuyIn = text("TotalBuyInValueText");
  c.totalBuyInNative = text("TotalBuyInValueNativeText");
  c.rakeInfoContainer = find("BuyInWithRakeInfoContainer");
  c.rakeInfo = text("TextBuyInWithRakeInfo");
  c.cashButton = find("PaymentMethodCashButton");
  c.ticketButton = dynamic_cast<CCheckBox2*>(find("PaymentMethodTicketButton"));
  c.playButton = find("ButtonPlay");
  c.lobbyLayout = find("PokerLobbyViewLayout");
  c.balanceLayout = find("BalanceLayout");
  c.paymentLayout = find("PaymentMethodSubLayout");
  c.gameSelectionLayout = find("GameSelectionSubLayout");
  c.movableArea = find("MainMoveableArea");
  c.tablesButtons = TndCollectNumberedChildren(stage, m_name, "SelectGames", 0);
  c.prizePool = text("PrizepoolValueText");
  c.startingStack = text("StartingStackValueText");
  c.gameTypeSelector = find("GameTypeSelector");
  c.boostElements = TndCollectNumberedChildren(stage, m_name, "BoostPromoElement", 0);
  for (CDisplayObject* element : c.boostElements) element->SetVisible(false);
  for (CDisplayObject* target :
       {c.closeButton, c.prevBuyIn, c.nextBuyIn, c.cashButton, static_cast<CDisplayObject*>(c.ticketButton),
        c.playButton, c.balanceHiddenIndicator, c.balanceLayout})
    if (target != nullptr) target->SetTouchable(true);
  for (CDisplayObject* button : c.tablesButtons) button->SetTouchable(true);
  return true;
}

void CTndPokerSngBuyInPopup::BindControls(libvint::IStage* stage) {
  if (stage != nullptr) m_controls.Bind(stage, [&](SControls& controls) { return Bind(stage, controls); });
}

void CTndPokerSngBuyInPopup::PostFromStage(uint32_t id, const CTndVariant& data) {
  TndPostFromPopupStage(m_stage, id, data);
}

void CTndPokerSngBuyInPopup::Open(uint32_t sngId, int32_t mode) {
  if (m_stage == nullptr || m_shown || sngId == 0) return;
  auto* tickets = TableOf<ITndPokerDBTournamentTicketsTable>(kTournamentTicketsTableGuid);
  if (tickets != nullptr && !tickets->HasTickets()) TndSendGetTourTickets();
  CTndStageLock lock(m_stage);
  BindControls(m_stage);
  m_sngId = sngId;
  m_ticketCount = 0;
  m_numberOfTables = 1;
  m_payByCash = false;
  m_mode = mode;
  auto* settings = TableOf<ITndCommonDBUserSettingsTable>(kUserSettingsTableGuid);
  m_balanceVisibility.Reset(settings);
  CTndVariant value;
  if (IsLobbyMode() && settings != nullptr && settings->GetValue(NumberOfTablesSettingKey(), value))
    m_numberOfTables = value.ToInt32();
  ApplyAvatarSelectionLayout(true);
  if (m_avatarSelector) {
    m_avatarSelector->SetLocked(false);
    m_avatarSelector->SetEnabled(true);
    m_avatarSelector->Show(true);
  }
  Refresh();
  m_shown = true;
  if (SControls* c = Controls()) {
    TndSetShown(c->lobbyLayout, IsLobbyMode());
    TndSetShown(c->root, true);
  }
}

std::vector<uint32_t> CTndPokerSngBuyInPopup::SameKindQueueIds() {
  auto* queues = TableOf<ITndPokerDBSNGQueuesTable>(kSngQueuesTableGuid);
  if (queues == nullptr) return {};
  return queues->GetQueueIds(m_tournamentType, m_game, m_minimumPlayers, TndVariantVector(), true);
}

std::vector<uint32_t> CTndPokerSngBuyInPopup::UsableTicketIds() {
  auto* tickets = TableOf<ITndPokerDBTournamentTicketsTable>(kTournamentTicketsTableGuid);
  if (tickets == nullptr || !m_queue) return {};
  CTndVariant tags;
  for (const TndVariantPtr& tag : m_queue->GetTournamentTags())
    if (tag) tags.PushBack(*tag);
  std::vector<uint32_t> ids;
  for (const __STournamentTicketDBTableRecord__& ticket : tickets->GetTickets(0, m_buyIn, tags, true, true))
    ids.push_back(ticket.id);
  return ids;
}

void CTndPokerSngBuyInPopup::Refresh() {
  auto* queues = TableOf<ITndPokerDBSNGQueuesTable>(kSngQueuesTableGuid);
  m_queue = queues != nullptr ? queues->GetQueue(m_sngId) : nullptr;
  SControls* c = Controls();
  if (!m_queue || c == nullptr) {
    m_tournamentType.clear();
    m_game.clear();
    m_minimumPlayers = 0;
    return;
  }
  m_tournamentType = m_queue->GetTournamentType();
  m_game = m_queue->GetGame();
  m_minimumPlayers = static_cast<int32_t>(m_queue->GetMinimumPlayers());
  libvint::CLangLocalizer* localizer = TndLobbyLocalizer(nullptr);
  const CTndVariant& types = Member(c->root->GetTag(), "sngTypesData");
  const CTndVariant& type = Member(types, TTndString<char>::Format("%d", m_minimumPlayers).c_str());
  if (c->gameTypeIndicator != nullptr)
    if (const CTndVariant* icon = MemberPointer(type, "icon")) c->gameTypeIndicator->SetTextureByName(icon->ToString());
  if (c->sngGameTypeText != nullptr && localizer != nullptr)
    if (const CTndVariant* langId = MemberPointer(type, "langId"))
      c->sngGameTypeText->SetText(localizer->GetText(langId->ToString().c_str(), false));
  if (IsLobbyMode() && !StepsInLobby()) {
    TndSetShown(c->prevBuyIn, false);
    TndSetShown(c->nextBuyIn, false);
  } else {
    const std::vector<uint32_t> ids = SameKindQueueIds();
    const auto at = std::find(ids.begin(), ids.end(), m_sngId);
    const bool found = at != ids.end();
    TndSetShown(c->prevBuyIn, !found || at != ids.begin());
    TndSetShown(c->nextBuyIn, !found || at + 1 != ids.end());
  }
  m_buyIn = static_cast<int64_t>(m_queue->GetBuyIn());
  TndSetFieldText(c->buyInValueText, Euro(m_buyIn));
  if (c->gameTypeText != nullptr) c->gameTypeText->SetLangIdText(TndGetLimitTypeTextId(m_queue->GetType(), false));
  if (m_jurisdiction.empty())
    if (ITndPokerTokenData* session = TableOf<ITndPokerTokenData>(kPokerTokenDataTableGuid))
      m_jurisdiction = session->GetJurisdiction();
  UpdateTotalBuyIn();
  const TndVariantVector prizes = m_queue->GetPrizes();
  if (prizes.empty()) {
    TndSetShown(c->prize1, false);
    TndSetShown(c->prize2Container, false);
  } else {
    TTndString<char> first;
    TTndString<char> other;
    for (const TndVariantPtr& entry : prizes) {
      if (!entry || !TndRecord::IsMap(*entry) || !entry->HasKey("first") || !entry->HasKey("prize")) continue;
      const TTndString<char> description = Text(Member(Member(*entry, "prize"), "description"));
      (Member(*entry, "first").ToInt64() == 1 ? first : other) = description;
    }
    if (!first.empty()) TndSetFieldText(c->prize1, first);
    TndSetShown(c->prize1, !first.empty());
    if (!other.empty()) TndSetFieldText(c->prize2, other);
    TndSetShown(c->prize2Container, !other.empty());
  }
  CTndPokerCurrencyFormatter* formatter = TndGetCurrencyFormatter();
  if (formatter != nullptr) TndSetFieldText(c->chipsValue, formatter->FormatCredits(m_queue->GetStack(), 1));
  TTndString<char> level;
  TndSetFieldText(c->blindLevelValue,
                  TndFormatLevelLength(level, m_queue->GetLevelLength(), m_queue->IsLevelTimeInSeconds(), localizer));
  const int64_t count = static_cast<int64_t>(UsableTicketIds().size());
  if (count == 0) {
    m_payByCash = true;
    TndSetShown(c->paymentLayout, false);
  } else {
    if (c->cashButton != nullptr) c->cashButton->SetSelected(m_payByCash);
    if (c->ticketButton != nullptr) {
      c->ticketButton->SetSelected(!m_payByCash);
      c->ticketButton->SetAuxText(TTndString<char>::Format("(%d)", static_cast<int32_t>(count)));
    }
    TndSetShown(c->paymentLayout, true);
  }
  m_ticketCount = count;
  if (IsLobbyMode()) {
    TndSetShown(c->balanceLayout, false);
  } else {
    UpdateBalance();
    TndSetShown(c->balanceLayout, true);
  }
  UpdatePlayAvailability(count);
}

void CTndPokerSngBuyInPopup::UpdatePlayAvailability(int64_t ticketCount) {
  SControls* c = Controls();
  if (c == nullptr) return;
  ITndPokerTablesManager* manager = TablesManager();
  int64_t max = manager != nullptr ? static_cast<int64_t>(manager->GetMaxTablesCount()) : 1;
  int64_t open = manager != nullptr ? manager->GetOpenedTablesCount(false, false) : 0;
  const int32_t limit = manager != nullptr ? manager->GetSpecificTablesLimit() : -1;
  if (limit >= 0) {
    max = limit;
    int32_t room = 0;
    for (int32_t k = limit; k >= 1; --k) {
      if (manager->CheckSpecificTablesLimit(k)) {
        room = k;
        break;
      }
    }
    open = limit - room;
  }
  bool canPlay = !(IsLobbyMode() && open >= max);
  if (canPlay) canPlay = m_realityCheck.Allows(Jurisdiction());
  if (c->playButton != nullptr) c->playButton->SetEnabled(canPlay);
  // The count is never beyond the offered buttons nor the room left, whatever
  // the stored setting says.
  int32_t offered = 0;
  const bool choosing = c->gameSelectionLayout != nullptr && canPlay && IsLobbyMode();
  for (size_t i = 0; i < c->tablesButtons.size(); ++i) {
    const bool enabled = m_payByCash || static_cast<int64_t>(i) < ticketCount;
    const bool visible = open + static_cast<int64_t>(i) <= max - 1;
    if (choosing) {
      c->tablesButtons[i]->SetEnabled(enabled);
      c->tablesButtons[i]->SetVisible(visible);
    }
    if (enabled && visible) ++offered;
  }
  const int64_t room = std::max<int64_t>(0, IsLobbyMode() ? max - open : 1);
  // Without a choice on screen the player sees one table, and joins one.
  const int64_t cap = std::min<int64_t>(choosing ? std::max(offered, 1) : 1, std::max<int64_t>(room, 1));
  m_numberOfTables = static_cast<int32_t>(std::clamp<int64_t>(m_numberOfTables, 1, cap));
  if (choosing) {
    if (m_numberOfTables >= 1 && static_cast<size_t>(m_numberOfTables) <= c->tablesButtons.size())
      SelectTablesButton(c->tablesButtons[static_cast<size_t>(m_numberOfTables - 1)]);
    TndSetShown(c->gameSelectionLayout, true);
  } else {
    TndSetShown(c->gameSelectionLayout, false);
  }
  UpdateTotalBuyIn();
}

void CTndPokerSngBuyInPopup::SelectTablesButton(CDisplayObject* button) {
  SControls* c = Controls();
  if (c == nullptr) return;
  if (c->selectedTablesButton != nullptr && c->selectedTablesButton != button)
    c->selectedTablesButton->SetSelected(false);
  if (button != nullptr) button->SetSelected(true);
  c->selectedTablesButton = button;
}

void CTndPokerSngBuyInPopup::UpdateTotalBuyIn() {
  SControls* c = Controls();
  if (c == nullptr) return;
  const int64_t total = static_cast<int64_t>(m_numberOfTables) * m_buyIn;
  auto* balance = TableOf<ITndPokerDBBalanceTable>(kBalanceTableGuid);
  const TTndString<char> currency = balance != nullptr ? balance->GetCurrency() : TTndString<char>();
  const float rate = balance != nullptr ? balance->GetCurrencyRate() : 0.0f;
  const bool native = ((m_jurisdiction == "DK" && currency == "DKK") || (m_jurisdiction == "SE" && currency == "SEK"));
  CTndPokerCurrencyFormatter* formatter = TndGetCurrencyFormatter();
  CTndPokerCurrencyFormatter::eAmountStyle feeKind = CTndPokerCurrencyFormatter::kStyleMoneyIgnoringCents;
  // A rate of 0 or below has no native amount to show.
  if (native && rate > 0.0f && formatter != nullptr) {
    const int64_t nativeTotal = TndClampToInteger<int64_t>(static_cast<float>(total) / rate);
    TndSetShown(c->totalBuyIn, false);
    TndSetFieldText(c->totalBuyInNative, TTndString<char>::Format("%s (%s)", formatter->FormatEuro(total, 1).c_str(),
                                                                  formatter->FormatNative(nativeTotal, 1).c_str()));
    TndSetShown(c->totalBuyInNative, true);
    feeKind = CTndPokerCurrencyFormatter::kStyleNativeOnly;
  } else {
    TndSetFieldText(c->totalBuyIn, Euro(total));
    TndSetShown(c->totalBuyIn, true);
    TndSetShown(c->totalBuyInNative, false);
  }
  const int64_t rake = m_queue ? m_queue->GetRake() : 0;
  const bool withRake = m_buyIn != 0 && m_queue && rake != 0;
  TndSetShown(c->rakeInfoContainer, withRake);
  if (withRake && formatter != nullptr)
    TndSetFieldText(c->rakeInfo,
                    formatter->FormatAmount(static_cast<int64_t>(m_numberOfTables) * rake, feeKind, false, false));
}

void CTndPokerSngBuyInPopup::UpdateBalance() {
  SControls* c = Controls();
  if (c == nullptr) return;
  if (m_balanceVisibility.IsVisible()) {
    auto* balance = TableOf<ITndPokerDBBalanceTable>(kBalanceTableGuid);
    TndSetFieldText(c->balanceValue, Euro(balance != nullptr ? balance->GetEurAmount() : 0));
  }
  m_balanceVisibility.Apply(c->balanceValue, c->balanceHiddenIndicator);
}

void CTndPokerSngBuyInPopup::ApplyAvatarSelectionLayout(bool withAvatar) {
  SControls* c = Controls();
  if (c == nullptr || c->movableArea == nullptr) return;
  const CTndVariant* record =
      MemberPointer(c->movableArea->GetTag(), withAvatar ? "withAvatarSelection" : "withoutAvatarSelection");
  if (record != nullptr && TndRecord::IsMap(*record)) c->movableArea->LoadDefinition(*record);
}

bool CTndPokerSngBuyInPopup::Show(bool show) {
  if (show || !m_shown || m_stage == nullptr) return false;
  {
    CTndStageLock lock(m_stage);
    m_shown = false;
    if (m_avatarSelector) m_avatarSelector->Show(false);
    if (SControls* c = Controls()) TndSetShown(c->root, false);
  }
  m_jurisdiction.clear();
  m_queue.reset();
  m_tournamentType.clear();
  m_game.clear();
  m_minimumPlayers = 0;
  m_realityCheck.Release();
  return true;
}

void CTndPokerSngBuyInPopup::Play() {
  std::vector<uint32_t> tickets;
  if (!m_payByCash && m_queue) tickets = UsableTicketIds();
  int32_t tables = m_numberOfTables;
  // Paying by ticket never turns into cash: no more joins than tickets.
  if (!m_payByCash) tables = std::min<int32_t>(tables, static_cast<int32_t>(tickets.size()));
  for (int32_t i = 0; i < tables; ++i) {
    CTndVariant join;
    join.SetKey("id", m_sngId);
    if (static_cast<size_t>(i) < tickets.size()) join.SetKey("ticket", tickets[static_cast<size_t>(i)]);
    PostFromStage(JoinMessageId(), join);
  }
  if (!m_payByCash && tables < m_numberOfTables) {
    // Fewer tickets than tables chosen: the popup stays with what is left.
    Refresh();
    return;
  }
  Show(false);
}

int32_t CTndPokerSngBuyInPopup::OnClick(libvint::IDisplayObject* sender) {
  SControls* c = Controls();
  CTndStageLock lock(m_stage);
  if (m_avatarSelector) m_avatarSelector->CloseList();
  if (TndIsSender(sender, c->closeButton)) {
    Show(false);
    PostFromStage(CanceledMessageId(), CTndVariant());
    return 0;
  }
  if (TndIsSender(sender, c->prevBuyIn) || TndIsSender(sender, c->nextBuyIn)) {
    if (!m_queue) return 0;
    const std::vector<uint32_t> ids = SameKindQueueIds();
    const auto at = std::find(ids.begin(), ids.end(), m_sngId);
    if (at == ids.end()) return 0;
    if (TndIsSender(sender, c->prevBuyIn) && at != ids.begin()) {
      m_sngId = *(at - 1);
      Refresh();
    } else if (TndIsSender(sender, c->nextBuyIn) && at + 1 != ids.end()) {
      m_sngId = *(at + 1);
      Refresh();
    }
    return 0;
  }
  if (TndIsSender(sender, c->playButton)) {
    if (c->playButton->IsEnabled()) Play();
    return 0;
  }
  if (TndIsSender(sender, c->ticketButton) || TndIsSender(sender, c->cashButton)) {
    m_payByCash = TndIsSender(sender, c->cashButton);
    if (c->cashButton != nullptr) c->cashButton->SetSelected(m_payByCash);
    if (c->ticketButton != nullptr) c->ticketButton->SetSelected(!m_payByCash);
    if (IsLobbyMode()) UpdatePlayAvailability(m_ticketCount);
    return 0;
  }
  if (m_balanceVisibility.RevealOnClick(TndIsSender(sender, c->balanceHiddenIndicator),
                                        TndIsSender(sender, c->balanceLayout))) {
    UpdateBalance();
    return 0;
  }
  for (size_t i = 0; i < c->tablesButtons.size(); ++i) {
    if (!TndIsSender(sender, c->tablesButtons[i]) || c->tablesButtons[i] == c->selectedTablesButton) continue;
    SelectTablesButton(c->tablesButtons[i]);
    m_numberOfTables = static_cast<int32_t>(i) + 1;
    UpdateTotalBuyIn();
    if (auto* settings = TableOf<ITndCommonDBUserSettingsTable>(kUserSettingsTableGuid))
      settings->SetValue(NumberOfTablesSettingKey(), CTndVariant(m_numberOfTables));
    return 0;
  }
  return -1;
}

int32_t CTndPokerSngBuyInPopup::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (!m_shown) return -1;
  if (m_avatarSelector && m_avatarSelector->OnMessage(sender, id, data) == 0) return 0;
  SControls* c = Controls();
  if (c == nullptr) return -1;
  // Esc is a click on the close button.
  if (c->closeButton != nullptr && TndIsEscapeKeyDown(sender, id, data)) return OnClick(c->closeButton);
  if (sender != nullptr) {
    if (sender->GetStage() != m_stage || id != kClick) return -1;
    return OnClick(sender);
  }
  const bool ownRequest = m_realityCheck.IsOwn(data.ToInt64());
  switch (id) {
    case VRM_TNDPOKERLIB_DB_BALANCE_UPDATED: {
      CTndStageLock lock(m_stage);
      UpdateBalance();
      return -1;
    }
    case VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED: {
      if (m_balanceVisibility.Update(data)) {
        CTndStageLock lock(m_stage);
        UpdateBalance();
      }
      return -1;
    }
    case VRM_TNDPOKERLIB_DB_TOURNAMENT_TICKETS_UPDATED: {
      CTndStageLock lock(m_stage);
      Refresh();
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
        Refresh();
      }
      return 0;
    case VRM_TNDPOKERLIB_TABLE_OPENED:
    case VRM_TNDPOKERLIB_OPEN_TABLES_CHANGED:
      if (IsLobbyMode()) {
        CTndStageLock lock(m_stage);
        UpdatePlayAvailability(m_ticketCount);
      }
      return -1;
    default:
      return -1;
  }
}

void CTndPokerSngBuyInPopup::SetOrientation(int32_t orientation, int32_t extra) {
  if (m_avatarSelector) m_avatarSelector->SetOrientation(orientation, extra);
  CTndStageLock lock(m_stage);
  if (SControls* c = Controls()) TndSetShown(c->root, false);
}

void CTndPokerSngBuyInPopup::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (m_avatarSelector) m_avatarSelector->Resize(orientation, stage);
  if (!m_shown || stage == nullptr) return;
  CTndStageLock lock(stage);
  BindControls(stage);
  Refresh();
  ApplyAvatarSelectionLayout(true);
  if (SControls* c = Controls()) {
    TndSetShown(c->lobbyLayout, IsLobbyMode());
    TndSetShown(c->root, true);
  }
}

}  // namespace tndpokerlib
