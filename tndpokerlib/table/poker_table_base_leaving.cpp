#include "foundation/client_log.h"
#include "libvint/animation/delayed_call.h"
#include "libvint/core/boss.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_hand_history_table.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/popups/full_screen_msg_box.h"
#include "tndpokerlib/services/ipoker_tables_manager.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/table/poker_table_base.h"
#include "tndpokerlib/services/table_window_messages.h"
#include "tndpokerlib/services/poker_tables_priority_queue.h"

namespace tndpokerlib {

namespace {

bool IsStageShown(libvint::IStage* stage) { return stage != nullptr && stage->IsActive(); }

TTndString<char> Localized(const TTndString<char>& id) {
  libvint::CLangLocalizer* texts = libvint::TndFindLocalizer();
  TTndString<char> text = texts == nullptr ? TTndString<char>() : texts->GetText(id, false);
  return text.empty() ? id : text;
}

}  // namespace

bool CTndPokerTableBase::RequestExit(bool byWindow) {
  const bool fromButton = !byWindow;
  const bool gameStageShown = IsStageShown(GetLandscapeStage()) || IsStageShown(GetPortraitStage());
  const bool considered = m_oneWindowManager == nullptr || gameStageShown || fromButton;
  if (considered) {
    if (m_fullScreenMsgBox && m_fullScreenMsgBox->IsShown()) {
      if (fromButton) return false;
      if (m_sngLeaveConfirmationShown && !m_leftQueue) OnTableMessageBoxTimeout();
      if (!m_leftQueue) SendCloseRequest();
      return false;
    }
    if (m_oneWindowManager != nullptr && gameStageShown && byWindow) {
      ShowTableMessageBox(
          "", Localized("common.questions.exit_from_app_active"), 2,
          [this](int32_t result, const CTndVariant&) { OnExitAppResult(result); }, {}, "", 0);
      return false;
    }
    if (!IsRailOrReplay() && m_parameters) {
      if (!m_parameters->instance.empty() && m_parameters->tableId != 0 && !m_left) {
        const bool tournament = m_parameters->mttTournamentId != 0 || m_parameters->extraTournamentId != 0;
        ShowTableMessageBox(
            "", tournament ? "table.dialogs.tournamentLeaveConfirmation" : "table.dialogs.leaveConfirmation", 2,
            [this](int32_t result, const CTndVariant&) { OnTournamentEndResult(result); }, {}, "", 0);
        return false;
      }
      if (m_parameters->sngId > 0) {
        m_sngLeaveConfirmationShown = true;
        ShowTableMessageBox(
            "", "table.dialogs.leaveConfirmation", 2,
            [this](int32_t result, const CTndVariant&) { OnSngLeaveResult(result); }, {}, "", 0);
        return false;
      }
    }
  }
  if (m_oneWindowManager != nullptr && !gameStageShown) {
    if (fromButton) SendCloseRequest();
    return true;
  }
  SendCloseRequest();
  return false;
}

void CTndPokerTableBase::OnConfirmedGameExitRequest(bool loggedOut) {
  if (m_closing) return;
  std::unique_lock lock(GetModuleMutex());
  if (m_closing) return;
  if (m_parameters && !m_parameters->instance.empty() && !m_left) {
    const CPokerTableParameters& parameters = *m_parameters;
    if (parameters.tableId != 0) {
      if (parameters.rail) {
        TndSendUnrail(parameters.tableId, parameters.instance, parameters.tableJid);
      } else {
        TndSendLeave(parameters.tableId, parameters.instance, parameters.tableJid);
      }
    } else if (parameters.queueSngId > 0) {
      m_left = true;
      m_leftQueue = true;
      CTndVariant none;
      none.SetType(CTndVariant::TYPE_VECTOR);
      TndSendJoinSngQueues(none, parameters.instance, "", CTndVariant(), CTndObject());
      if (!loggedOut) {
        ShowTableMessageBox("", "table.leavingQueue", 0, nullptr, {}, "", 0);
        return;
      }
    }
  }
  m_closing = true;
  // A frame step's end is waited for without the module mutex, which the
  // render thread may be waiting for; the closing flag keeps the table's
  // messages out meanwhile.
  lock.unlock();
  StopFrameSteps();
  lock.lock();
  ReleaseTableControls();
  for (libvint::IStage* stage :
       {GetPortraitStage(), m_uiStages.landscape.Get(), m_uiStages.portrait.Get(), m_modalStages.landscape.Get(),
        m_modalStages.portrait.Get(), m_additionalStages.landscape.Get(), m_additionalStages.portrait.Get()}) {
    if (stage == nullptr) continue;
    stage->GetStageObject().Lock();
    stage->SetEnabled(false);
    stage->GetStageObject().Unlock();
  }
  const TTndString<char> instance = GetInstanceId();
  const int64_t moduleId = m_parameters ? static_cast<int64_t>(m_parameters->moduleId) : 0;
  // The queue and the modules manager call other tables and this one's
  // window; neither may wait on this table's lock.
  lock.unlock();
  if (CPokerTablesPriorityQueue* queue = PriorityQueue()) queue->Remove(instance);
  // Whoever still holds the module delays its destructor: its stages go now,
  // so that the modules manager finds the window empty and closes it.
  RemoveTableStages();
  RemovePortraitStage();
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  libvint::CGameModulesManager* modules = boss == nullptr ? nullptr : boss->GetGameModulesManager();
  if (modules != nullptr && moduleId != 0) modules->DestroyGameModule(moduleId, true, true);
}

void CTndPokerTableBase::SendCloseRequest() { PostTableMessage(VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST); }

void CTndPokerTableBase::ShowTableMessageBox(const TTndString<char>& title, const TTndString<char>& text,
                                             int32_t buttons, STableMessageBoxRequest::TResultFunction result,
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
  PresentTableMessageBox(request);
}

void CTndPokerTableBase::PresentTableMessageBox(const STableMessageBoxRequest& request) {
  if (!m_fullScreenMsgBox) return;
  if (m_fullScreenMsgBox->IsShown()) {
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
  FreeDelayedCall(m_autoCloseCall);
  libvint::IWindow* window = GetWindow();
  libvint::IJuggler* juggler = window == nullptr ? nullptr : window->GetJuggler();
  if (request.timeout != 0 && juggler != nullptr) {
    // The juggler runs on the render thread: the call only posts, and the box
    // closes on the table's message thread.
    m_autoCloseCall =
        juggler->DelayCall([this](const CTndVariant&) { PostTableMessage(VRM_TNDPOKERLIB_TABLE_MESSAGE_BOX_TIMEOUT); },
                           request.timeout, CTndVariant());
  }
  STableMessageBoxRequest::TResultFunction result = request.result;
  m_fullScreenMsgBox->ShowMessage(
      text, request.buttons, request.footer,
      [result](int32_t button, const CTndVariant& value) {
        if (result) result(button, value);
      },
      &request.value);
}

void CTndPokerTableBase::OnTableMessageBoxTimeout() {
  FreeDelayedCall(m_autoCloseCall);
  if (m_fullScreenMsgBox && m_fullScreenMsgBox->IsShown()) m_fullScreenMsgBox->Show(false);
}

void CTndPokerTableBase::ShowNextTableMessageBox(const CTndVariant& /*message*/) {
  if (!m_fullScreenMsgBox || m_fullScreenMsgBox->IsShown()) return;
  STableMessageBoxRequest next;
  {
    const std::lock_guard lock(m_messageBoxMutex);
    if (m_messageBoxQueue.empty()) return;
    next = std::move(m_messageBoxQueue.front());
    m_messageBoxQueue.pop_front();
  }
  PresentTableMessageBox(next);
}

size_t CTndPokerTableBase::GetQueuedTableMessageBoxCount() {
  const std::lock_guard lock(m_messageBoxMutex);
  return m_messageBoxQueue.size();
}

void CTndPokerTableBase::ShowPlayAnotherDialog(const TTndString<char>& textId,
                                               const std::vector<TTndString<char>>& arguments,
                                               STableMessageBoxRequest::TResultFunction result,
                                               const TTndString<char>& footer) {
  const TTndString<char> text = TTndString<char>::Format("%s\n\n%s", Localized(textId).c_str(),
                                                         Localized("table.dialogs.sng.playAnother").c_str());
  ShowTableMessageBox("", text, 2, std::move(result), arguments, footer, 0);
}

void CTndPokerTableBase::HidePromotionOverlays() {}

void CTndPokerTableBase::RequestReplayer(const char* key) {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  if (boss == nullptr || !m_parameters) return;
  CTndVariant request;
  CTndVariant handId;
  handId.SetUInt64(m_lastHandId);
  request.SetKey("handId", handId);
  request.SetKey("instanceId", CTndVariant(TTndString<char>("rp") + m_parameters->instance));
  if (std::string_view(key) == "sngTournamentId") {
    // The tournament, not the sit-and-go game; its id is cleared at the
    // result, so the last one is kept for this request.
    CTndVariant tournament;
    tournament.SetUInt64(GetSngTournamentId());
    request.SetKey(key, tournament);
  } else {
    const uint64_t tournament =
        m_parameters->mttTournamentId != 0 ? m_parameters->mttTournamentId : m_parameters->extraTournamentId;
    CTndVariant value;
    value.SetUInt64(tournament);
    request.SetKey(key, value);
  }
  boss->PostMessage(VRM_TNDPOKERLIB_OPEN_REPLAYER_TABLE, request);
}

void CTndPokerTableBase::OnExitAppResult(int32_t result) {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  if (result == 0 && boss != nullptr) boss->PostMessage(VRM_TNDPOKERLIB_USER_LOGGED_OUT, CTndVariant());
}

void CTndPokerTableBase::OnTournamentEndResult(int32_t result) {
  if (result == 0) {
    SendCloseRequest();
  } else if (result == 2) {
    if (m_oneWindowManager != nullptr) SendCloseRequest();
    RequestReplayer("mttTournamentId");
  }
}

void CTndPokerTableBase::OnRailOfferResult(int32_t result) {
  if (result == 0) {
    Rail();
  } else if (result == 2) {
    OnTournamentEndResult(result);
  } else {
    SendCloseRequest();
  }
}

void CTndPokerTableBase::Rail() {
  if (!m_parameters) return;
  m_parameters->rail = true;
  const TTndString<char> instance = TndMakeRailInstanceId(m_parameters->tableId, m_parameters->mttTournamentId);
  ITndPokerTablesManager* manager = TablesManager();
  if (manager == nullptr || !manager->RenameTable(m_parameters->instance, instance)) {
    SendCloseRequest();
    return;
  }
  m_parameters->instance = instance;
  UpdateTableTitle();
  ConvertHeroSeatToSpectator();
  UpdateChatButton();
  TndSendRail(m_parameters->tableId, instance, m_parameters->tableJid);
}

void CTndPokerTableBase::OnSngLeaveResult(int32_t result) {
  if (result == 0 && m_parameters && m_parameters->extraTournamentId == 0) {
    SendCloseRequest();
    return;
  }
  if (result == 0) ShowTableMessageBox("", "message.CANNOT_MODIFY", 1, nullptr, {}, "", 0);
  m_sngLeaveConfirmationShown = false;
  m_leftQueue = false;
}

void CTndPokerTableBase::OnDepositOfferResult(int32_t result) {
  if (result == 0) TndOpenLink("pokercashierdeposit", false);
  SendCloseRequest();
}

void CTndPokerTableBase::OnCashRejoinResult(int32_t result) {
  SendCloseRequest();
  if (result != 0 || !m_parameters || m_parameters->cashGameId <= 0) return;
  CTndVariant request;
  request.SetKey("cashGameId", CTndVariant(m_parameters->cashGameId));
  if (libvint::CBoss* boss = libvint::CBoss::FindInstance())
    boss->PostMessage(VRM_TNDPOKERLIB_OPEN_CASH_GAME_TABLE, request);
}

void CTndPokerTableBase::OnSngResultDialogResult(int32_t result) {
  if (result == 0) {
    PlayAgain();
  } else if (result == 2) {
    if (m_oneWindowManager != nullptr) SendCloseRequest();
    RequestReplayer("sngTournamentId");
  } else {
    SendCloseRequest();
  }
}

void CTndPokerTableBase::PlayAgain() {
  ITndPokerTablesManager* manager = TablesManager();
  ITndPokerAppDB* store = TndGetPokerDataStore();
  if (manager != nullptr && store != nullptr && m_parameters) {
    const TTndString<char> sngInstance = store->NewLocalInstanceId(true);
    if (manager->RenameTable(m_parameters->instance, sngInstance)) {
      m_parameters->instance = sngInstance;
      UpdateTableTitle();
      UpdateChatButton();
    }
  }
  OnSngGameResolved(1);
}

void CTndPokerTableBase::StoreHandMessage(const CTndObject& message) {
  // Watched and replayed hands are not the player's: only live tables keep theirs.
  if (IsRailOrReplay() || IsReplayer()) return;
  auto* history = FindTable<ITndPokerDBHandHistoryTable>(TndGetPokerDataStore(), kHandHistoryTableGuid);
  if (history != nullptr) history->AddHandMessage(message);
}

}  // namespace tndpokerlib
