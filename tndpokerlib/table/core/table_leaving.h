#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/object.h"
#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/table/table_message_box_request.h"

namespace tndpokerlib {

class CTndPokerTableBase;

// How the table asks and leaves: the exit question and the close request, the
// queue of table message boxes shown one at a time, the play-again, rail and
// replay offers and their answers. Owned by its table; runs on the table's
// window message thread under the module mutex; the message-box queue is
// guarded by a lock of its own.
class CTndTableLeaving {
 public:
  explicit CTndTableLeaving(CTndPokerTableBase& table);
  CTndTableLeaving(const CTndTableLeaving&) = delete;
  CTndTableLeaving& operator=(const CTndTableLeaving&) = delete;

  bool RequestExit(bool byWindow);
  void OnConfirmedGameExitRequest(bool loggedOut);
  void ShowTableMessageBox(const TTndString<char>& title, const TTndString<char>& text, int32_t buttons,
                           STableMessageBoxRequest::TResultFunction result,
                           const std::vector<TTndString<char>>& textArguments, const TTndString<char>& footer,
                           int32_t timeout);
  void PresentTableMessageBox(const STableMessageBoxRequest& request);
  void OnTableMessageBoxTimeout();
  void ShowNextTableMessageBox(const CTndVariant& message);
  size_t GetQueuedTableMessageBoxCount();
  void ShowPlayAnotherDialog(const TTndString<char>& textId, const std::vector<TTndString<char>>& arguments,
                             STableMessageBoxRequest::TResultFunction result, const TTndString<char>& footer);
  void HidePromotionOverlays();
  void OnExitAppResult(int32_t result);
  void OnTournamentEndResult(int32_t result);
  void OnRailOfferResult(int32_t result);
  void OnSngLeaveResult(int32_t result);
  void OnDepositOfferResult(int32_t result);
  void OnCashRejoinResult(int32_t result);
  void OnSngResultDialogResult(int32_t result);
  void StoreHandMessage(const CTndObject& message);
  void SendCloseRequest();

 private:
  void RequestReplayer(const char* key);
  void Rail();
  void PlayAgain();

  CTndPokerTableBase& m_table;
  std::recursive_mutex m_messageBoxMutex;
  std::deque<STableMessageBoxRequest> m_messageBoxQueue;
};

}  // namespace tndpokerlib
