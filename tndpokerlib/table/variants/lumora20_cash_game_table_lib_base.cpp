#include "tndpokerlib/table/variants/lumora20_cash_game_table_lib_base.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>
#include <string>

#include "foundation/record_members.h"
#include "foundation/object.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/ipoker_db_cash_games_table.h"
#include "tndpokerlib/lobby/helpers/lobby_data_accessors.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/buyin/lumora20_cash_game_buy_in_popup.h"
#include "tndpokerlib/table/formats/ilumora20_progress_to_level_up_view.h"
#include "tndpokerlib/table/formats/ilumora20_table_big_all_in_pre_flop_scene.h"
#include "tndpokerlib/table/poker_table_chip_stack_pot.h"
#include "tndpokerlib/table/poker_table_seat_view.h"
#include "tndpokerlib/table/seats/ipoker_table_player_container.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kLeftButtonUp = 514;

using TndRecord::MemberPointer;

// A whole decimal text; false for anything else.
bool ParseDecimal(const TTndString<char>& text, int64_t& out) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  if (errno == ERANGE || end == nullptr || *end != '\0') return false;
  out = value;
  return true;
}

void Lock(libvint::IStage* stage) {
  if (stage != nullptr) stage->GetStageObject().Lock();
}

void Unlock(libvint::IStage* stage) {
  if (stage != nullptr) stage->GetStageObject().Unlock();
}

}  // namespace

int32_t CLumora20CashGameTableLibBase::ChooseThemedBackground(const CTndVariant& stakesThemedData, int64_t minimumBuyIn,
                                                              int32_t current) {
  if (stakesThemedData.GetType() != CTndVariant::TYPE_MAP) return current;
  std::map<int64_t, const CTndVariant*> entries;
  for (const auto& [key, value] : stakesThemedData.GetMap()) {
    if (!value) continue;
    int64_t amount = 0;
    // A key that is not a number counts as 0.
    if (!ParseDecimal(key, amount)) amount = 0;
    entries.emplace(amount, value.get());
  }
  if (entries.empty()) return current;
  auto chosen = entries.upper_bound(minimumBuyIn);
  if (chosen != entries.begin()) --chosen;
  int32_t background = 0;
  if (TndRecord::ReadNumberMember(*chosen->second, "backgroundId", background) != TndRecord::ENumberRead::FOUND) {
    return current;
  }
  return background;
}

int64_t CLumora20CashGameTableLibBase::ChooseBigPotThreshold(const CTndVariant* configured, const CTndVariant& settings,
                                                             int64_t current) {
  if (configured != nullptr) return configured->ToInt64();
  if (const CTndVariant* value = MemberPointer(settings, kThresholdSettingsKey)) return value->ToInt64();
  return current;
}

bool CLumora20CashGameTableLibBase::ShouldStartBigPot(const SBigPotState& state) {
  if (state.threshold <= 0 || state.allInRunning || state.shownInHand || state.street < 1) return false;
  if (state.turnRequest || state.finished || state.bigBlind <= 0) return false;
  return state.totalPot / state.bigBlind >= state.threshold;
}

const CTndVariant* CLumora20CashGameTableLibBase::ChooseSeatPositions(const CTndVariant& playerSeatConfig,
                                                                      int32_t seatCount) {
  if (playerSeatConfig.GetType() != CTndVariant::TYPE_MAP) return nullptr;
  // The keys in the record's (byte) order: "10" comes before "2".
  for (const auto& [key, value] : playerSeatConfig.GetMap()) {
    int64_t count = 0;
    if (!ParseDecimal(key, count) || count < 0 || count > INT32_MAX || count < seatCount) continue;
    if (!value || value->GetType() != CTndVariant::TYPE_VECTOR || value->Count() == 0) return nullptr;
    return value.get();
  }
  return nullptr;
}

CLumora20CashGameTableLibBase::CLumora20CashGameTableLibBase() {
  SetTableDefinitionPath(IsDesktop() ? kDesktopDefinitionPath : kDefinitionPath);
}

CLumora20CashGameTableLibBase::~CLumora20CashGameTableLibBase() {
  // The frame step may be running on the render thread: it ends first.
  StopFrameSteps();
}

bool CLumora20CashGameTableLibBase::IsBelowMaxBuyIn() {
  if (m_allInRunning) return false;
  return CCashGameTableLibBase::IsBelowMaxBuyIn();
}

int32_t CLumora20CashGameTableLibBase::GetThemedBackground(const CTndVariant& /*record*/) { return m_backgroundId; }

void CLumora20CashGameTableLibBase::CreateBuyInPopup() {
  if (GetBuyInPopup()) return;
  InstallBuyInPopup(std::make_shared<CLumora20CashGameBuyInPopup>(this), GetModalStage());
}

void CLumora20CashGameTableLibBase::CreatePlayersWaitingScreen(libvint::IStage* stage, int32_t kind) {
  if (!Factories().fastCashPlayersWaitingScreen) {
    CCashGameTableLibBase::CreatePlayersWaitingScreen(stage, kind);
    return;
  }
  if (PlayersWaitingScreen() || stage == nullptr) return;
  std::shared_ptr<ITndAppCommonUIView> screen = Factories().fastCashPlayersWaitingScreen(*this);
  const std::shared_ptr<libvint::IDisplayObject> root = stage->FindObjectByNameShared("tablePlayersWaitingScreen");
  if (!screen || !root || !screen->Create(root, DefinitionVariant())) return;
  if (auto callback = std::dynamic_pointer_cast<libvint::IWindowMessageCallback>(screen)) AddMessageCallback(callback);
  AttachComponent(screen, kind);
  SetPlayersWaitingScreen(screen);
}

std::shared_ptr<ITndPokerTablePlayerContainer> CLumora20CashGameTableLibBase::MakeSeatView() {
  if (Factories().fastCashPlayerContainer) return Factories().fastCashPlayerContainer(*this);
  if (Factories().playerContainer) return Factories().playerContainer(*this);
  return nullptr;
}

std::shared_ptr<ITndPokerTablePlayerContainer> CLumora20CashGameTableLibBase::CreatePlayerContainer(
    int32_t seat, libvint::IStage* stage) {
  if (stage == nullptr) return nullptr;
  const CTndVariant definition = DefinitionVariant();
  const CTndVariant* common = MemberPointer(definition, "playerCommonConfig");
  if (common == nullptr) return nullptr;
  std::shared_ptr<ITndPokerTablePlayerContainer> view = MakeSeatView();
  if (!view) return nullptr;
  if (auto seatView = std::dynamic_pointer_cast<ITndPokerTableSeatView>(view)) seatView->Build(*common);
  const std::shared_ptr<libvint::IDisplayObject> root =
      stage->FindObjectByNameShared(TTndString<char>::Format("tablePlayerPos%d", seat));
  if (!root || !view->Create(root, definition)) return nullptr;
  return view;
}

void CLumora20CashGameTableLibBase::ReadTableSettings(const CTndVariant& config) {
  CCashGameTableLibBase::ReadTableSettings(config);
  const CTndVariant* themes = MemberPointer(config, "stakesThemedData");
  if (themes == nullptr) return;
  const std::shared_ptr<const CPokerTableParameters> parameters = GetTableParameters();
  ITndPokerDBCashGamesTable* games = TndGetCashGamesTable();
  __SCashGameDBTableRecord__ game;
  if (parameters && games != nullptr && parameters->cashGameId > 0 &&
      games->GetCashGame(static_cast<uint32_t>(parameters->cashGameId), game)) {
    const uint64_t minimum =
        game.minimumBuyIn > static_cast<uint64_t>(INT64_MAX) ? static_cast<uint64_t>(INT64_MAX) : game.minimumBuyIn;
    m_backgroundId = ChooseThemedBackground(*themes, static_cast<int64_t>(minimum), m_backgroundId);
  }
  CTndVariant configured;
  ITndCommonDBAppConfigTable* appConfig = TndGetAppConfigTable();
  const bool hasConfigured = appConfig != nullptr && appConfig->GetValue(kThresholdConfigKey, configured);
  m_bigPotThreshold = ChooseBigPotThreshold(hasConfigured ? &configured : nullptr, config, m_bigPotThreshold);
}

bool CLumora20CashGameTableLibBase::OnTableMessage(const CTndObject& message, const TTndString<char>& tag,
                                                   const TTndString<char>& tag1) {
  if (tag != "lumora20") return CCashGameTableLibBase::OnTableMessage(message, tag, tag1);
  CTndVariant* payload = nullptr;
  if (!message.GetPtr("payLoad", &payload) || payload == nullptr || payload->GetType() != CTndVariant::TYPE_MAP) {
    return true;
  }
  const std::shared_ptr<const CPokerTableParameters> parameters = GetTableParameters();
  if (tag1 == "topstack") {
    const CTndVariant* game = MemberPointer(*payload, "gameid");
    if (game != nullptr && (!parameters || game->ToInt64() != parameters->cashGameId)) return true;
  }
  libvint::IStage* stage = GetUILayoutStage();
  Lock(stage);
  if (!m_levelUpView && Factories().fastCashLevelUpView && stage != nullptr) {
    std::shared_ptr<ILumora20ProgressToLevelUpView> view = Factories().fastCashLevelUpView(*this);
    const std::shared_ptr<libvint::IDisplayObject> root =
        stage->FindObjectByNameShared("lumora20ProgressToLevelUpView");
    if (view && root && view->Create(root, DefinitionVariant())) {
      AttachComponent(view, kComponentUILayout);
      AddMessageCallback(view);
      m_levelUpView = view;
    }
  }
  if (m_levelUpView) {
    m_levelUpView->Update(*payload, tag1);
    m_levelUpView->Show(true);
  }
  Unlock(stage);
  return true;
}

void CLumora20CashGameTableLibBase::RememberLastPlayed() {
  const std::shared_ptr<const CPokerTableParameters> parameters = GetTableParameters();
  if (parameters) RememberLastPlayedGame(kLastPlayedKey, parameters->cashGameId);
}

int32_t CLumora20CashGameTableLibBase::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                 const CTndVariant& data) {
  if (IsClosing()) return 0;
  if (!IsOwnStage(sender)) return -1;
  if (CCashGameTableLibBase::OnMessage(sender, id, data) == 0) return 0;
  const std::lock_guard lock(GetModuleMutex());
  if (sender != nullptr) {
    if (id == kLeftButtonUp && m_chatButtonCopy &&
        sender == static_cast<libvint::IDisplayObject*>(m_chatButtonCopy.get()))
      return OnChatButtonCopyClick();
    if (id == VRM_TNDPOKERLIB_TABLE_NEW_HAND) {
      // A refresh before this message may have started the new hand's scenes.
      EndScenesOfEarlierHands();
      if (m_allInRunning) return -1;
      libvint::IStage* stage = GetAdditionalStage();
      Lock(stage);
      for (const auto& copy : m_seatCopies) {
        if (auto seat = std::dynamic_pointer_cast<ITndPokerTableSeatView>(copy)) seat->ClearHand();
      }
      Unlock(stage);
      return -1;
    }
    // The scene hid itself at the end of its dim: the table update it kept waiting comes now.
    if (id == VRM_TNDPOKERLIB_LUMORA_BIG_ALL_IN_PREFLOP_SCENE_HIDDEN && m_allInScene && !m_allInScene->IsShown()) {
      m_allInRunning = false;
      ApplyHeldTableUpdate();
    }
    if (id == VRM_TNDPOKERLIB_TABLE_AMOUNT_DISPLAY_CHANGED) {
      if (!m_allInRunning) return -1;
      RedrawPotCopies();
    }
  }
  if (m_allInRunning) return OfferToSeatCopies(sender, id, data);
  return -1;
}

int32_t CLumora20CashGameTableLibBase::OnChatButtonCopyClick() {
  if (!m_chatButtonCopy->IsVisible()) return 0;
  libvint::IStage* stage = m_chatButtonCopy->GetStage();
  m_chatButtonCopy->PostMessage(VRM_TNDPOKERLIB_TABLE_SHOW_CHAT_POPUP, CTndVariant());
  Lock(stage);
  m_chatButtonCopy->SetVisible(false);
  Unlock(stage);
  return 0;
}

int32_t CLumora20CashGameTableLibBase::OfferToSeatCopies(libvint::IDisplayObject* sender, uint32_t id,
                                                         const CTndVariant& data) {
  for (const auto& copy : m_seatCopies) {
    auto callback = std::dynamic_pointer_cast<libvint::IWindowMessageCallback>(copy);
    if (callback && callback->OnMessage(sender, id, data) == 0) return 0;
  }
  // The live pots are hidden meanwhile: their copies take what the seats did not.
  for (const auto& copy : m_potCopies) {
    auto callback = std::dynamic_pointer_cast<libvint::IWindowMessageCallback>(copy);
    if (callback && callback->OnMessage(sender, id, data) == 0) return 0;
  }
  return -1;
}

}  // namespace tndpokerlib
