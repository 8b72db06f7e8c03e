#include "tndpokerlib/table/seats/poker_table_players_waiting_screen.h"

#include <string>

#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/poker_avatar.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_cash_games_table.h"
#include "tndpokerlib/data/ipoker_db_player_profile_table.h"
#include "tndpokerlib/data/ipoker_db_sng_queues_table.h"
#include "tndpokerlib/data/poker_sng_queue_record.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/poker_currency_formatter.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kLanguageLoaded = 4108;

using TndRecord::TextOf;

}  // namespace

CTndPokerTablePlayersWaitingScreen::CTndPokerTablePlayersWaitingScreen() {
  ITndPokerAppDB* store = TndGetPokerDataStore();
  m_queues = FindTable<ITndPokerDBSNGQueuesTable>(store, kSngQueuesTableGuid);
  m_cashGames = FindTable<ITndPokerDBCashGamesTable>(store, kCashGamesTableGuid);
  m_profile = FindTable<ITndPokerDBPlayerProfileTable>(store, kPlayerProfileTableGuid);
}

CTndPokerTablePlayersWaitingScreen::~CTndPokerTablePlayersWaitingScreen() = default;

void CTndPokerTablePlayersWaitingScreen::SetDataTables(ITndPokerDBSNGQueuesTable* queues,
                                                       ITndPokerDBCashGamesTable* cashGames,
                                                       ITndPokerDBPlayerProfileTable* profile) {
  m_queues = queues;
  m_cashGames = cashGames;
  m_profile = profile;
}

bool CTndPokerTablePlayersWaitingScreen::Create(const std::shared_ptr<libvint::IDisplayObject>& root,
                                                const CTndVariant& definitions) {
  const std::shared_ptr<libvint::CDisplayObject> object = TndViewObject(root);
  if (!object || object->GetStage() == nullptr || object->GetName().empty()) return false;
  m_name = object->GetName();
  object->SetVisible(false);
  m_shown = false;
  const CTndVariant* config =
      TndRecord::MemberPointer(definitions, TextOf(TndRecord::MemberPointer(object->GetTag(), "confVarName")).c_str());
  if (config != nullptr) {
    if (const CTndVariant* textures = TndRecord::MemberPointer(*config, "textures")) {
      m_waitingTexture = TextOf(TndRecord::MemberPointer(*textures, "waitingPlayer"));
      m_joinedTexture = TextOf(TndRecord::MemberPointer(*textures, "joinedPlayer"));
    }
    if (const CTndVariant* seats = TndRecord::MemberPointer(*config, "playerSeatsConf"))
      m_seatLayouts.DeepCopyFrom(*seats);
    if (const CTndVariant* texts = TndRecord::MemberPointer(*config, "waitingText"))
      m_waitingTexts.DeepCopyFrom(*texts);
  }
  m_stage = object->GetStage();
  BuildLayout(m_stage);
  return true;
}

void CTndPokerTablePlayersWaitingScreen::BuildLayout(libvint::IStage* stage) {
  if (stage == nullptr) return;
  auto& slot = m_parts[stage];
  if (!slot) slot = CreatePartsRecord();
  m_current = slot.get();
  if (m_current->root != nullptr) return;
  SParts& parts = *m_current;
  parts.root = TndViewFindOnStage(stage, m_name);
  parts.queueText = dynamic_cast<libvint::CTextField*>(TndViewFindOnStage(stage, m_name + "QueueText"));
  parts.gameInfo = TndViewFindOnStage(stage, m_name + "GameInfoContainer");
  parts.gameType = dynamic_cast<libvint::CTextField*>(TndViewFindOnStage(stage, m_name + "GameTypeText"));
  parts.gameStake = dynamic_cast<libvint::CTextField*>(TndViewFindOnStage(stage, m_name + "GameStakeText"));
  parts.hero = dynamic_cast<CTndPokerAvatar*>(TndViewFindOnStage(stage, m_name + "HeroPlayer"));
  if (libvint::CDisplayObject* close = TndViewFindOnStage(stage, m_name + "ButtonClose")) close->SetVisible(false);
  for (int32_t i = 0;; ++i) {
    auto* seat = dynamic_cast<libvint::CImage*>(
        TndViewFindOnStage(stage, TTndString<char>::Format("%sPlayerSit%d", m_name.c_str(), i)));
    if (seat == nullptr) break;
    parts.seats.push_back(seat);
  }
  OnLayoutBuilt(stage, parts);
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerTablePlayersWaitingScreen::GetRootObject() {
  return m_current && m_current->root ? m_current->root->GetSharedPtr() : nullptr;
}

libvint::CImage* CTndPokerTablePlayersWaitingScreen::GetSeatImage(int32_t index) const {
  if (m_current == nullptr || index < 0 || index >= static_cast<int32_t>(m_current->seats.size())) return nullptr;
  return m_current->seats[static_cast<size_t>(index)];
}

libvint::CTextField* CTndPokerTablePlayersWaitingScreen::GetQueueText() const {
  return m_current ? m_current->queueText : nullptr;
}
libvint::CTextField* CTndPokerTablePlayersWaitingScreen::GetGameTypeText() const {
  return m_current ? m_current->gameType : nullptr;
}
libvint::CTextField* CTndPokerTablePlayersWaitingScreen::GetGameStakeText() const {
  return m_current ? m_current->gameStake : nullptr;
}

void CTndPokerTablePlayersWaitingScreen::Refresh() {
  UpdateHeroAvatar();
  UpdateSeats();
  UpdateWaitingText();
  UpdateGameInfo();
  OnRefreshed();
}

bool CTndPokerTablePlayersWaitingScreen::Show(bool show) {
  if (show == m_shown || m_current == nullptr) return false;
  const CTndStageLock lock(m_stage);
  if (show) {
    BuildLayout(m_stage);
    Refresh();
  }
  if (m_current->root != nullptr) m_current->root->SetVisible(show);
  m_shown = show;
  return true;
}

void CTndPokerTablePlayersWaitingScreen::SetOrientation(int32_t, int32_t) {
  if (m_shown && m_current != nullptr && m_current->root != nullptr) m_current->root->SetVisible(false);
}

void CTndPokerTablePlayersWaitingScreen::Resize(int32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (stage == nullptr || !m_shown) return;
  const CTndStageLock lock(m_stage);
  BuildLayout(stage);
  Refresh();
  if (m_current->root != nullptr) m_current->root->SetVisible(true);
}

void CTndPokerTablePlayersWaitingScreen::SetTable(int32_t id, int32_t kind) {
  if (id == m_id) return;
  m_id = id;
  m_kind = kind;
  ReadSeatCount();
  if (m_shown) {
    const CTndStageLock lock(m_stage);
    UpdateGameInfo();
  }
}

void CTndPokerTablePlayersWaitingScreen::ReadSeatCount() {
  m_seatCount = 0;
  if (m_kind == kKindSitAndGo && m_queues != nullptr) {
    if (const TndSngQueueRecordPtr queue = m_queues->GetQueue(static_cast<uint32_t>(m_id))) {
      m_seatCount = static_cast<int32_t>(queue->GetMinimumPlayers());
    }
  } else if (m_kind == kKindCash && m_cashGames != nullptr) {
    __SCashGameDBTableRecord__ game;
    if (m_cashGames->GetCashGame(static_cast<uint32_t>(m_id), game))
      m_seatCount = static_cast<int32_t>(game.minimumPlayers);
  }
}

void CTndPokerTablePlayersWaitingScreen::SetPlayerCounts(int32_t first, int32_t missing) {
  if (first == m_firstCount && missing == m_missingCount) return;
  m_firstCount = first;
  m_missingCount = missing;
  if (!m_shown) return;
  const CTndStageLock lock(m_stage);
  UpdateSeats();
  UpdateWaitingText();
}

void CTndPokerTablePlayersWaitingScreen::UpdateSeats() {
  if (m_current == nullptr) return;
  const int32_t seats = m_seatCount;
  const int32_t last = (m_seatLimit > 0 ? m_seatLimit : seats) - 1;
  const CTndVariant* layout = TndRecord::MemberPointer(m_seatLayouts, TTndString<char>::Format("%d", seats).c_str());
  const bool hasLayout = layout != nullptr && layout->GetType() == CTndVariant::TYPE_VECTOR;
  int32_t position = 0;
  bool ended = seats <= 0;  // Without a seat count no seat is shown.
  for (int32_t index = 0; index < static_cast<int32_t>(m_current->seats.size()); ++index) {
    libvint::CImage* image = m_current->seats[static_cast<size_t>(index)];
    if (ended) {
      image->SetVisible(false);
      continue;
    }
    if (hasLayout) {
      if (position >= static_cast<int32_t>(layout->Count())) {
        ended = true;
        image->SetVisible(false);
        continue;
      }
      if (index < TndViewReadInt(layout->GetVector()[static_cast<size_t>(position)].get(), 0)) {
        image->SetVisible(false);
        continue;
      }
    }
    const TTndString<char>* texture = nullptr;
    if (position < last) {
      texture = last - position > m_missingCount && m_missingCount >= 0 ? &m_joinedTexture : &m_waitingTexture;
    } else if (position < seats - 1) {
      texture = &m_waitingTexture;
    } else {
      ended = true;
      image->SetVisible(false);
      continue;
    }
    image->SetTextureByName(*texture);
    image->SetVisible(true);
    ++position;
  }
}

TTndString<char> CTndPokerTablePlayersWaitingScreen::Text(const TTndString<char>& id) const {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  libvint::CLangLocalizer* localizer = boss ? boss->GetLocalizer(nullptr) : nullptr;
  return localizer ? localizer->GetText(id, true) : id;
}

void CTndPokerTablePlayersWaitingScreen::UpdateWaitingText() {
  if (m_current == nullptr || m_current->queueText == nullptr) return;
  const TTndString<char> id =
      TextOf(TndRecord::MemberPointer(m_waitingTexts, TTndString<char>::Format("%d", m_kind).c_str()));
  if (id.empty()) return;
  const TTndString<char> pattern = Text(id);
  const std::string first = std::to_string(m_firstCount);
  const std::string missing = std::to_string(m_missingCount);
  m_current->queueText->SetText(
      m_kind == kKindCash ? TTndString<char>::FormatIndexedArgs(pattern.c_str(), first.c_str(), missing.c_str())
                          : TTndString<char>::FormatIndexedArgs(pattern.c_str(), missing.c_str()));
}

void CTndPokerTablePlayersWaitingScreen::UpdateGameInfo() {
  if (m_current == nullptr) return;
  if (m_kind == kKindSitAndGo && m_queues != nullptr) {
    const TndSngQueueRecordPtr queue = m_queues->GetQueue(static_cast<uint32_t>(m_id));
    if (!queue) return;
    const TTndString<char> game = queue->GetGame();
    if (m_current->gameType != nullptr) {
      m_current->gameType->SetText(game == "HoldEm"  ? Text("common.gameType.texas")
                                   : game == "Omaha" ? Text("common.gameType.omaha")
                                                     : TTndString<char>());
    }
    if (m_current->gameStake != nullptr) {
      const CTndPokerCurrencyFormatter* formatter = TndGetCurrencyFormatter();
      const auto buyIn = static_cast<int64_t>(queue->GetBuyIn());
      const TTndString<char> amount =
          formatter ? formatter->FormatAmount(buyIn, CTndPokerCurrencyFormatter::kStyleMoney, false, false)
                    : TTndString<char>::Format("%lld", static_cast<long long>(buyIn));
      const TTndString<char> kind =
          Text(TTndString<char>::Format("common.tableType.sng%u", queue->GetMinimumPlayers()));
      m_current->gameStake->SetText(TTndString<char>::Format("%s %s", kind.c_str(), amount.c_str()));
    }
  } else if (m_kind == kKindCash && m_cashGames != nullptr) {
    __SCashGameDBTableRecord__ game;
    if (!m_cashGames->GetCashGame(static_cast<uint32_t>(m_id), game)) return;
    if (m_current->gameType != nullptr) {
      m_current->gameType->SetText(
          Text(TTndString<char>::Format("handHistory.%s%s", game.variant.c_str(), game.game.c_str())));
    }
    if (m_current->gameStake != nullptr) m_current->gameStake->SetText(game.name);
  }
}

void CTndPokerTablePlayersWaitingScreen::UpdateHeroAvatar() {
  if (m_current == nullptr || m_current->hero == nullptr || m_profile == nullptr) return;
  m_current->hero->SetAvatarId(static_cast<uint32_t>(m_profile->GetAvatarId()));
}

int32_t CTndPokerTablePlayersWaitingScreen::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                      const CTndVariant&) {
  if (!m_shown || m_stage == nullptr || sender != nullptr) return -1;
  if (id == VRM_TNDPOKERLIB_DB_PLAYER_PROFILE_UPDATED) {
    const CTndStageLock lock(m_stage);
    UpdateHeroAvatar();
  } else if (id == kLanguageLoaded) {
    const CTndStageLock lock(m_stage);
    UpdateWaitingText();
    UpdateGameInfo();
    OnRefreshed();
  }
  return -1;
}

}  // namespace tndpokerlib
