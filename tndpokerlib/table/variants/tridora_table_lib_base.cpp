#include "tndpokerlib/table/variants/tridora_table_lib_base.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/numeric_cast.h"
#include "foundation/record_members.h"
#include "libvint/core/engine_log.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "platform/clock.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_hand_history_table.h"
#include "tndpokerlib/data/ipoker_db_sng_queues_table.h"
#include "tndpokerlib/data/ipoker_db_tournament_tickets_table.h"
#include "tndpokerlib/data/ipoker_db_tournaments_data_table.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/data/jackpot_prize_pool.h"
#include "tndpokerlib/data/poker_sng_queue_record.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/iapp_global_theme_service.h"
#include "tndpokerlib/services/poker_currency_formatter.h"
#include "tndpokerlib/shell/poker_lib_app.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/table/formats/itridora_blinds_panel.h"
#include "tndpokerlib/table/formats/itridora_extra_feature_lottery.h"
#include "tndpokerlib/table/formats/itridora_lottery.h"
#include "tndpokerlib/table/formats/itridora_lottery_waiting_screen_layout_ui.h"
#include "tndpokerlib/table/formats/itridora_table_background_labels.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/table/poker_table_background_ctrl.h"
#include "tndpokerlib/table/poker_table_info_ctrl.h"
#include "tndpokerlib/table/seats/poker_table_background_ctrl.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/table/stage_poster.h"
#include "tndpokerlib/table/tournament/tournament_play_again_popup.h"

namespace tndpokerlib {
namespace {

using TndRecord::IsArray;
using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::MemberPointer;
using TndRecord::Text;

constexpr const char* kTournamentDataEvent = "db_tournament_data_updated";
constexpr const char* kBoostProviderId = "tridoboost";
constexpr int32_t kDefaultCelebrationFactor = 5;
constexpr int32_t kNoBackground = 9000;

// Server integers: any number (truncated), a decimal text, a bool as 0 or 1;
// other kinds read as 0.
int64_t IntegerOf(const CTndVariant* value) {
  if (value == nullptr || !TndRecord::IsConvertible(*value)) return 0;
  return value->ToInt64();
}

int32_t Int32Of(const CTndVariant* value) {
  const int64_t wide = IntegerOf(value);
  return static_cast<int32_t>(
      std::clamp<int64_t>(wide, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

TTndString<char> Localized(const char* id) {
  libvint::CLangLocalizer* texts = libvint::TndFindLocalizer();
  return texts == nullptr ? TTndString<char>(id) : texts->GetText(id, true);
}

TTndString<char> Money(int64_t amount) {
  CTndPokerCurrencyFormatter* formatter = TndGetCurrencyFormatter();
  if (formatter == nullptr) return TTndString<char>::Format("%lld", static_cast<long long>(amount));
  return formatter->FormatMoney(amount, 1);
}

// One base-16 part of a "colorCode"; false (nothing read) when it is not one.
bool ReadHexColour(const TTndString<char>& text, uint32_t& out) {
  if (text.empty() || text.size() > 8) return false;
  uint32_t value = 0;
  for (const char c : text) {
    uint32_t digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<uint32_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<uint32_t>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<uint32_t>(c - 'A' + 10);
    } else {
      return false;
    }
    value = (value << 4) | digit;
  }
  out = value;
  return true;
}

// The last element of "eliminationOrder" as an index into "modeList"; null
// for a missing or empty order or an index outside the list.
const CTndVariant* ModePrizeTable(const CTndVariant& details) {
  const CTndVariant* order = MemberPointer(details, "eliminationOrder");
  const CTndVariant* modes = MemberPointer(details, "modeList");
  if (order == nullptr || modes == nullptr || !IsArray(*order) || !IsArray(*modes)) return nullptr;
  const TndVariantVector& orderList = order->GetVector();
  const TndVariantVector& modeList = modes->GetVector();
  if (orderList.empty() || !orderList.back()) return nullptr;
  const int64_t index = IntegerOf(orderList.back().get());
  if (index < 0 || static_cast<uint64_t>(index) >= modeList.size()) return nullptr;
  const TndVariantPtr& mode = modeList[static_cast<size_t>(index)];
  return mode && IsMap(*mode) ? mode.get() : nullptr;
}

}  // namespace

TTndString<char> CTridoraTableLibBase::DefinitionPathFor(const CTndVariant& defines, bool desktop) {
  const char* brand = IsMap(defines) && MemberPointer(defines, kBrandDefine) != nullptr ? "quorvel" : "tridora";
  return TTndString<char>::Format(desktop ? kDesktopDefinitionPathFormat : kDefinitionPathFormat, brand);
}

int32_t CTridoraTableLibBase::CelebrationFactorOf(const CTndVariant& variables) {
  const CTndVariant* factor =
      IsMap(variables) ? MemberPointer(variables, "tridoraBuyInFactorForCelebrationPopup") : nullptr;
  const int32_t value = factor != nullptr && TndRecord::IsConvertible(*factor) ? Int32Of(factor) : 0;
  return value > 0 ? value : kDefaultCelebrationFactor;
}

int64_t CTridoraTableLibBase::JackpotValueOf(int64_t buyIn, uint32_t jackpotMultiplier, float sngMultiplier) {
  double multiplier = jackpotMultiplier;
  if (multiplier == 0.0) multiplier = sngMultiplier;
  if (multiplier == 0.0) multiplier = 1000.0;
  return TndJackpotPrizePool(buyIn, multiplier);
}

CTridoraTableLibBase::CTridoraTableLibBase() {
  CTndPokerLibApp* app = CTndPokerLibApp::GetPokerLibApp();
  SetTableDefinitionPath(DefinitionPathFor(app != nullptr ? app->GetDefines() : CTndVariant(), IsDesktop()));
  m_serverRoutes.On("notify", "sngqueue", [this](const STndServerMessage& m) {
    OnSngQueueNotice(m.payload);
    return true;
  });
  // The greeting goes on to the table core, which seats the player.
  m_serverRoutes.On("hello", "init", [this](const STndServerMessage& m) {
    OnHello(m.payload);
    return false;
  });
  ITndPokerAppDB* store = TndGetPokerDataStore();
  if (store == nullptr) return;
  m_sngQueues = FindTable<ITndPokerDBSNGQueuesTable>(store, kSngQueuesTableGuid);
  m_tournaments = FindTable<ITndPokerDBTournamentsDataTable>(store, kTournamentsDataTableGuid);
  m_tickets = FindTable<ITndPokerDBTournamentTicketsTable>(store, kTournamentTicketsTableGuid);
}

CTridoraTableLibBase::~CTridoraTableLibBase() {
  StopFrameSteps();
  ReleaseTableControls();
  m_tournamentListener.reset();
  m_tokenWinAnimation.reset();
  m_progressNudge.reset();
  m_boostPrizePopup.reset();
  m_boostView.reset();
  m_buyInPopup.reset();
  m_blindsPanel.reset();
  m_backgroundLabels.reset();
  m_waitingText.reset();
  m_extraLottery.reset();
  m_lottery.reset();
}

bool CTridoraTableLibBase::Start(libvint::IStage* stage, const CPokerTableParameters* parameters) {
  if (!CTndPokerTableBase::Start(stage, parameters)) return false;
  if (Factories().tridoraLottery) m_lottery = Factories().tridoraLottery(*this);
  if (!m_lottery) {
    libvint::TndEngineLog("[CTridoraTableLibBase::Start] No lottery");
    return false;
  }
  m_tableTypeText = Localized("common.tableType.jpsng");
  IPromotionsHelperService* hub = nullptr;
  if (TndQueryPokerService(kPromotionsHelperServiceGuid, &hub) && hub != nullptr) {
    m_boostActive = hub->GetProvider(kBoostProviderId, true) != nullptr;
  }
  return true;
}

std::shared_ptr<CTndPokerSNGQueueRecord> CTridoraTableLibBase::FindSngQueueRecord() const {
  std::shared_ptr<const CPokerTableParameters> parameters = GetTableParameters();
  if (m_sngQueues == nullptr || !parameters) return nullptr;
  return m_sngQueues->GetQueue(static_cast<uint32_t>(parameters->sngId));
}

bool CTridoraTableLibBase::InstallView(const std::shared_ptr<ITndAppCommonUIView>& view, libvint::IStage* stage,
                                       const char* objectName, int32_t kind, bool messageCallback) {
  if (!view || stage == nullptr) return false;
  std::shared_ptr<libvint::IDisplayObject> root;
  {
    CTndStageLock lock(stage);
    root = stage->FindObjectByNameShared(objectName);
  }
  if (!root || !view->Create(root, DefinitionVariant())) {
    libvint::TndEngineLog(
        TTndString<char>::Format("[CTridoraTableLibBase::InstallView] No view on \"%s\"", objectName));
    return false;
  }
  // Only the stage kind's list holds the view: views that reach the table
  // in their destructor must go before the core does.
  AttachComponent(view, kind);
  if (messageCallback) {
    if (auto callback = std::dynamic_pointer_cast<libvint::IWindowMessageCallback>(view)) AddMessageCallback(callback);
  }
  return true;
}

void CTridoraTableLibBase::CreateStages() {
  CTndPokerTableBase::CreateStages();
  if (m_loadedStepPosted) return;
  m_loadedStepPosted = true;
  m_celebrationFactor = CelebrationFactorOf(GetVariables());
  PostTableMessage(VRM_TNDPOKERLIB_TRIDORA_TABLE_LOADED);
  StartFrameStep();
}

void CTridoraTableLibBase::OnTableLoaded() {
  const std::shared_ptr<CTndPokerSNGQueueRecord> record = FindSngQueueRecord();
  if (!m_lottery || !m_lottery->Prepare(GetInstanceId(), record.get())) {
    libvint::TndEngineLog("[CTridoraTableLibBase::OnTableLoaded] The lottery refused; closing");
    PostTableMessage(VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST);
    return;
  }
  CPokerTableParameters* parameters = MutableTableParameters();
  if (parameters != nullptr && !parameters->resumeInstance.empty()) {
    m_buyInPopupPending = false;
  } else if (parameters != nullptr && parameters->specific.GetType() != CTndVariant::TYPE_EMPTY) {
    CTndVariant joinData;
    if (IsMap(parameters->specific)) {
      if (const CTndVariant* ticket = MemberPointer(parameters->specific, "ticket")) joinData = *ticket;
      if (const CTndVariant* skip = MemberPointer(parameters->specific, "skipbuyinpopup")) {
        m_buyInPopupPending = !skip->ToBool();
      }
    }
    // A later reload must not join again.
    parameters->specific = CTndVariant();
    if (!m_buyInPopupPending) JoinSngQueue(joinData);
  }
  CTndPokerTableBase::OnTableLoaded();
}

void CTridoraTableLibBase::BuildAdditionalStages() {
  if (m_boostActive) CTndPokerTableBase::BuildAdditionalStages();
}

void CTridoraTableLibBase::BuildGameStage(libvint::IStage* stage) {
  CTndPokerTableBase::BuildGameStage(stage);
  if (m_lottery) {
    if (!InstallView(m_lottery, stage, kLotteryObject, kComponentGame)) {
      m_lottery.reset();
      PostTableMessage(VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST);
      return;
    }
  }
  if (Factories().tridoraTableBackgroundLabels) m_backgroundLabels = Factories().tridoraTableBackgroundLabels();
  if (!InstallView(m_backgroundLabels, stage, kBackgroundLabelsObject, kComponentGame, false)) {
    m_backgroundLabels.reset();
  }
}

void CTridoraTableLibBase::BuildUIStage(libvint::IStage* stage) {
  CTndPokerTableBase::BuildUIStage(stage);
  if (stage == nullptr) return;
  m_uiLayout = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(kUILayoutObject));
  if (m_uiLayout != nullptr) m_uiLayout->SetVisible(false);
  HidePromotionWidgetObjects(stage);
  // The extra-feature offer's view is made at the draw's greeting and shows
  // it; until then its object waits hidden (the creator shows every object).
  if (!m_extraLottery) {
    if (auto* offer = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(kExtraFeatureLotteryObject))) {
      offer->SetVisible(false);
    }
  }
  if (Factories().tridoraWaitingScreenLayoutUI) m_waitingText = Factories().tridoraWaitingScreenLayoutUI();
  if (!InstallView(m_waitingText, stage, kWaitingQueueTextObject, kComponentUILayout)) m_waitingText.reset();
  if (Factories().tridoraBlindsPanel) m_blindsPanel = Factories().tridoraBlindsPanel(*this);
  if (!InstallView(m_blindsPanel, stage, kBlindsPanelObject, kComponentUILayout)) m_blindsPanel.reset();
  std::shared_ptr<ITndAppCommonUIView> popup;
  if (Factories().tournamentPlayAgainPopup) popup = Factories().tournamentPlayAgainPopup(*this);
  if (dynamic_cast<ITndTournamentPlayAgainPopup*>(popup.get()) != nullptr &&
      InstallView(popup, stage, kPlayAgainPopupObject, kComponentUILayout)) {
    m_playAgainPopup = popup;
    m_playAgainStage = stage;
  } else {
    m_playAgainPopup.reset();
    m_playAgainStage = nullptr;
  }
}

void CTridoraTableLibBase::BuildModalStage(libvint::IStage* stage) {
  CTndPokerTableBase::BuildModalStage(stage);
  if (m_playAgainPopup || !Factories().tournamentPlayAgainPopup) return;
  std::shared_ptr<ITndAppCommonUIView> popup = Factories().tournamentPlayAgainPopup(*this);
  if (dynamic_cast<ITndTournamentPlayAgainPopup*>(popup.get()) != nullptr &&
      InstallView(popup, stage, kPlayAgainPopupObject, kComponentModal)) {
    m_playAgainPopup = popup;
    m_playAgainStage = stage;
  }
}

void CTridoraTableLibBase::UpdateTableButtons(int32_t orientation, libvint::IStage* stage) {
  CTndPokerTableBase::UpdateTableButtons(orientation, stage);
  if (stage == nullptr) return;
  m_uiLayout = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(kUILayoutObject));
  if (m_uiLayout != nullptr) m_uiLayout->SetVisible(m_uiLayoutVisible);
}

void CTridoraTableLibBase::OnOrientationLeave(int32_t orientation) {
  CTndPokerTableBase::OnOrientationLeave(orientation);
  if (m_uiLayout != nullptr) m_uiLayoutVisible = m_uiLayout->IsVisible();
}

void CTridoraTableLibBase::ShowStagesByDeviceOrientation(int32_t orientation) {
  if (!IsActive()) return;
  CTndPokerTableBase::ShowStagesByDeviceOrientation(orientation);
  if (m_lottery) m_lottery->SetStagesShown(true);
}

void CTridoraTableLibBase::ShowGameModuleStages(bool show) {
  CTndPokerTableBase::ShowGameModuleStages(show);
  if (m_lottery) m_lottery->SetStagesShown(show);
}

void CTridoraTableLibBase::OnAppPause() {
  CTndPokerTableBase::OnAppPause();
  if (m_lottery) m_lottery->Abort();
}

void CTridoraTableLibBase::OnAppResume() {
  m_resumedAfterPause = true;
  CTndPokerTableBase::OnAppResume();
}

void CTridoraTableLibBase::SetStageScale(float scale) {
  CTndPokerTableBase::SetStageScale(scale);
  libvint::IStage* stage = GetGameStage();
  CTndStageLock lock(stage);
  if (m_lottery) m_lottery->CentreOnStage();
  if (m_backgroundLabels) m_backgroundLabels->Update();
}

void CTridoraTableLibBase::StartFrameStep() {
  libvint::IWindow* window = GetWindow();
  // The step runs on the render thread: it takes stage locks only, each
  // stage held while it is locked, never the module mutex.
  m_frameStep.Start(window == nullptr ? nullptr : window->GetJuggler(), [this](int64_t elapsedMs) {
    UpdateAnimations(elapsedMs);
    if (const std::shared_ptr<libvint::IStage> additional = ShareAdditionalStage()) {
      CTndStageLock lock(additional.get());
      UpdateAdditionalStage(elapsedMs);
    }
  });
}

void CTridoraTableLibBase::StopFrameSteps() {
  libvint::IWindow* window = GetWindow();
  m_frameStep.Stop(window == nullptr ? nullptr : window->GetJuggler());
}

void CTridoraTableLibBase::UpdateAnimations(int64_t /*elapsedMs*/) {
  const std::shared_ptr<libvint::IStage> stage = ShareGameStage();
  if (stage == nullptr) return;
  CTndStageLock lock(stage.get());
  if (m_backgroundLabels) m_backgroundLabels->Update();
  if (m_lottery) m_lottery->Update();
}

bool CTridoraTableLibBase::CreateDataTableState() {
  const bool made = CTndPokerTableBase::CreateDataTableState();
  CTndPokerDataTableState* state = GetDataTableState();
  if (state == nullptr) return made;
  state->SetTableType(3);
  return true;
}

void CTridoraTableLibBase::DropTournamentListener() { m_tournamentListener.reset(); }

void CTridoraTableLibBase::ReleaseTableControls() {
  DropTournamentListener();
  if (m_lottery) {
    CTndStageLock lock(GetGameStage());
    m_lottery->Dismiss();
  }
  m_lottery.reset();
  m_waitingText.reset();
  m_blindsPanel.reset();
  m_buyInPopup.reset();
  m_boostView.reset();
  m_progressNudge.reset();
  m_tokenWinAnimation.reset();
  m_playAgainPopup.reset();
  m_playAgainStage = nullptr;
  m_uiLayout = nullptr;
  CTndPokerTableBase::ReleaseTableControls();
}

int32_t CTridoraTableLibBase::GetThemedBackground(const CTndVariant& /*record*/) { return m_backgroundId; }

void CTridoraTableLibBase::OnConfirmedGameExitRequest(bool loggedOut) {
  CTndPokerTableBase::OnConfirmedGameExitRequest(loggedOut);
}

bool CTridoraTableLibBase::HasGameWithoutTable() const {
  return CTndPokerTableBase::HasGameWithoutTable() && MayDropFromQueue();
}

TTndString<char> CTridoraTableLibBase::GetHudGameKey() const {
  static const TTndString<char> kJackpot("jpSng");
  static const TTndString<char> kFlash("flashJpSng");
  return m_flash ? kFlash : kJackpot;
}

void CTridoraTableLibBase::RebuildTypeText() {
  m_tableTypeText = Localized("common.tableType.jpsng");
  if (m_flash) m_tableTypeText = m_tableTypeText + " " + Localized("common.variant.lumora");
}

void CTridoraTableLibBase::ResolveGameType() {
  CTndPokerTableBase::ResolveGameType();
  const std::shared_ptr<CTndPokerSNGQueueRecord> record = FindSngQueueRecord();
  if (!record) return;
  m_buyIn = static_cast<int64_t>(record->GetBuyIn());
  if (m_flashTag.empty()) m_flashTag = TndRecord::TextOf(MemberPointer(GetVariables(), "jpsngFlashTag"));
  m_flash = false;
  if (!m_flashTag.empty()) {
    for (const TndVariantPtr& tag : record->GetTournamentTags()) {
      if (tag && tag->GetType() == CTndVariant::TYPE_STRING && tag->GetStringRef() == m_flashTag) m_flash = true;
    }
  }
  if (!m_flash) return;
  RebuildTypeText();
  const CTndVariant* sound = MemberPointer(GetVariables(), "shouldPlayLumoraAllInSound");
  const bool playSound = sound == nullptr || sound->ToBool();
  if (CTndPokerDataTableState* state = GetDataTableState(); state != nullptr && playSound) {
    state->SetFastFoldTable(m_flash);
  }
}

void CTridoraTableLibBase::UpdateTitleLabel() {
  std::shared_ptr<ITndPokerTableInfoCtrl> info = InfoCtrl();
  if (!info) return;
  m_titleLabel.clear();
  if (m_buyIn > 0) {
    m_titleLabel = TTndString<char>::Format("%s %s", Money(m_buyIn).c_str(),
                                            m_tableTypeText.empty() ? "TriDora" : m_tableTypeText.c_str());
  }
  info->SetStakeText(m_titleLabel);
}

void CTridoraTableLibBase::UpdateTableTitle() {
  std::shared_ptr<const CPokerTableParameters> parameters = GetTableParameters();
  const TTndString<char> typeName = m_tableTypeText.empty() ? TTndString<char>("Tridora") : m_tableTypeText;
  CTndVariant record;
  if (parameters && parameters->extraTournamentId != 0 && m_tournaments != nullptr &&
      m_tournaments->GetTournament(parameters->extraTournamentId, record)) {
    const CTndVariant* buyInValue = MemberPointer(record, "buyIn");
    const int64_t buyIn = buyInValue != nullptr ? IntegerOf(buyInValue) : m_buyIn;
    const int64_t smallBlind = IntegerOf(MemberPointer(record, "sb"));
    const int64_t bigBlind = IntegerOf(MemberPointer(record, "bb"));
    const int64_t ante = IntegerOf(MemberPointer(record, "ante"));
    TTndString<char> blinds;
    if (smallBlind > 0 && bigBlind > 0) {
      blinds = TTndString<char>::Format("%s/%s", FormatAmount(smallBlind, 0, kAmountPlain).c_str(),
                                        FormatAmount(bigBlind, 0, kAmountPlain).c_str());
    }
    TTndString<char> antePart;
    if (ante > 0) {
      antePart = TTndString<char>::FormatIndexedArgs(Localized("schedule.ante").c_str(),
                                                     FormatAmount(ante, 0, kAmountPlain).c_str());
    }
    m_title = TTndString<char>::Format("%s %s - %s %s - %s %s (%llu)", Money(buyIn).c_str(), typeName.c_str(),
                                       blinds.c_str(), antePart.c_str(),
                                       Localized("tournamentDetails.prizePool").c_str(), Money(m_prize.total).c_str(),
                                       static_cast<unsigned long long>(parameters->extraTournamentId));
  } else if (m_prize.value < 1) {
    m_title = TTndString<char>::Format("%s %s", Money(m_buyIn).c_str(), typeName.c_str());
  } else {
    m_title = TTndString<char>::Format("%s %s - %s %s", Money(m_buyIn).c_str(), typeName.c_str(),
                                       Localized("tournamentDetails.prizePool").c_str(), Money(m_prize.total).c_str());
  }
  m_title = JoinedTitle({GameName(), m_title});
  if (libvint::IWindow* window = TitledWindow()) window->SetTitle(m_title.c_str());
}

void CTridoraTableLibBase::RefreshTournamentData(libvint::IEvent* /*event*/) {
  std::shared_ptr<const CPokerTableParameters> parameters = GetTableParameters();
  if (!parameters || parameters->extraTournamentId == 0) return;
  CTndVariant record;
  if (m_tournaments != nullptr && m_tournaments->GetTournament(parameters->extraTournamentId, record) &&
      m_blindsPanel) {
    CTndStageLock lock(GetUILayoutStage());
    m_blindsPanel->Update(record);
  }
  UpdateTableTitle();
}

void CTridoraTableLibBase::AddPrizeRangeTo(const CTndVariant& entry, std::vector<int64_t>& places) {
  const CTndVariant* prize = IsMap(entry) ? MemberPointer(entry, "prize") : nullptr;
  const int64_t value = prize == nullptr || !IsMap(*prize) ? 0 : IntegerOf(MemberPointer(*prize, "value"));
  if (value < 0) return;
  const int64_t first = IntegerOf(MemberPointer(entry, "first"));
  const int64_t last = IntegerOf(MemberPointer(entry, "last"));
  if (last < first) return;
  // Places are a handful; a wild range from the server, or many ranges, must
  // not exhaust memory. The span is unsigned: far-apart ends overflow int64.
  constexpr size_t kMaxPlaces = 10000;
  const uint64_t span = static_cast<uint64_t>(last) - static_cast<uint64_t>(first);
  const size_t room = places.size() < kMaxPlaces ? kMaxPlaces - places.size() : 0;
  if (span >= room) return;
  places.insert(places.end(), static_cast<size_t>(span) + 1, value);
}

void CTridoraTableLibBase::AddPrizeRange(const CTndVariant& entry) { AddPrizeRangeTo(entry, m_prizePerPlace); }

namespace {

bool ReadThemeColors(const CTndVariant* theme, int64_t buyIn, CTridoraTableLibBase::SLotteryReading& reading) {
  if (theme == nullptr || buyIn <= 0) return false;
  const CTndVariant* codes = MemberPointer(*theme, "tableColorCodes");
  const CTndVariant* byBackground =
      codes == nullptr || !IsMap(*codes)
          ? nullptr
          : MemberPointer(*codes, TTndString<char>::Format("%d", reading.backgroundId).c_str());
  if (byBackground == nullptr || !IsMap(*byBackground)) return false;
  // The prize in hundredths of buy-ins, without overflowing for any prize.
  const int64_t prize = reading.prize.value;
  const int64_t ratio = prize > std::numeric_limits<int64_t>::max() / 100 ? prize / buyIn * 100 : prize * 100 / buyIn;
  const CTndVariant* pair =
      MemberPointer(*byBackground, TTndString<char>::Format("%lld", static_cast<long long>(ratio)).c_str());
  if (pair == nullptr || !IsArray(*pair) || pair->GetVector().size() != 2) return false;
  reading.hasBackColor = reading.hasTextColor = true;
  reading.backColor = TndRecord::UInt32(TndRecord::Element(*pair, 0));
  reading.textColor = TndRecord::UInt32(TndRecord::Element(*pair, 1));
  return true;
}

void ReadColorCode(const CTndVariant& details, CTridoraTableLibBase::SLotteryReading& reading) {
  const CTndVariant* code = MemberPointer(details, "colorCode");
  if (code == nullptr || code->GetType() != CTndVariant::TYPE_STRING) return;
  const TTndString<char>& text = code->GetStringRef();
  const size_t split = text.find(';');
  const TTndString<char> back = split == TTndString<char>::npos ? text : TTndString<char>(text.substr(0, split));
  reading.hasBackColor = ReadHexColour(back, reading.backColor);
  if (split == TTndString<char>::npos) return;
  reading.hasTextColor = ReadHexColour(TTndString<char>(text.substr(split + 1)), reading.textColor);
}

}  // namespace

CTridoraTableLibBase::SLotteryReading CTridoraTableLibBase::ReadLotteryDetails(const CTndVariant& details,
                                                                               const CTndVariant* theme,
                                                                               int64_t buyIn) {
  SLotteryReading reading;
  reading.tableData.SetType(CTndVariant::TYPE_MAP);
  if (!IsMap(details)) return reading;
  if (theme != nullptr && !IsMap(*theme)) theme = nullptr;
  if (const CTndVariant* background = MemberPointer(details, "background")) {
    reading.backgroundId = Int32Of(background);
    const CTndVariant* replacements = theme == nullptr ? nullptr : MemberPointer(*theme, "backgroundReplacement");
    if (const CTndVariant* replacement =
            replacements == nullptr || !IsMap(*replacements)
                ? nullptr
                : MemberPointer(*replacements, TTndString<char>::Format("%d", reading.backgroundId).c_str())) {
      reading.backgroundId = Int32Of(replacement);
    }
    reading.tableData.SetKey("background", reading.backgroundId);
  }
  const CTndVariant* modeTable = ModePrizeTable(details);
  const CTndVariant* totalTable = MemberPointer(details, "totalPrizes");
  if (totalTable != nullptr && !IsMap(*totalTable)) totalTable = nullptr;
  if (modeTable != nullptr) TndParseJackpotSngPrizes(modeTable, reading.modePrize);
  if (totalTable != nullptr) TndParseJackpotSngPrizes(totalTable, reading.prize);
  CTndVariant pool;
  pool.SetInt64(reading.prize.value);
  reading.tableData.SetKey("prizePoolValue", pool);
  reading.tableData.SetKey("prizetype", reading.prize.prizeType);
  reading.tableData.SetKey("mainprizeCount", reading.prize.mainPrizeCount);
  if (!ReadThemeColors(theme, buyIn, reading)) ReadColorCode(details, reading);
  if (reading.hasBackColor) reading.tableData.SetKey("colorCodeTableBack", TndRecord::UInt32Value(reading.backColor));
  if (reading.hasTextColor) {
    reading.tableData.SetKey("colorCodeTableBackText", TndRecord::UInt32Value(reading.textColor));
  }
  if (totalTable != nullptr) {
    const CTndVariant* prizes = MemberPointer(*totalTable, "prizes");
    if (prizes != nullptr && IsArray(*prizes)) reading.prizeEntries = prizes;
  }
  return reading;
}

void CTridoraTableLibBase::ApplyLotteryDetails(const CTndVariant& details) {
  CTndVariant* theme = nullptr;
  ITndAppGlobalThemeService* themes = nullptr;
  if (!TndQueryPokerService(kAppGlobalThemeServiceGuid, &themes) || themes == nullptr ||
      !themes->GetThemeProperty("tridoraData", &theme)) {
    theme = nullptr;
  }
  const SLotteryReading reading = ReadLotteryDetails(details, theme, m_buyIn);
  m_backgroundId = reading.backgroundId;
  m_prize = reading.prize;
  m_tableData = reading.tableData;
  // Colours not given keep the values they had.
  if (reading.hasBackColor) m_tableBackColor = reading.backColor;
  if (reading.hasTextColor) m_tableBackTextColor = reading.textColor;
  m_prizeText = FormatAmount(m_prize.value, 2, kAmountPlain);
  m_prizePerPlace.clear();
  if (reading.prizeEntries != nullptr) {
    for (const TndVariantPtr& entry : TndRecord::Elements(*reading.prizeEntries)) {
      if (entry) AddPrizeRange(*entry);
    }
  }
  const SJackpotSngPrize mode = reading.modePrize;
  m_countText = m_prize.mainPrizeCount > 1 ? TTndString<char>::Format("%d", m_prize.mainPrizeCount) : "";
  m_placesText.clear();
  const auto place = [this](size_t index) { return FormatAmount(m_prizePerPlace[index], 2, kAmountPlain); };
  if (m_prizePerPlace.size() == 2) {
    m_placesText = TTndString<char>::Format("1st %s 2nd %s", place(0).c_str(), place(1).c_str());
  } else if (m_prizePerPlace.size() == 3) {
    m_placesText =
        TTndString<char>::Format("1st %s 2nd %s 3rd %s", place(0).c_str(), place(1).c_str(), place(2).c_str());
  }
  if (m_backgroundLabels) {
    CTndStageLock lock(GetGameStage());
    const uint32_t textColour = m_tableBackTextColor;
    m_backgroundLabels->SetTextColor(&textColour);
    m_backgroundLabels->SetTexts(m_prizeText, m_placesText, m_countText, m_prize.isTicket);
    m_backgroundLabels->Show(!m_feltPrizeCovered);
  }
  if (std::shared_ptr<ITndPokerTableBackgroundCtrl> control = BackgroundCtrl()) {
    CTndStageLock lock(GetGameStage());
    if (auto* felt = dynamic_cast<CTndPokerTableBackgroundCtrl*>(control.get())) felt->SetColor(m_tableBackColor);
    control->SetBackgroundId(m_backgroundId);
  }
  if (m_blindsPanel) {
    CTndStageLock lock(GetUILayoutStage());
    m_blindsPanel->SetExtraFeatureIndicator(mode.value < m_prize.value);
  }
}

bool CTridoraTableLibBase::CreateExtraFeatureLottery() {
  if (m_extraLottery) return true;
  if (!Factories().tridoraExtraFeatureLottery) return false;
  std::shared_ptr<ITridoraExtraFeatureLottery> lottery = Factories().tridoraExtraFeatureLottery(*this);
  libvint::IStage* stage = GetUILayoutStage();
  CTndStageLock lock(stage);
  if (!InstallView(lottery, stage, kExtraFeatureLotteryObject, kComponentUILayout)) return false;
  m_extraLottery = lottery;
  return true;
}

void CTridoraTableLibBase::SetWaitingTextShown(bool shown, const TTndString<char>* text) {
  if (!m_waitingText) return;
  CTndStageLock lock(GetUILayoutStage());
  if (text != nullptr) m_waitingText->SetText(*text);
  m_waitingText->Show(shown);
}

void CTridoraTableLibBase::OnHello(const CTndVariant& payload) {
  if (Text(Member(payload, "instance")) != GetInstanceId()) return;
  const CTndVariant* details = MemberPointer(payload, "lotteryDetails");
  const CTndVariant* activeValue = MemberPointer(payload, "lotteryactive");
  if (details == nullptr || activeValue == nullptr) return;
  SetWaitingTextShown(false);
  const bool active = activeValue->ToBool();
  ApplyLotteryDetails(*details);
  std::shared_ptr<const CPokerTableParameters> parameters = GetTableParameters();
  const bool resumed = parameters && !parameters->resumeInstance.empty();
  if (active && !resumed && !m_resumedAfterPause) {
    CreateExtraFeatureLottery();
    if (m_extraLottery) {
      CTndStageLock lock(GetUILayoutStage());
      m_extraLottery->Prepare(*details);
    }
    OnBeforeLotteryStart();
    if (m_lottery) {
      SetFeltPrizeCovered(true);
      CTndStageLock lock(GetGameStage());
      m_lottery->Start(*details);
    }
  } else {
    const TTndString<char> text = Localized("table.tournamentWillStartShortly");
    SetWaitingTextShown(true, &text);
    m_lotteryRunningTime = active ? Int32Of(MemberPointer(payload, "lotteryrunning")) : 0;
    m_totalIntroTime = Int32Of(MemberPointer(*details, "totalIntroTime"));
    m_helloTime = platform::clock::MonotonicNs();
  }
  if (m_boostActive && active) ReadBoostValues(payload);
}

void CTridoraTableLibBase::OnBackgroundReady() {
  if (std::shared_ptr<ITndPokerTableBackgroundCtrl> control = BackgroundCtrl()) {
    CTndStageLock lock(GetGameStage());
    if (auto* felt = dynamic_cast<CTndPokerTableBackgroundCtrl*>(control.get())) felt->SetColor(m_tableBackColor);
  }
  if (m_lottery && m_lottery->IsActive()) {
    int64_t remaining = 0;
    if (m_lotteryRunningTime >= 1) {
      const int64_t elapsedMs = (platform::clock::MonotonicNs() - m_helloTime) / 1000000;
      remaining = static_cast<int64_t>(m_totalIntroTime) - elapsedMs - m_lotteryRunningTime;
    }
    remaining =
        std::clamp<int64_t>(remaining, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    SetFeltPrizeCovered(true);
    {
      CTndStageLock lock(GetGameStage());
      m_lottery->StartIntro(static_cast<int32_t>(remaining));
    }
    m_lotteryRunningTime = 0;
    m_totalIntroTime = 0;
  } else {
    SetWaitingTextShown(false);
  }
  m_resumedAfterPause = false;
}

void CTridoraTableLibBase::OnNewHand() {
  const bool playing = m_lottery && m_lottery->IsPlaying();
  if (!playing && !(m_waitingText && m_waitingText->IsShown())) return;
  PostTableMessage(VRM_TNDPOKERLIB_TRIDORA_LOTTERY_TRANSITION_STARTED, CTndVariant(GetInstanceId()));
  PostTableMessage(VRM_TNDPOKERLIB_TRIDORA_LOTTERY_TRANSITION_OVER, CTndVariant(GetInstanceId()));
}

void CTridoraTableLibBase::OnPrizeStep(const CTndVariant& data) {
  CreateExtraFeatureLottery();
  bool offered = false;
  bool declined = false;
  if (m_extraLottery) {
    CTndStageLock lock(GetUILayoutStage());
    offered = m_extraLottery->TryOffer(data);
    declined = m_extraLottery->HasDeclined();
  }
  if (offered) return;
  std::shared_ptr<const CPokerTableParameters> parameters = GetTableParameters();
  // One decline per draw: the offer's view may have sent it at the greeting.
  if (parameters && !declined) {
    TndSendJpSngExtra(parameters->tableId, parameters->instance, parameters->tableJid, false, nullptr);
  }
  PostTableMessage(VRM_TNDPOKERLIB_TRIDORA_LOTTERY_START_REQUEST);
}

void CTridoraTableLibBase::SetFeltPrizeCovered(bool covered) {
  m_feltPrizeCovered = covered;
  if (!m_backgroundLabels) return;
  CTndStageLock lock(GetGameStage());
  m_backgroundLabels->Show(!covered);
}

void CTridoraTableLibBase::RevealTable(uint32_t id) {
  SetFeltPrizeCovered(false);
  if (libvint::IStage* game = GetGameStage()) {
    CTndStageLock lock(game);
    if (std::shared_ptr<ITndPokerTableBackgroundCtrl> control = BackgroundCtrl()) control->Show(true);
    if (auto* group = dynamic_cast<libvint::CDisplayObject*>(game->FindObjectByName("gameGroup"))) {
      group->SetVisible(true);
    }
  }
  {
    CTndStageLock lock(GetUILayoutStage());
    if (m_waitingText) m_waitingText->Show(false);
    UpdateTitleLabel();
    if (IsNoTableNudgeShown()) ShowProgressNudgeAtReveal();
  }
  ShowBoostViewAtReveal();
  RefreshTournamentData(nullptr);
  std::shared_ptr<const CPokerTableParameters> parameters = GetTableParameters();
  const uint64_t tournamentId = parameters ? parameters->extraTournamentId : 0;
  // The data store calls the listener on its worker thread with its own
  // lock held: it only posts, and the refresh runs on the table's thread.
  const CTndStagePoster poster(GetLandscapeStage());
  m_tournamentListener = libvint::CEventListener::Create(
      kTournamentDataEvent, [poster](libvint::IEvent*) { poster.Post(kTournamentDataUpdated); });
  if (m_tournaments != nullptr && tournamentId != 0) {
    m_tournaments->AddTournamentListener(tournamentId, m_tournamentListener);
  }
  if (tournamentId != 0) SubscribeSngDetailsOnce(tournamentId);
  if (id == VRM_TNDPOKERLIB_TRIDORA_EXTRA_LOTTERY_FINISHED)
    PostTableMessage(VRM_TNDPOKERLIB_TRIDORA_LOTTERY_TRANSITION_OVER, CTndVariant(GetInstanceId()));
}

void CTridoraTableLibBase::ShowTableUI() {
  {
    CTndStageLock lock(GetUILayoutStage());
    if (m_uiLayout != nullptr) m_uiLayout->SetVisible(true);
    m_uiLayoutVisible = true;
  }
  if (m_lottery) {
    CTndStageLock lock(GetGameStage());
    m_lottery->Dismiss();
  }
  StartPromotionsAtTableUI();
  ShowJackpotPromoNudge();
  if (m_blindsPanel) {
    CTndStageLock lock(GetUILayoutStage());
    m_blindsPanel->SetPanelVisible(true);
  }
}

bool CTridoraTableLibBase::OnExtraFeatureReply(const CTndVariant& payload, const TTndString<char>& tag,
                                               const TTndString<char>& status) {
  if (!m_extraLottery) return false;
  bool accepted = false;
  {
    CTndStageLock lock(GetUILayoutStage());
    accepted = m_extraLottery->OnServerMessage(payload, tag, status);
  }
  if (!accepted) return false;
  if (tag == "notify" && status == "tour") {
    if (const CTndVariant* details = MemberPointer(payload, "lotteryDetails")) ApplyLotteryDetails(*details);
  } else if (tag == "jpsngextra" && status == "error") {
    const CTndVariant* code = MemberPointer(payload, "errorcode");
    if (code != nullptr && code->GetType() == CTndVariant::TYPE_STRING && code->GetStringRef() != "EXTRA_NOT_ALLOWED") {
      ShowTableMessageBox("", "message." + code->GetStringRef(), 1, nullptr, {}, "", 0);
    }
  }
  return true;
}

int32_t CTridoraTableLibBase::OnServerMessage(const CTndVariant& payload, const TTndString<char>& tag,
                                              const TTndString<char>& status, const TTndString<char>& from) {
  if (OnExtraFeatureReply(payload, tag, status)) return 1;
  if (m_serverRoutes.Apply(payload, tag, status)) return 1;
  return CTndPokerTableBase::OnServerMessage(payload, tag, status, from);
}

void CTridoraTableLibBase::StoreHandMessage(const CTndObject& message) {
  auto* history = FindTable<ITndPokerDBHandHistoryTable>(TndGetPokerDataStore(), kHandHistoryTableGuid);
  CTndPokerDataTableState* state = GetDataTableState();
  const uint64_t handId = state != nullptr ? state->GetHandId() : 0;
  if (history == nullptr || history->HasHand(handId, false)) {
    CTndPokerTableBase::StoreHandMessage(message);
    return;
  }
  const CTndVariant body(message.GetEntries());
  const CTndVariant* tags = MemberPointer(body, "tags");
  const CTndVariant* payload = MemberPointer(body, "payLoad");
  const bool opening = tags != nullptr && IsArray(*tags) && payload != nullptr && IsMap(*payload) &&
                       MemberPointer(*payload, "hid") != nullptr && MemberPointer(*payload, "p") != nullptr;
  if (!opening) return;
  CTndObject stored(&message.GetEntries());
  stored.Set("__tridoraData", m_tableData);
  CTndPokerTableBase::StoreHandMessage(stored);
}

void CTridoraTableLibBase::HidePromotionOverlays() {
  CTndPokerTableBase::HidePromotionOverlays();
  if (CPokerTableParameters* parameters = MutableTableParameters()) parameters->resumeInstance.clear();
  m_prize = SJackpotSngPrize();
  DropTournamentListener();
  m_resumedAfterPause = false;
  m_boostAnimationTime = 0;
  m_boostPrizeId = 0;
  UpdateTableTitle();
  if (m_lottery) {
    CTndStageLock lock(GetGameStage());
    m_lottery->Prepare(GetInstanceId(), nullptr);
  }
  if (libvint::IStage* game = GetGameStage()) {
    CTndStageLock lock(game);
    if (std::shared_ptr<ITndPokerTableBackgroundCtrl> control = BackgroundCtrl()) control->Show(false);
    if (auto* group = dynamic_cast<libvint::CDisplayObject*>(game->FindObjectByName("gameGroup"))) {
      group->SetVisible(false);
    }
  }
  CTndStageLock lock(GetUILayoutStage());
  if (m_uiLayout != nullptr) m_uiLayout->SetVisible(false);
  m_uiLayoutVisible = false;
  if (m_blindsPanel) {
    m_blindsPanel->SetExtraFeatureIndicator(false);
    m_blindsPanel->SetPanelVisible(false);
  }
  if (m_progressNudge) m_progressNudge->Show(false);
  if (m_tokenWinAnimation) m_tokenWinAnimation->Show(false);
}

int32_t CTridoraTableLibBase::OnOwnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (sender == nullptr) {
    if (id != libvint::VRM_LIBVINT_LANGUAGE_LOADED) return -1;
    RebuildTypeText();
    UpdateTitleLabel();
    return -1;
  }
  switch (id) {
    case kTournamentDataUpdated:
      RefreshTournamentData(nullptr);
      return 0;
    case VRM_TNDPOKERLIB_TABLE_BACKGROUND_CHANGED:
      if (m_backgroundId < 1) return -1;
      OnBackgroundReady();
      return 0;
    case VRM_TNDPOKERLIB_TABLE_NEW_HAND:
      OnNewHand();
      return -1;
    case VRM_TNDPOKERLIB_TRIDORA_TABLE_LOADED:
      OnTableLoaded();
      return 0;
    case VRM_TNDPOKERLIB_TRIDORA_LOTTERY_TRANSITION_STARTED:
    case VRM_TNDPOKERLIB_TRIDORA_EXTRA_LOTTERY_FINISHED:
      RevealTable(id);
      return 0;
    case VRM_TNDPOKERLIB_TRIDORA_LOTTERY_TRANSITION_OVER:
      ShowTableUI();
      return 0;
    case VRM_TNDPOKERLIB_TRIDORA_LOTTERY_FINISHED:
      OnPrizeStep(data);
      return -1;
    case VRM_TNDPOKERLIB_TRIDO_BOOST_TABLE_VIEW_HIDDEN:
      OnBoostViewHidden();
      return 0;
    case VRM_TNDPOKERLIB_TOKEN_PROMO_TIER_REACHED:
      OnTokenTierReached(data);
      return 0;
    case VRM_TNDPOKERLIB_TOKEN_WIN_ANIMATION_STARTED:
      OnTokenWinAnimationStarted();
      return 0;
    case VRM_TNDPOKERLIB_TOKEN_WIN_ANIMATION_DONE:
      OnTokenWinAnimationDone();
      return 0;
    case VRM_TNDPOKERLIB_JACKPOT_COUNTDOWN_TABLE_NUDGE_SHOWN:
      OnJackpotCountdownNudgeShown();
      return -1;
    case VRM_TNDPOKERLIB_TRIDORA_BUYIN_CANCELED:
      PostTableMessage(VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST);
      return 0;
    case VRM_TNDPOKERLIB_JOIN_TRIDORA_SNG:
      PostTableMessage(VRM_TNDPOKERLIB_TABLE_ATTENTION_CLEARED, CTndVariant(GetInstanceId()));
      JoinSngQueue(data);
      return 0;
    default:
      return -1;
  }
}

int32_t CTridoraTableLibBase::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  return OnMessageAfterCore(sender, id, data, [&] { return OnOwnMessage(sender, id, data); });
}

}  // namespace tndpokerlib
