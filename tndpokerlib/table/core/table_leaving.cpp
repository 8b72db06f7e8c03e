#include "tndpokerlib/table/core/table_leaving.h"

#include "libvint/animation/delayed_call.h"
#include "libvint/core/boss.h"
#include "libvint/core/engine_log.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_hand_history_table.h"
#include "tndpokerlib/data/ipoker_db_tournament_tickets_table.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/popups/full_screen_msg_box.h"
#include "tndpokerlib/services/ipoker_tables_manager.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/poker_tables_priority_queue.h"
#include "tndpokerlib/table/poker_table_base.h"

namespace tndpokerlib {

namespace {

// How long the notice of leaving a sit-and-go queue waits for the server.
constexpr int32_t kLeavingQueueTimeoutMs = 10000;

// The ticket a queue entry was joined with is free again once it is cancelled.
void ReleaseQueueTicket(const TTndString<char>& instance) {
  auto* tickets = FindTable<ITndPokerDBTournamentTicketsTable>(TndGetPokerDataStore(), kTournamentTicketsTableGuid);
  if (tickets != nullptr) tickets->UnmarkTicket(instance);
}

bool IsStageShown(libvint::IStage* stage) { return stage != nullptr && stage->IsActive(); }

TTndString<char> Localized(const TTndString<char>& id) {
  libvint::CLangLocalizer* texts = libvint::TndFindLocalizer();
  TTndString<char> text = texts == nullptr ? TTndString<char>() : texts->GetText(id, false);
  return text.empty() ? id : text;
}

}  // namespace

CTndTableLeaving::CTndTableLeaving(CTndPokerTableBase& table) : m_table(table) {}

bool CTndTableLeaving::RequestExit(bool byWindow) {
  const bool fromButton = !byWindow;
  const bool gameStageShown = IsStageShown(m_table.GetLandscapeStage()) || IsStageShown(m_table.GetPortraitStage());
  const bool considered = m_table.m_oneWindowManager == nullptr || gameStageShown || fromButton;
  if (considered) {
    if (m_table.m_fullScreenMsgBox && m_table.m_fullScreenMsgBox->IsShown()) {
      if (fromButton) return false;
      if (m_table.m_sngLeaveConfirmationShown && !m_table.m_leftQueue) m_table.OnTableMessageBoxTimeout();
      if (!m_table.m_leftQueue) SendCloseRequest();
      return false;
    }
    if (m_table.m_oneWindowManager != nullptr && gameStageShown && byWindow) {
      m_table.ShowTableMessageBox(
          "", Localized("common.questions.exit_from_app_active"), 2,
          [this](int32_t result, const CTndVariant&) { m_table.OnExitAppResult(result); }, {}, "", 0);
      return false;
    }
    if (!m_table.IsRailOrReplay() && m_table.m_parameters) {
      if (!m_table.m_parameters->instance.empty() && m_table.m_parameters->tableId != 0 && !m_table.m_left) {
        const bool tournament =
            m_table.m_parameters->mttTournamentId != 0 || m_table.m_parameters->extraTournamentId != 0;
        m_table.ShowTableMessageBox(
            "", tournament ? "table.dialogs.tournamentLeaveConfirmation" : "table.dialogs.leaveConfirmation", 2,
            [this](int32_t result, const CTndVariant&) { m_table.OnTournamentEndResult(result); }, {}, "", 0);
        return false;
      }
      if (m_table.m_parameters->sngId > 0) {
        m_table.m_sngLeaveConfirmationShown = true;
        m_table.ShowTableMessageBox(
            "", "table.dialogs.leaveConfirmation", 2,
            [this](int32_t result, const CTndVariant&) { m_table.OnSngLeaveResult(result); }, {}, "", 0);
        return false;
      }
    }
  }
  if (m_table.m_oneWindowManager != nullptr && !gameStageShown) {
    if (fromButton) SendCloseRequest();
    return true;
  }
  SendCloseRequest();
  return false;
}

void CTndTableLeaving::OnConfirmedGameExitRequest(bool loggedOut) {
  if (m_table.m_closing) return;
  std::unique_lock lock(m_table.GetModuleMutex());
  if (m_table.m_closing) return;
  libvint::TndEngineLog(TTndString<char>::Format("[CTndTableLeaving::OnConfirmedGameExitRequest] %s closes%s",
                                                 m_table.GetInstanceId().c_str(), loggedOut ? " (logged out)" : ""));
  if (m_table.m_parameters && !m_table.m_parameters->instance.empty() && !m_table.m_left) {
    const ITndPokerTable::CPokerTableParameters& parameters = *m_table.m_parameters;
    if (parameters.tableId != 0) {
      if (parameters.rail) {
        TndSendUnrail(parameters.tableId, parameters.instance, parameters.tableJid);
      } else {
        TndSendLeave(parameters.tableId, parameters.instance, parameters.tableJid);
      }
    } else if (parameters.queueSngId > 0) {
      m_table.m_left = true;
      m_table.m_leftQueue = true;
      CTndVariant none;
      none.SetType(CTndVariant::TYPE_VECTOR);
      TndSendJoinSngQueues(none, parameters.instance, "", CTndVariant(), CTndObject());
      ReleaseQueueTicket(parameters.instance);
      if (!loggedOut) {
        // A server that never confirms must not keep the table on its notice.
        m_table.ShowTableMessageBox("", "table.leavingQueue", 0, nullptr, {}, "", kLeavingQueueTimeoutMs);
        return;
      }
    }
  }
  m_table.m_closing = true;
  // A frame step's end is waited for without the module mutex, which the
  // render thread may be waiting for; the closing flag keeps the table's
  // messages out meanwhile.
  lock.unlock();
  m_table.StopFrameSteps();
  lock.lock();
  m_table.ReleaseTableControls();
  for (libvint::IStage* stage :
       {m_table.GetPortraitStage(), m_table.m_uiStages.landscape.Get(), m_table.m_uiStages.portrait.Get(),
        m_table.m_modalStages.landscape.Get(), m_table.m_modalStages.portrait.Get(),
        m_table.m_additionalStages.landscape.Get(), m_table.m_additionalStages.portrait.Get()}) {
    if (stage == nullptr) continue;
    stage->GetStageObject().Lock();
    stage->SetEnabled(false);
    stage->GetStageObject().Unlock();
  }
  const TTndString<char> instance = m_table.GetInstanceId();
  const int64_t moduleId = m_table.m_parameters ? static_cast<int64_t>(m_table.m_parameters->moduleId) : 0;
  // The queue and the modules manager call other tables and this one's
  // window; neither may wait on this table's lock.
  lock.unlock();
  if (CPokerTablesPriorityQueue* queue = m_table.PriorityQueue()) queue->Remove(instance);
  // Whoever still holds the module delays its destructor: its stages go now,
  // so that the modules manager finds the window empty and closes it.
  m_table.RemoveTableStages();
  m_table.RemovePortraitStage();
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  libvint::CGameModulesManager* modules = boss == nullptr ? nullptr : boss->GetGameModulesManager();
  if (modules != nullptr && moduleId != 0) modules->DestroyGameModule(moduleId, true, true);
}

void CTndTableLeaving::SendCloseRequest() { m_table.PostTableMessage(VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST); }

void CTndTableLeaving::ShowTableMessageBox(const TTndString<char>& title, const TTndString<char>& text, int32_t buttons,
                                           STableMessageBoxRequest::TResultFunction result,
                                           const std::vector<TTndString<char>>& textArguments,
                                           const TTndString<char>& footer, int32_t timeout) {
  STableMessageBoxRequest request;
  request.title = title;
  request.text = text;
  request.buttons = buttons;
  request.result = std::move(result);
  request.textArguments = textArguments;
  request.timeout = timeout;
  request.footer = footer;
  m_table.PresentTableMessageBox(request);
}

void CTndTableLeaving::PresentTableMessageBox(const STableMessageBoxRequest& request) {
  if (!m_table.m_fullScreenMsgBox) return;
  if (m_table.m_fullScreenMsgBox->IsShown()) {
    const std::lock_guard lock(m_messageBoxMutex);
    m_messageBoxQueue.push_back(request);
    return;
  }
  TTndString<char> text = Localized(request.text);
  if (!request.textArguments.empty()) {
    std::vector<std::shared_ptr<CTndVariant>> arguments;
    for (const TTndString<char>& argument : request.textArguments) {
      arguments.push_back(std::make_shared<CTndVariant>(argument));
    }
    text = TTndString<char>::FormatIndexed(text.c_str(), arguments);
  }
  m_table.FreeDelayedCall(m_table.m_autoCloseCall);
  libvint::IWindow* window = m_table.GetWindow();
  libvint::IJuggler* juggler = window == nullptr ? nullptr : window->GetJuggler();
  if (request.timeout != 0 && juggler != nullptr) {
    // The juggler runs on the render thread: the call only posts, and the box
    // closes on the table's message thread.
    m_table.m_autoCloseCall = juggler->DelayCall(
        [this](const CTndVariant&) { m_table.PostTableMessage(VRM_TNDPOKERLIB_TABLE_MESSAGE_BOX_TIMEOUT); },
        request.timeout, CTndVariant());
  }
  STableMessageBoxRequest::TResultFunction result = request.result;
  m_table.m_fullScreenMsgBox->ShowMessage(
      text, request.buttons, request.footer,
      [result](int32_t button, const CTndVariant& value) {
        if (result) result(button, value);
      },
      &request.value);
}

void CTndTableLeaving::OnTableMessageBoxTimeout() {
  m_table.FreeDelayedCall(m_table.m_autoCloseCall);
  if (m_table.m_fullScreenMsgBox && m_table.m_fullScreenMsgBox->IsShown()) m_table.m_fullScreenMsgBox->Show(false);
  // The leave of the queue went unconfirmed: the player asked to go.
  if (m_table.m_leftQueue && m_table.m_left) {
    m_table.m_leftQueue = false;
    SendCloseRequest();
  }
}

void CTndTableLeaving::ShowNextTableMessageBox(const CTndVariant& /*message*/) {
  if (!m_table.m_fullScreenMsgBox || m_table.m_fullScreenMsgBox->IsShown()) return;
  STableMessageBoxRequest next;
  {
    const std::lock_guard lock(m_messageBoxMutex);
    if (m_messageBoxQueue.empty()) return;
    next = std::move(m_messageBoxQueue.front());
    m_messageBoxQueue.pop_front();
  }
  m_table.PresentTableMessageBox(next);
}

size_t CTndTableLeaving::GetQueuedTableMessageBoxCount() {
  const std::lock_guard lock(m_messageBoxMutex);
  return m_messageBoxQueue.size();
}

void CTndTableLeaving::ShowPlayAnotherDialog(const TTndString<char>& textId,
                                             const std::vector<TTndString<char>>& arguments,
                                             STableMessageBoxRequest::TResultFunction result,
                                             const TTndString<char>& footer) {
  const TTndString<char> text = TTndString<char>::Format("%s\n\n%s", Localized(textId).c_str(),
                                                         Localized("table.dialogs.sng.playAnother").c_str());
  m_table.ShowTableMessageBox("", text, 2, std::move(result), arguments, footer, 0);
}

// A table that ends leaves neither the promotions view nor the jackpot
// nudge over its result.
void CTndTableLeaving::HidePromotionOverlays() {
  if (m_table.m_combinedPromotionsView) m_table.m_combinedPromotionsView->Show(false);
  if (m_table.m_jpManiaNudge) m_table.m_jpManiaNudge->Show(false);
}

void CTndTableLeaving::RequestReplayer(const char* key) {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  if (boss == nullptr || !m_table.m_parameters) return;
  CTndVariant request;
  CTndVariant handId;
  handId.SetUInt64(m_table.m_lastHandId);
  request.SetKey("handId", handId);
  request.SetKey("instanceId", CTndVariant(TTndString<char>("rp") + m_table.m_parameters->instance));
  if (std::string_view(key) == "sngTournamentId") {
    // The tournament, not the sit-and-go game; its id is cleared at the
    // result, so the last one is kept for this request.
    CTndVariant tournament;
    tournament.SetUInt64(m_table.GetSngTournamentId());
    request.SetKey(key, tournament);
  } else {
    const uint64_t tournament = m_table.m_parameters->mttTournamentId != 0 ? m_table.m_parameters->mttTournamentId
                                                                           : m_table.m_parameters->extraTournamentId;
    CTndVariant value;
    value.SetUInt64(tournament);
    request.SetKey(key, value);
  }
  boss->PostMessage(VRM_TNDPOKERLIB_OPEN_REPLAYER_TABLE, request);
}

void CTndTableLeaving::OnExitAppResult(int32_t result) {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  if (result == 0 && boss != nullptr) boss->PostMessage(VRM_TNDPOKERLIB_USER_LOGGED_OUT, CTndVariant());
}

void CTndTableLeaving::OnTournamentEndResult(int32_t result) {
  if (result == 0) {
    SendCloseRequest();
  } else if (result == 2) {
    if (m_table.m_oneWindowManager != nullptr) SendCloseRequest();
    RequestReplayer("mttTournamentId");
  }
}

void CTndTableLeaving::OnRailOfferResult(int32_t result) {
  if (result == 0) {
    Rail();
  } else if (result == 2) {
    m_table.OnTournamentEndResult(result);
  } else {
    SendCloseRequest();
  }
}

void CTndTableLeaving::Rail() {
  if (!m_table.m_parameters) return;
  m_table.m_parameters->rail = true;
  const TTndString<char> instance =
      TndMakeRailInstanceId(m_table.m_parameters->tableId, m_table.m_parameters->mttTournamentId);
  ITndPokerTablesManager* manager = m_table.TablesManager();
  if (manager == nullptr || !manager->RenameTable(m_table.m_parameters->instance, instance)) {
    SendCloseRequest();
    return;
  }
  m_table.m_parameters->instance = instance;
  m_table.UpdateTableTitle();
  m_table.ConvertHeroSeatToSpectator();
  m_table.UpdateChatButton();
  TndSendRail(m_table.m_parameters->tableId, instance, m_table.m_parameters->tableJid);
}

void CTndTableLeaving::OnSngLeaveResult(int32_t result) {
  if (result == 0 && m_table.m_parameters && m_table.m_parameters->extraTournamentId == 0) {
    SendCloseRequest();
    return;
  }
  if (result == 0) m_table.ShowTableMessageBox("", "message.CANNOT_MODIFY", 1, nullptr, {}, "", 0);
  m_table.m_sngLeaveConfirmationShown = false;
  m_table.m_leftQueue = false;
}

void CTndTableLeaving::OnDepositOfferResult(int32_t result) {
  if (result == 0) TndOpenLink("pokercashierdeposit", false);
  SendCloseRequest();
}

void CTndTableLeaving::OnCashRejoinResult(int32_t result) {
  SendCloseRequest();
  if (result != 0 || !m_table.m_parameters || m_table.m_parameters->cashGameId <= 0) return;
  CTndVariant request;
  request.SetKey("cashGameId", CTndVariant(m_table.m_parameters->cashGameId));
  if (libvint::CBoss* boss = libvint::CBoss::FindInstance())
    boss->PostMessage(VRM_TNDPOKERLIB_OPEN_CASH_GAME_TABLE, request);
}

void CTndTableLeaving::OnSngResultDialogResult(int32_t result) {
  if (result == 0) {
    PlayAgain();
  } else if (result == 2) {
    if (m_table.m_oneWindowManager != nullptr) SendCloseRequest();
    RequestReplayer("sngTournamentId");
  } else {
    SendCloseRequest();
  }
}

void CTndTableLeaving::PlayAgain() {
  ITndPokerTablesManager* manager = m_table.TablesManager();
  ITndPokerAppDB* store = TndGetPokerDataStore();
  if (manager != nullptr && store != nullptr && m_table.m_parameters) {
    const TTndString<char> sngInstance = store->NewLocalInstanceId(true);
    if (manager->RenameTable(m_table.m_parameters->instance, sngInstance)) {
      m_table.m_parameters->instance = sngInstance;
      m_table.UpdateTableTitle();
      m_table.UpdateChatButton();
    }
  }
  m_table.OnSngGameResolved(1);
}

void CTndTableLeaving::StoreHandMessage(const CTndObject& message) {
  // Watched and replayed hands are not the player's: only live tables keep theirs.
  if (m_table.IsRailOrReplay() || m_table.IsReplayer()) return;
  auto* history = FindTable<ITndPokerDBHandHistoryTable>(TndGetPokerDataStore(), kHandHistoryTableGuid);
  if (history != nullptr) history->AddHandMessage(message);
}

}  // namespace tndpokerlib
