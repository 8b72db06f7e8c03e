#include "tndpokerlib/table/variants/cash_game_table_lib_base.h"

#include <algorithm>
#include <limits>
#include <mutex>

#include "libvint/core/engine_log.h"
#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "tndpokerlib/data/idaily_specials_promotion_provider_item.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_cash_games_table.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"
#include "tndpokerlib/lobby/helpers/lobby_helper_lookups.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/buyin/poker_cash_game_buy_in_popup.h"
#include "tndpokerlib/promotions/iprize_drop_promotion_provider_item.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/services/ipoker_tables_manager.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/tablecore/poker_table_data_player_state.h"
#include "tndpokerlib/table/seats/poker_table_player_container.h"
#include "tndpokerlib/table/poker_table_info_ctrl.h"
#include "tndpokerlib/table/seats/poker_table_players_waiting_screen.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace tndpokerlib {
namespace {

using TndRecord::Element;
using TndRecord::Elements;
using TndRecord::IsArray;
using TndRecord::Member;
using TndRecord::MemberPointer;
using TndRecord::Text;

// Numbers of the queue arrays come as integers, floating point (truncated),
// truth values or decimal text; anything else counts as 0.
int64_t NumberOf(const CTndVariant& value) { return TndRecord::IsConvertible(value) ? value.ToInt64() : 0; }

int32_t ClampedInt32(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

bool IsIntegerValue(const CTndVariant& value) {
  switch (value.GetType()) {
    case CTndVariant::TYPE_CHAR:
    case CTndVariant::TYPE_INT16:
    case CTndVariant::TYPE_UINT16:
    case CTndVariant::TYPE_INT32:
    case CTndVariant::TYPE_UINT32:
    case CTndVariant::TYPE_INT64:
    case CTndVariant::TYPE_UINT64:
      return true;
    default:
      return false;
  }
}

// The join errors after which the table cannot go on.
bool ClosesTable(const TTndString<char>& code) {
  return code == "MAX_INSTANCES" || code == "ALREADY_AT_QUEUE" || code == "TABLE_PAUSED";
}

TTndString<char> Localized(const char* id) {
  libvint::CLangLocalizer* texts = libvint::TndFindLocalizer();
  return texts == nullptr ? TTndString<char>(id) : texts->GetText(id, true);
}

template <class TItem>
TItem* FindPromotionItem(const char* interfaceId) {
  IPromotionsHelperService* hub = TndLobbyPromotionsHub();
  void* found = nullptr;
  if (hub == nullptr || !hub->QueryItemInterface(interfaceId, false, &found)) return nullptr;
  return static_cast<TItem*>(found);
}

}  // namespace

bool CCashGameTableLibBase::ReadQueueCounts(const CTndVariant& payload, int32_t& queued, int32_t& missing) {
  const CTndVariant& games = Member(payload, "games");
  if (!IsArray(games) || games.Count() == 0) return false;
  const CTndVariant& first = Element(games, 0);
  if (!IsArray(first) || first.Count() == 0) return false;
  queued = ClampedInt32(NumberOf(Element(first, 1)));
  // A seated count outside 0..3 is bad data: the missing count stays 0..3.
  missing = static_cast<int32_t>(3 - std::clamp<int64_t>(NumberOf(Element(first, 2)), 0, 3));
  return true;
}

TTndString<char> CCashGameTableLibBase::JoinErrorText(const CTndVariant& payload, const TTndString<char>& code) {
  const TTndString<char> id = "message." + code;
  libvint::CLangLocalizer* texts = libvint::TndFindLocalizer();
  if (texts != nullptr && texts->HasText(id)) return id;
  const TTndString<char>& message = Text(Member(payload, "errormsg"));
  return message.empty() ? code : message;
}

uint64_t CCashGameTableLibBase::ReadOpenTicketId(const CTndVariant& specific) {
  const CTndVariant& ticket = Member(specific, "ticket");
  return IsIntegerValue(ticket) ? ticket.ToUInt64() : 0;
}

CCashGameTableLibBase::CCashGameTableLibBase() {
  SetTableDefinitionPath(IsDesktop() ? kDesktopDefinitionPath : kDefinitionPath);
  m_autoTopUpAllowed = !TndIsJurisdictionListed(kAutoTopUpExclusionKey);
  m_prizeDrop = FindPromotionItem<IPrizeDropPromotionProviderItem>(kPrizeDropItemInterfaceId);
  m_dailySpecials = FindPromotionItem<IDailySpecialsPromotionProviderItem>(kDailySpecialsPromotionProviderItemId);
  DeclareServerRoutes();
}

void CCashGameTableLibBase::DeclareServerRoutes() {
  m_serverRoutes.On("onestep", nullptr, [this](const STndServerMessage& m) {
    OnOneStep(m.payload, m.subTag);
    return true;
  });
  m_serverRoutes.On("buyin", nullptr, [this](const STndServerMessage& m) {
    OnBuyInReply(m.payload, m.subTag);
    return true;
  });
  m_serverRoutes.On("lowstack", nullptr, [this](const STndServerMessage& m) {
    OnLowStack(m.payload);
    return true;
  });
  m_serverRoutes.On("jointables", nullptr, [this](const STndServerMessage& m) {
    OnJoinTablesReply(m.payload, m.subTag);
    return true;
  });
  m_serverRoutes.On("notify", "queue", [this](const STndServerMessage& m) {
    OnQueueNotice(m.payload);
    return true;
  });
  m_serverRoutes.On("postearly", nullptr, [this](const STndServerMessage& m) {
    OnPostEarly(m.payload);
    return true;
  });
}

// The popup refers to the table: it goes before the core.
CCashGameTableLibBase::~CCashGameTableLibBase() { m_buyInPopup.reset(); }

void CCashGameTableLibBase::LoadTableAssets() {
  CTndPokerTableBase::LoadTableAssets();
  if (m_prizeDrop != nullptr) m_prizeDrop->LoadAnimationAssets("table");
}

void CCashGameTableLibBase::CreateStages() {
  GetSettingsCache().Reload();
  m_autoTopUpEnabled = GetSettingsCache().GetAutoTopUpToInitialBuyin();
  CTndPokerTableBase::CreateStages();
}

void CCashGameTableLibBase::OnTableLoaded() {
  CTndPokerDataTableState* state = GetDataTableState();
  if (state == nullptr || state->GetHandId() == 0) ShowCentredNotification(Localized("table.seatedWhenHandEnds"));
  std::shared_ptr<const CPokerTableParameters> parameters = GetTableParameters();
  if (m_dailySpecials != nullptr && parameters) {
    m_dailySpecialEventId = m_dailySpecials->AddLeaderboardWatcher(parameters->instance, parameters->cashGameId);
  }
  CTndPokerTableBase::OnTableLoaded();
  // After the load, whose game type resolution resets the information line.
  UpdateStakeLine();
}

void CCashGameTableLibBase::UpdateStakeLine() {
  std::shared_ptr<const CPokerTableParameters> parameters = GetTableParameters();
  auto* cashGames = FindTable<ITndPokerDBCashGamesTable>(TndGetPokerDataStore(), kCashGamesTableGuid);
  std::shared_ptr<ITndPokerTableInfoCtrl> info = InfoCtrl();
  __SCashGameDBTableRecord__ record;
  if (!parameters || parameters->cashGameId <= 0 || cashGames == nullptr || !info ||
      !cashGames->GetCashGame(static_cast<uint32_t>(parameters->cashGameId), record)) {
    return;
  }
  CTndStageLock lock(GetUILayoutStage());
  info->SetStakeText(record.name);
}

void CCashGameTableLibBase::BuildModalStage(libvint::IStage* stage) {
  CTndPokerTableBase::BuildModalStage(stage);
  CreateBuyInPopup();
}

void CCashGameTableLibBase::ConfigurePlayerContainers(int32_t seatCount) {
  CTndPokerTableBase::ConfigurePlayerContainers(seatCount);
  UpdateDailySpecialLeader();
}

void CCashGameTableLibBase::RefreshTableView() {
  CTndPokerTableBase::RefreshTableView();
  CTndPokerDataTableState* state = GetDataTableState();
  CTndPokerTableDataPlayerState* hero = state != nullptr ? state->GetHeroPlayerState() : nullptr;
  if (hero != nullptr && m_buyInPopup) m_buyInPopup->SetTableStack(hero->GetStack());
}

void CCashGameTableLibBase::UpdateDailySpecialLeader() {
  if (m_dailySpecials == nullptr || m_dailySpecialEventId <= 0) return;
  TTndString<char> alias;
  uint64_t amount = 0;
  if (!m_dailySpecials->GetEventLeader(m_dailySpecialEventId, alias, amount)) alias.clear();
  CTndStageLock lock(GetGameStage());
  for (const std::shared_ptr<ITndPokerTablePlayerContainer>& seat : SeatViews()) {
    if (auto* view = dynamic_cast<CTndPokerTablePlayerContainer*>(seat.get())) view->SetDailySpecialsLeader(alias);
  }
}

void CCashGameTableLibBase::CreateBuyInPopup() {
  if (m_buyInPopup) return;
  InstallBuyInPopup(std::make_shared<CTndPokerCashGameBuyInPopup>(this), GetModalStage());
}

bool CCashGameTableLibBase::InstallBuyInPopup(const std::shared_ptr<CTndPokerCashGameBuyInPopup>& popup,
                                              libvint::IStage* stage) {
  m_buyInPopup.reset();
  if (!popup || stage == nullptr) return false;
  std::shared_ptr<libvint::IDisplayObject> root;
  {
    CTndStageLock lock(stage);
    root = stage->FindObjectByNameShared(kBuyInPopupObject);
  }
  if (!root || !popup->Create(root, DefinitionVariant())) {
    libvint::TndEngineLog(TTndString<char>::Format(
        "[CCashGameTableLibBase::InstallBuyInPopup] No buy-in popup on \"%s\"", kBuyInPopupObject));
    return false;
  }
  m_buyInPopup = popup;
  AddModuleComponent(popup);
  AttachComponent(popup, kComponentModal);
  AddMessageCallback(popup);
  return true;
}

int64_t CCashGameTableLibBase::HeroStack() {
  CTndPokerDataTableState* state = GetDataTableState();
  CTndPokerTableDataPlayerState* hero = state != nullptr ? state->GetHeroPlayerState() : nullptr;
  return hero != nullptr ? hero->GetStack() : 0;
}

uint64_t CCashGameTableLibBase::OpenTicketId() const {
  std::shared_ptr<const CPokerTableParameters> parameters = GetTableParameters();
  return parameters ? ReadOpenTicketId(parameters->specific) : 0;
}

bool CCashGameTableLibBase::TryAutoTopUp() {
  if (!m_autoTopUpAllowed || !m_autoTopUpEnabled || m_manualTopUpChosen) return false;
  const int64_t stack = HeroStack();
  int64_t addable = 0;
  if (m_buyInPopup) {
    CTndStageLock lock(GetModalStage());
    if (stack > 0) m_buyInPopup->SetTableStack(stack);
    m_buyInPopup->RecalculateLimits();
    addable = m_buyInPopup->GetMaxAmount();
  }
  if (m_topUpTarget <= 0 && m_buyInPopup) m_topUpTarget = m_buyInPopup->GetRequestedBuyIn();
  if (m_topUpTarget <= 0) {
    if (ITndPokerTablesManager* manager = TablesManager()) {
      m_topUpTarget = manager->GetStoredInitialBuyIn(GetInstanceId());
    }
  }
  if (m_topUpTarget <= 0) return false;
  const int64_t amount = std::min(addable, m_topUpTarget - stack);
  if (amount <= 0) return false;
  std::shared_ptr<const CPokerTableParameters> parameters = GetTableParameters();
  if (!parameters || !TndSendBuyIn(parameters->tableId, parameters->instance, parameters->tableJid, amount)) {
    return false;
  }
  CTndVariant sent;
  sent.SetInt64(amount);
  PostTableMessage(VRM_TNDPOKERLIB_CASH_AUTO_TOPUP_SENT, sent);
  return true;
}

void CCashGameTableLibBase::OnFirstBuyInAccepted(const CTndVariant& /*payload*/) { RememberLastPlayed(); }

void CCashGameTableLibBase::RememberLastPlayed() {
  std::shared_ptr<const CPokerTableParameters> parameters = GetTableParameters();
  if (parameters) RecordLastPlayedGame(kLastPlayedKey, parameters->cashGameId);
}

bool CCashGameTableLibBase::IsBelowMaxBuyIn() {
  if (m_maxBuyIn <= 0) {
    std::shared_ptr<const CPokerTableParameters> parameters = GetTableParameters();
    auto* cashGames = FindTable<ITndPokerDBCashGamesTable>(TndGetPokerDataStore(), kCashGamesTableGuid);
    __SCashGameDBTableRecord__ record;
    if (parameters && parameters->cashGameId > 0 && cashGames != nullptr &&
        cashGames->GetCashGame(static_cast<uint32_t>(parameters->cashGameId), record)) {
      m_maxBuyIn = static_cast<int64_t>(record.maximumBuyIn);
    }
  }
  if (m_maxBuyIn <= 0) return false;
  CTndPokerDataTableState* state = GetDataTableState();
  CTndPokerTableDataPlayerState* hero = state != nullptr ? state->GetHeroPlayerState() : nullptr;
  return hero != nullptr && hero->GetStack() < m_maxBuyIn;
}

void CCashGameTableLibBase::OnConfirmedGameExitRequest(bool loggedOut) {
  if (IsClosing()) return;
  {
    const std::lock_guard lock(GetModuleMutex());
    if (IsClosing()) return;
    const TTndString<char> instance = GetInstanceId();
    std::shared_ptr<const CPokerTableParameters> parameters = GetTableParameters();
    if (!instance.empty()) {
      if (m_dailySpecials != nullptr && m_dailySpecialEventId > 0) m_dailySpecials->RemoveLeaderboardWatcher(instance);
      if (!HasLeft() && parameters && parameters->tableId == 0) {
        CTndVariant none;
        none.SetType(CTndVariant::TYPE_VECTOR);
        TndSendJoinTables(none, instance);
      }
    }
  }
  CTndPokerTableBase::OnConfirmedGameExitRequest(loggedOut);
}

int32_t CCashGameTableLibBase::OnServerMessage(const CTndVariant& payload, const TTndString<char>& tag,
                                               const TTndString<char>& status, const TTndString<char>& from) {
  if (m_serverRoutes.Apply(payload, tag, status)) return 1;
  return CTndPokerTableBase::OnServerMessage(payload, tag, status, from);
}

void CCashGameTableLibBase::OnOneStep(const CTndVariant& payload, const TTndString<char>& status) {
  if (status != "buyin") return;
  if (m_buyInPopup) m_buyInPopup->ShowForBuyIn(payload, OpenTicketId());
  PostTableMessage(VRM_TNDPOKERLIB_TABLE_ATTENTION_REQUIRED, CTndVariant(GetInstanceId()));
}

void CCashGameTableLibBase::OnBuyInReply(const CTndVariant& payload, const TTndString<char>& status) {
  if (status != "ok") {
    if (m_buyInPopup) m_buyInPopup->OnBuyInRejected(payload);
    PostTableMessage(VRM_TNDPOKERLIB_CASH_BUYIN_REFUSED);
    return;
  }
  if (m_buyInPopup) {
    if (m_buyInPopup->IsFirstBuyIn()) PostTableMessage(VRM_TNDPOKERLIB_CASH_FIRST_BUYIN_ACCEPTED);
    m_buyInPopup->OnBuyInAccepted(payload);
  }
  PostTableMessage(VRM_TNDPOKERLIB_CASH_BUYIN_ACCEPTED);
}

void CCashGameTableLibBase::OnLowStack(const CTndVariant& payload) {
  // With the top-up on, the top-up at the fold or the hand's end refills
  // the stack, unless the funds left cannot even pay a big blind.
  if (m_autoTopUpAllowed && m_autoTopUpEnabled) {
    if (!m_buyInPopup || m_buyInPopup->GetAvailableFunds() >= GetTableBigBlind()) return;
  }
  PostTableMessage(VRM_TNDPOKERLIB_TABLE_ATTENTION_REQUIRED, CTndVariant(GetInstanceId()));
  if (m_buyInPopup) m_buyInPopup->ShowForTopUp(payload);
}

void CCashGameTableLibBase::OnJoinTablesReply(const CTndVariant& payload, const TTndString<char>& status) {
  if (status != "error") return;
  const TTndString<char>& code = Text(Member(payload, "errorcode"));
  if (code.empty()) return;
  libvint::TndEngineLog(
      TTndString<char>::Format("[CCashGameTableLibBase::OnJoinTablesReply] Join error %s", code.c_str()));
  if (!ClosesTable(code)) {
    ShowTableMessageBox("", JoinErrorText(payload, code), 1, nullptr, {}, "", 0);
    return;
  }
  ShowTableMessageBox(
      "", "message." + code, 1,
      [this](int32_t button, const CTndVariant& /*value*/) {
        if (button == 0) PostTableMessage(VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST);
      },
      {}, "", 0);
}

void CCashGameTableLibBase::OnQueueNotice(const CTndVariant& payload) {
  int32_t queued = 0;
  int32_t missing = 0;
  if (!ReadQueueCounts(payload, queued, missing)) return;
  std::shared_ptr<const CPokerTableParameters> parameters = GetTableParameters();
  if (auto screen = std::dynamic_pointer_cast<CTndPokerTablePlayersWaitingScreen>(PlayersWaitingScreen());
      screen && parameters) {
    screen->SetSeatLimit(3);
    screen->SetTable(parameters->cashGameId, CTndPokerTablePlayersWaitingScreen::kKindCash);
    screen->SetPlayerCounts(queued, missing);
    screen->Show(true);
  }
  HideCentredNotification();
}

void CCashGameTableLibBase::OnPostEarly(const CTndVariant& payload) {
  if (MemberPointer(payload, "postearly") != nullptr) PostTableMessage(VRM_TNDPOKERLIB_TABLE_POST_EARLY_STATE, payload);
}

int32_t CCashGameTableLibBase::BeforeCore(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (sender != nullptr) {
    switch (id) {
      case kMouseWheel:
        if (m_buyInPopup && m_buyInPopup->IsShown() && m_buyInPopup->OnMessage(sender, id, data) == 0) return 0;
        return -1;
      case VRM_TNDPOKERLIB_TABLE_ACTION_FOLD:
        // Before the core sends the fold: the top-up leaves first.
        m_topUpSentAtFold = TryAutoTopUp();
        return -1;
      case VRM_TNDPOKERLIB_CASH_TOPUP_SENT:
        m_manualTopUpChosen = true;
        return -1;
      default:
        return -1;
    }
  }
  switch (id) {
    case VRM_TNDPOKERLIB_DAILY_SPECIALS_LEADER_UPDATED:
      if (Member(data, "eventId").ToInt32() == m_dailySpecialEventId) UpdateDailySpecialLeader();
      return -1;
    case VRM_TNDPOKERLIB_TABLE_HAND_FINISHED:
      if (!m_topUpSentAtFold && Text(Member(data, "instance")) == GetInstanceId()) TryAutoTopUp();
      m_topUpSentAtFold = false;
      m_manualTopUpChosen = false;
      return -1;
    default:
      return -1;
  }
}

int32_t CCashGameTableLibBase::AfterCore(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (sender == nullptr) return -1;
  switch (id) {
    case VRM_TNDPOKERLIB_TABLE_BACKGROUND_CHANGED:
      if (IsLoading()) OnTableLoaded();
      return -1;
    case VRM_TNDPOKERLIB_TABLE_REBUY_CLICKED:
      if (m_buyInPopup) {
        CTndPokerDataTableState* state = GetDataTableState();
        if (CTndPokerTableDataPlayerState* hero = state != nullptr ? state->GetHeroPlayerState() : nullptr) {
          m_buyInPopup->SetTableStack(hero->GetStack());
        }
        m_buyInPopup->Show(true);
      }
      return 0;
    case VRM_TNDPOKERLIB_TABLE_SITIN_LOWSTACK:
      if (m_buyInPopup) m_buyInPopup->Show(true);
      return -1;
    case VRM_TNDPOKERLIB_CASH_BUYIN_ACCEPTED:
      ShowJackpotPromoNudge();
      return -1;
    case VRM_TNDPOKERLIB_CASH_FIRST_BUYIN_ACCEPTED:
      OnFirstBuyInAccepted(data);
      return -1;
    default:
      return -1;
  }
}

int32_t CCashGameTableLibBase::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (IsClosing()) return 0;
  {
    const std::lock_guard lock(GetModuleMutex());
    if (!IsOwnSender(sender)) return -1;
    if (BeforeCore(sender, id, data) == 0) return 0;
  }
  if (CTndPokerTableBase::OnMessage(sender, id, data) == 0) return 0;
  const std::lock_guard lock(GetModuleMutex());
  if (IsClosing()) return 0;
  return AfterCore(sender, id, data);
}

}  // namespace tndpokerlib
