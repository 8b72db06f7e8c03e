#include "tndpokerlib/table/variants/mtt_poker_table_lib_base.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "libvint/core/engine_log.h"
#include "foundation/record_members.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_tournaments_data_table.h"
#include "tndpokerlib/lobby/helpers/lobby_open_table_result.h"
#include "tndpokerlib/lobby/poker_play_tri_dora_view_page.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/ipoker_tables_manager.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/table/stage_poster.h"
#include "tndpokerlib/table/poker_table_info_ctrl.h"
#include "tndpokerlib/table/seats/ipoker_table_player_container.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/table/poker_table_seat_view.h"
#include "tndpokerlib/table/tournament/mtt_itm_bubble_table_animation_view.h"
#include "tndpokerlib/table/tournament/poker_mtt_break_simple_popup_view.h"
#include "tndpokerlib/table/tournament/poker_mtt_notification_simple_popup_view.h"
#include "tndpokerlib/table/tournament/poker_tournament_info_popup.h"
#include "tndpokerlib/table/tournament/tournament_play_again_popup.h"
#include "tndpokerlib/table/variants/mtt_table_internal.h"

namespace tndpokerlib {

using TndRecord::Member;
using TndRecord::MemberPointer;
using TndRecord::Text;

namespace mtt {

bool ReadInt64(const CTndVariant* value, bool booleans, bool text, int64_t& out) {
  if (value == nullptr) return false;
  if (value->IsNumber()) {
    out = value->ToInt64();
    return true;
  }
  if (booleans && value->GetType() == CTndVariant::TYPE_BOOL) {
    out = value->ToBool() ? 1 : 0;
    return true;
  }
  if (!text || value->GetType() != CTndVariant::TYPE_STRING) return false;
  const TTndString<char>& digits = value->GetStringRef();
  if (digits.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long long parsed = std::strtoll(digits.c_str(), &end, 10);
  if (errno != 0 || end == nullptr || *end != '\0') return false;
  out = parsed;
  return true;
}

int64_t Int64Of(const CTndVariant& record, const char* key, int64_t fallback) {
  int64_t value = fallback;
  return ReadInt64(MemberPointer(record, key), true, true, value) ? value : fallback;
}

bool BoolOf(const CTndVariant& record, const char* key, bool fallback) {
  const CTndVariant* value = MemberPointer(record, key);
  if (value == nullptr) return fallback;
  if (value->GetType() == CTndVariant::TYPE_BOOL) return value->ToBool();
  int64_t number = 0;
  return ReadInt64(value, false, true, number) ? number != 0 : fallback;
}

TTndString<char> Localized(const char* id) {
  libvint::CLangLocalizer* texts = libvint::TndFindLocalizer();
  return texts == nullptr ? TTndString<char>(id) : texts->GetText(id, true);
}

}  // namespace mtt

TTndString<char> CMttPokerTableLibBase::ComposeTitle(const STitleInput& input,
                                                     const std::function<TTndString<char>(int64_t, int32_t)>& format) {
  std::vector<TTndString<char>> parts{input.game};
  if (!input.railOrReplay) {
    if (input.buyIn > 0) parts.push_back(format(input.buyIn, 2));
  }
  parts.push_back(input.name);
  if (!input.railOrReplay) {
    if (input.smallBlind > 0 && input.bigBlind > 0) {
      parts.push_back(format(input.smallBlind, 0) + "/" + format(input.bigBlind, 0));
    }
    if (input.ante > 0) {
      TTndString<char> text = mtt::Localized("schedule.ante");
      const size_t at = text.find("{0}");
      if (at != TTndString<char>::npos) text.replace(at, 3, format(input.ante, 0));
      parts.push_back(text);
    }
  }
  const TTndString<char> title = JoinedTitle(parts);
  if (input.railOrReplay) return title + " " + mtt::Localized("common.tableTitle.rail");
  if (input.tournamentId == 0) return title;
  return title + TTndString<char>::Format(" (%llu)", static_cast<unsigned long long>(input.tournamentId));
}

TTndString<char> CMttPokerTableLibBase::KindKeyOf(const CTndVariant& record, const TTndString<char>& current) {
  if (mtt::Int64Of(record, "buyIn", 0) < 1) return current;
  const CTndVariant* game = MemberPointer(record, "game");
  const bool omaha = game != nullptr && game->GetType() == CTndVariant::TYPE_STRING && game->GetStringRef() == "Omaha";
  return omaha ? "mttOmaha" : "mttTexas";
}

CMttPokerTableLibBase::CMttPokerTableLibBase() {
  SetTableDefinitionPath(IsDesktop() ? kDesktopDefinitionPath : kDefinitionPath);
  m_tournaments = FindTable<ITndPokerDBTournamentsDataTable>(TndGetPokerDataStore(), kTournamentsDataTableGuid);
  DeclareServerRoutes();
}

// A tournament notice the table does not show, and a bounty reveal, go on to
// the table core too.
void CMttPokerTableLibBase::DeclareServerRoutes() {
  m_serverRoutes.On("bounties", nullptr, [this](const STndServerMessage& m) {
    OnBounties(m.payload);
    return true;
  });
  m_serverRoutes.On("notify", "tour", [this](const STndServerMessage& m) { return OnTournamentNotice(m.payload); });
  m_serverRoutes.On("mttrebuy", nullptr, [this](const STndServerMessage& m) {
    OnRebuyError(m.subTag, m.payload);
    return true;
  });
  m_serverRoutes.On("mttaddon", nullptr, [this](const STndServerMessage& m) {
    OnAddOnError(m.subTag, m.payload);
    return true;
  });
  m_serverRoutes.On("bountyreveal", nullptr, [this](const STndServerMessage& m) {
    OnBountyReveal(m.payload);
    return false;
  });
}

CMttPokerTableLibBase::~CMttPokerTableLibBase() { ReleaseTableControls(); }

uint64_t CMttPokerTableLibBase::TournamentId() const {
  std::shared_ptr<const CPokerTableParameters> parameters = GetTableParameters();
  return parameters ? parameters->mttTournamentId : 0;
}

bool CMttPokerTableLibBase::ReadTournament(CTndVariant& record) const {
  const uint64_t id = TournamentId();
  return id != 0 && m_tournaments != nullptr && m_tournaments->GetTournament(id, record);
}

bool CMttPokerTableLibBase::GetRebuyOffer(const SMttRebuyAddonOffer** out) const {
  if (out != nullptr) *out = &m_rebuyOffer;
  return true;
}

bool CMttPokerTableLibBase::GetAddOnOffer(const SMttRebuyAddonOffer** out) const {
  if (out != nullptr) *out = &m_addOnOffer;
  return true;
}

void CMttPokerTableLibBase::LoadTableAssets() {
  CPokerTableParameters* parameters = MutableTableParameters();
  if (parameters != nullptr && !IsMysteryProgressive()) {
    parameters->mysteryProgressive =
        m_tournaments != nullptr && m_tournaments->IsMysteryProgressive(parameters->mttTournamentId);
  }
  CTndPokerTableBase::LoadTableAssets();
  const CTndVariant& variables = GetVariables();
  m_advancedDelayMs = mtt::Int64Of(variables, "advancedBreakPopupDelayTime", m_advancedDelayMs);
  m_breakEndMargin = mtt::Int64Of(variables, "dontOpenAdvancedBreakPopupBeforeBreakEndsTime", m_breakEndMargin);
  m_openAdvancedAtLoad = mtt::BoolOf(variables, "openAdvancedPopupWhenTableLoadedDuringBreak", m_openAdvancedAtLoad);
  m_defaultMysteryBackground =
      static_cast<int32_t>(mtt::Int64Of(variables, "defaultJPPKOBackgroundId", m_defaultMysteryBackground));
  if (IsRailOrReplay()) return;
  if (const CTndVariant* group = MemberPointer(variables, "itmBubbleAndCoinRainAssetsGroupId")) {
    m_itmAssetGroup = group->GetType() == CTndVariant::TYPE_STRING ? group->GetStringRef() : TTndString<char>();
  }
  m_coinRainDelayMs = mtt::Int64Of(variables, "executeCoinRainAnimationDelayTime", m_coinRainDelayMs);
}

bool CMttPokerTableLibBase::InstallView(const std::shared_ptr<ITndAppCommonUIView>& view, libvint::IStage* stage,
                                        const char* rootName, std::initializer_list<int32_t> kinds) {
  if (!view || stage == nullptr) return false;
  bool created = false;
  {
    CTndStageLock lock(stage);
    const std::shared_ptr<libvint::IDisplayObject> root = stage->FindObjectByNameShared(rootName);
    created = root && view->Create(root, DefinitionVariant());
  }
  if (!created) {
    libvint::TndEngineLog(TTndString<char>::Format("[CMttPokerTableLibBase::InstallView] No view on \"%s\"", rootName));
    return false;
  }
  AddModuleComponent(view);
  for (const int32_t kind : kinds) AttachComponent(view, kind);
  if (auto callback = std::dynamic_pointer_cast<libvint::IWindowMessageCallback>(view)) AddMessageCallback(callback);
  return true;
}

void CMttPokerTableLibBase::BuildUIStage(libvint::IStage* stage) {
  CTndPokerTableBase::BuildUIStage(stage);
  if (auto* landscape = dynamic_cast<libvint::CDisplayObject*>(GetLandscapeStage())) {
    m_stageRef = landscape->shared_from_this();
  }
  const STndTableControlFactories& factories = Factories();
  m_playAgainPopup = factories.tournamentPlayAgainPopup ? factories.tournamentPlayAgainPopup(*this) : nullptr;
  if (InstallView(m_playAgainPopup, stage, "tridoraPlayAgainPopup", {kComponentUILayout})) {
    m_playAgainStage = stage;
  } else {
    m_playAgainPopup.reset();
  }
  if (IsRailOrReplay()) return;
  m_bubble = factories.mttItmBubbleAnimation ? factories.mttItmBubbleAnimation(*this) : nullptr;
  if (InstallView(m_bubble, stage, "mttItmBubbleAnimationMainAnimation", {kComponentUILayout, kComponentModal})) {
    // The bubble collects its objects from every stage it is given.
    m_bubble->AddStage(GetModalStage());
    m_bubble->AddStage(GetGameStage());
  } else {
    m_bubble.reset();
  }
  m_coinRain = factories.mttItmCoinRain ? factories.mttItmCoinRain(*this) : nullptr;
  if (!InstallView(m_coinRain, stage, "mttItmCoinRainTableView", {kComponentUILayout})) m_coinRain.reset();
}

void CMttPokerTableLibBase::BuildModalStage(libvint::IStage* stage) {
  CTndPokerTableBase::BuildModalStage(stage);
  const STndTableControlFactories& factories = Factories();
  m_notificationPopup = factories.mttNotificationPopup ? factories.mttNotificationPopup(*this) : nullptr;
  if (!InstallView(m_notificationPopup, stage, "mttNotificationSimplePopup", {kComponentModal})) {
    m_notificationPopup.reset();
  }
  if (m_playAgainPopup) return;
  m_playAgainPopup = factories.tournamentPlayAgainPopup ? factories.tournamentPlayAgainPopup(*this) : nullptr;
  if (InstallView(m_playAgainPopup, stage, "tridoraPlayAgainPopup", {kComponentModal})) {
    m_playAgainStage = stage;
  } else {
    m_playAgainPopup.reset();
  }
}

std::shared_ptr<ITndPokerTablePlayerContainer> CMttPokerTableLibBase::CreatePlayerContainer(int32_t seat,
                                                                                            libvint::IStage* stage) {
  if (!Factories().mttPlayerContainer) return CTndPokerTableBase::CreatePlayerContainer(seat, stage);
  return CreateTournamentPlayerContainer(seat, stage);
}

void CMttPokerTableLibBase::OnTableLoaded() {
  if (!IsLoading()) return;
  CPokerTableParameters* parameters = MutableTableParameters();
  if (parameters != nullptr && parameters->resumeInstance.empty()) parameters->specific = CTndVariant();
  CTndVariant record;
  const bool haveRecord = ReadTournament(record);
  if (!IsRailOrReplay() && haveRecord && MemberPointer(record, "inTheMoney") != nullptr &&
      MemberPointer(record, "onTheBubble") != nullptr) {
    m_inTheMoney = mtt::BoolOf(record, "inTheMoney", false);
    m_onTheBubble = mtt::BoolOf(record, "onTheBubble", false);
  }
  StartTournamentInfoRefresh();
  if (IsRailOrReplay()) ApplyPlayerSeatConfig(haveRecord ? static_cast<int32_t>(mtt::Int64Of(record, "seats", 0)) : 0);
  CTndPokerDataTableState* state = GetDataTableState();
  if ((state == nullptr || state->GetHandId() == 0) && !IsRailOrReplay() && haveRecord &&
      MemberPointer(record, "running") != nullptr) {
    const bool running = mtt::BoolOf(record, "running", false);
    ShowCentredNotification(mtt::Localized(running ? "table.seatedWhenHandEnds" : "table.tournamentWillStartShortly"));
  }
  ShowJackpotPromoNudge();
  BreakAtLoad(record, haveRecord);
  CTndPokerTableBase::OnTableLoaded();
}

std::shared_ptr<libvint::IAnimateable> CMttPokerTableLibBase::PostLater(uint32_t id, int64_t delayMs, int32_t repeat) {
  libvint::IJuggler* juggler = LiveJuggler();
  auto* stage = dynamic_cast<libvint::CDisplayObject*>(GetLandscapeStage());
  if (juggler == nullptr || stage == nullptr) return nullptr;
  // The juggler runs on the render thread: the call only posts, from the
  // stage, which it holds weakly so that it may outlive the table.
  const CTndStagePoster poster(GetLandscapeStage());
  auto post = [poster, id](const CTndVariant&) { poster.Post(id); };
  if (repeat == 1) return juggler->DelayCall(post, delayMs, CTndVariant());
  return juggler->DelayCallRepeating(post, delayMs, repeat, CTndVariant());
}

void CMttPokerTableLibBase::DropCall(std::shared_ptr<libvint::IAnimateable>& call) {
  if (!call) return;
  if (libvint::IJuggler* juggler = LiveJuggler()) juggler->Remove(call);
  call.reset();
}

libvint::IJuggler* CMttPokerTableLibBase::LiveJuggler() const {
  // The module may outlive its stages and window when its last holder lets
  // go after the modules manager.
  const std::shared_ptr<libvint::CDisplayObject> stage = m_stageRef.lock();
  auto* own = dynamic_cast<libvint::IStage*>(stage.get());
  libvint::IWindow* window = own == nullptr ? nullptr : own->GetWindow();
  return window == nullptr ? nullptr : window->GetJuggler();
}

void CMttPokerTableLibBase::StartTournamentInfoRefresh() {
  std::shared_ptr<const CPokerTableParameters> parameters = GetTableParameters();
  if (!parameters) return;
  if (parameters->mttTournamentId != 0) {
    RefreshTournamentInfo();
    DropCall(m_refreshCall);
    m_refreshCall = PostLater(VRM_TNDPOKERLIB_MTT_REFRESH_DUE, kRefreshIntervalMs, 0);
    CTndVariant record;
    if (ReadTournament(record)) {
      m_tournamentName = Text(Member(record, "tname"));
      if (std::shared_ptr<ITndPokerTableInfoCtrl> info = InfoCtrl()) {
        CTndStageLock lock(GetUILayoutStage());
        info->SetStakeText(m_tournamentName);
      }
      m_tableKindKey = KindKeyOf(record, m_tableKindKey);
    }
  }
  if (parameters->rail) TndSendRail(parameters->tableId, parameters->instance, parameters->tableJid);
}

void CMttPokerTableLibBase::RefreshTournamentInfo() {
  if (IsClosing() || TournamentId() == 0) return;
  if (m_infoPopup) m_infoPopup->Refresh();
  UpdateTableTitle();
}

void CMttPokerTableLibBase::UpdateTableTitle() {
  libvint::IWindow* window = TitledWindow();
  if (window == nullptr) return;
  STitleInput input;
  input.tournamentId = TournamentId();
  input.railOrReplay = IsRailOrReplay();
  input.game = GameName();
  CTndVariant record;
  if (ReadTournament(record)) {
    input.buyIn = mtt::Int64Of(record, "buyIn", 0);
    input.smallBlind = mtt::Int64Of(record, "sb", 0);
    input.bigBlind = mtt::Int64Of(record, "bb", 0);
    input.ante = mtt::Int64Of(record, "ante", 0);
    input.name = Text(Member(record, "tname"));
  }
  const TTndString<char> title =
      ComposeTitle(input, [this](int64_t amount, int32_t style) { return FormatAmount(amount, style, kAmountPlain); });
  window->SetTitle(title.c_str());
}

bool CMttPokerTableLibBase::ShowTournamentResultPopup(const TTndString<char>& text,
                                                      const std::vector<TTndString<char>>& arguments,
                                                      STableMessageBoxRequest::TResultFunction result) {
  auto* popup = dynamic_cast<ITndTournamentPlayAgainPopup*>(m_playAgainPopup.get());
  if (popup == nullptr) return false;
  STournamentPlayAgainParams params;
  int64_t place = 0;
  if (!arguments.empty()) {
    const CTndVariant first(arguments[0]);
    mtt::ReadInt64(&first, false, true, place);
  }
  params.place = static_cast<int32_t>(std::clamp<int64_t>(place, 0, INT32_MAX));
  params.lastHandId = GetLastHandId();
  params.message = text;
  for (const TTndString<char>& argument : arguments) params.values.emplace_back(argument);
  params.resultCallback = std::move(result);
  params.playAgainQuestion = false;
  params.closeAfterReplay = OneWindowManager() != nullptr;
  CTndStageLock lock(m_playAgainStage);
  popup->Open(params);
  return true;
}

void CMttPokerTableLibBase::ShowOpenTableResult(int32_t result, int32_t context) {
  ITndPokerTablesManager* manager = TablesManager();
  const int64_t openTables = manager != nullptr ? manager->GetOpenedTablesCount(false, false) : 0;
  const int64_t limit = manager != nullptr ? manager->GetSpecificTablesLimit() : -1;
  TTndString<char> text;
  if (!TndGetOpenTableResultText(result, context, openTables, limit, nullptr, text)) return;
  QueueMessageBox(text, "", 1, nullptr, CTndVariant());
}

void CMttPokerTableLibBase::OpenJackpotTable(const CTndVariant& sngId) {
  ITndPokerAppDB* store = TndGetPokerDataStore();
  ITndPokerTablesManager* manager = TablesManager();
  CTndVariant request;
  request.SetType(CTndVariant::TYPE_MAP);
  request.SetKey("sngId", sngId);
  request.SetKey("instance", store != nullptr ? store->NewLocalInstanceId(true) : TTndString<char>());
  const int32_t result = manager != nullptr ? manager->OpenTableByKind(kTndOpenKindJackpotSng, request) : -1;
  ShowOpenTableResult(result, kTndOpenKindJackpotSng);
}

void CMttPokerTableLibBase::ToggleTournamentInfoPopup() {
  libvint::IStage* stage = GetModalStage();
  if (stage == nullptr) return;
  if (!m_infoPopup) {
    const STndTableControlFactories& factories = Factories();
    m_infoPopup = std::dynamic_pointer_cast<ITndPokerTournamentInfoPopup>(
        factories.tournamentInfoPopup ? factories.tournamentInfoPopup(*this) : nullptr);
    if (!InstallView(m_infoPopup, stage, "tournamentTableInfoPopup", {kComponentModal})) {
      m_infoPopup.reset();
      return;
    }
  }
  CTndStageLock lock(stage);
  m_infoPopup->Show(!m_infoPopup->IsShown());
}

void CMttPokerTableLibBase::OnRailOfferResult(int32_t result) {
  if (result == 1) DropCall(m_refreshCall);
  CTndPokerTableBase::OnRailOfferResult(result);
}

void CMttPokerTableLibBase::OnConfirmedGameExitRequest(bool loggedOut) {
  {
    const std::lock_guard lock(GetModuleMutex());
    DropCall(m_refreshCall);
    DropCall(m_itmReleaseCall);
    ITndPokerTablesManager* manager = TablesManager();
    if ((m_inTheMoney || m_onTheBubble) && (manager == nullptr || manager->GetOpenedTablesCountByType(1) < 2)) {
      ReleaseItmAnimations();
    }
  }
  CTndPokerTableBase::OnConfirmedGameExitRequest(loggedOut);
}

void CMttPokerTableLibBase::ReleaseTableControls() {
  DropCall(m_refreshCall);
  m_notificationPopup.reset();
  m_rebuyPopup.reset();
  m_infoPopup.reset();
  m_advancedPopup.reset();
  m_bubble.reset();
  m_coinRain.reset();
  DropCall(m_itmReleaseCall);
  DropCall(m_coinRainCall);
  DropCall(m_advancedDelayCall);
  m_layoutListener.reset();
  CTndPokerTableBase::ReleaseTableControls();
}

int32_t CMttPokerTableLibBase::OnServerMessage(const CTndVariant& payload, const TTndString<char>& tag,
                                               const TTndString<char>& status, const TTndString<char>& from) {
  if (m_serverRoutes.Apply(payload, tag, status)) return 1;
  return CTndPokerTableBase::OnServerMessage(payload, tag, status, from);
}

bool CMttPokerTableLibBase::OnTableMessage(const CTndObject& message, const TTndString<char>& tag,
                                           const TTndString<char>& tag1) {
  if (tag != "inmoneystatus") return CTndPokerTableBase::OnTableMessage(message, tag, tag1);
  CTndVariant body(message.GetEntries());
  OnInMoneyStatus(body);
  return true;
}

int32_t CMttPokerTableLibBase::HandleOwnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (sender == nullptr) {
    if (id == VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED) OnSettingsChanged(data);
    return -1;
  }
  switch (id) {
    case VRM_TNDPOKERLIB_TABLE_BACKGROUND_CHANGED:
      if (IsLoading()) OnTableLoaded();
      return -1;
    case VRM_TNDPOKERLIB_MTT_REFRESH_DUE:
      RefreshTournamentInfo();
      return 0;
    case VRM_TNDPOKERLIB_MTT_ADVANCED_DELAY_DUE:
      OnAdvancedBreakPopupDelayElapsed();
      return 0;
    case VRM_TNDPOKERLIB_MTT_ITM_RELEASE_DUE:
      m_itmReleaseCall.reset();
      ReleaseItmAnimations();
      return 0;
    case VRM_TNDPOKERLIB_MTT_COIN_RAIN_DUE:
      m_coinRainCall.reset();
      StartCoinRain();
      return 0;
    case VRM_TNDPOKERLIB_MTT_LAYOUT_RECALCULATED:
      m_layoutListener.reset();
      UpdateBreakPopupOverlap();
      return 0;
    case VRM_TNDPOKERLIB_TABLE_NEW_HAND:
      OnNewHand();
      return -1;
    case VRM_TNDPOKERLIB_TABLE_MTT_ADDON_AVAILABLE:
      if (!IsRailOrReplay() && m_addOnAvailable) {
        PostTableMessage(VRM_TNDPOKERLIB_TABLE_ATTENTION_REQUIRED, CTndVariant(GetInstanceId()));
        PostTableMessage(VRM_TNDPOKERLIB_TABLE_REBUY_CLICKED);
      }
      return -1;
    case VRM_TNDPOKERLIB_MTT_REBUY_ADDON_POPUP_HIDDEN:
      if (m_onBreak && !m_duringHand) {
        DropCall(m_advancedDelayCall);
        m_advancedDelayCall = PostLater(VRM_TNDPOKERLIB_MTT_ADVANCED_DELAY_DUE, m_advancedDelayMs, 1);
        m_advancedPending = true;
      }
      return -1;
    case VRM_TNDPOKERLIB_TABLE_HELLO_ACKNOWLEDGED:
      StartTournamentInfoRefresh();
      return -1;
    case VRM_TNDPOKERLIB_TABLE_TOURNAMENT_INFO_CLICKED:
      ToggleTournamentInfoPopup();
      return 0;
    case VRM_TNDPOKERLIB_TABLE_REBUY_CLICKED:
      OpenRebuyAddonPopup();
      return 0;
    case VRM_TNDPOKERLIB_MTT_ITM_BUBBLE_BURST_ENDED:
      if (m_inTheMoney && GetSettingsCache().IsItmCoinRainEnabled()) {
        DropCall(m_coinRainCall);
        m_coinRainCall = PostLater(VRM_TNDPOKERLIB_MTT_COIN_RAIN_DUE, m_coinRainDelayMs, 1);
      }
      return -1;
    case VRM_TNDPOKERLIB_MTT_OPEN_ADVANCED_BREAK_POPUP:
      OpenAdvancedBreakPopup();
      return 0;
    case VRM_TNDPOKERLIB_MTT_BREAK_POPUP_CLOSED:
      OnAdvancedPopupHidden();
      return -1;
    case VRM_TNDPOKERLIB_MTT_BREAK_POPUP_SHOWN:
      m_advancedShown = true;
      return -1;
    case VRM_TNDPOKERLIB_MTT_ON_BREAK:
      CreateBreakSimplePopup();
      SetStagePopupShown(m_breakPopup, GetModalStage(), true);
      SetStagePopupShown(m_advancedPopup, GetUILayoutStage(), false);
      return -1;
    case VRM_TNDPOKERLIB_MTT_BREAK_NOTICE_CLICKED:
      OnBreakNoticeClicked();
      return -1;
    case VRM_TNDPOKERLIB_TRIDORA_PLAY_REQUEST:
      OpenJackpotTable(data);
      return 0;
    default:
      // 110200 and 110248 make the two popups exclusive on other platforms
      // only; this client is the desktop one.
      return -1;
  }
}

int32_t CMttPokerTableLibBase::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  return OnMessageAfterCore(sender, id, data, [&] { return HandleOwnMessage(sender, id, data); });
}

}  // namespace tndpokerlib
