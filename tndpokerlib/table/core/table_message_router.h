#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

#include "foundation/variant.h"
#include "tndpokerlib/services/callback_gate.h"

namespace libvint {
class CEventListener;
class IDisplayObject;
}  // namespace libvint

namespace tndpokerlib {

class CTndPokerTableBase;

// The table's window messages by id: one row per id names the handler, so
// a message is looked up once instead of running down a chain of tests.
// Broadcasts (no sender) and messages of the table's own objects have their
// own rows; the actions take either. Owned by its table, it runs on the
// table's window message thread under the module mutex, which Route may
// release for its last step.
class CTndTableMessageRouter {
 public:
  explicit CTndTableMessageRouter(CTndPokerTableBase& table);
  CTndTableMessageRouter(const CTndTableMessageRouter&) = delete;
  CTndTableMessageRouter& operator=(const CTndTableMessageRouter&) = delete;

  // What the table's OnMessage answers: 0 taken, -1 not the table's. `lock`
  // holds the module mutex; the close and log-out steps run without it.
  int32_t Route(std::unique_lock<std::recursive_mutex>& lock, libvint::IDisplayObject* sender, uint32_t id,
                const CTndVariant& data);
  // Ends the resize callbacks of the render thread, waiting for one under
  // way; the table's destructor calls it first.
  void CloseResizeGate() { m_resizeGate.Close(); }
  // Shows or hides a button of the UI-layout stage under its lock.
  void SetUIButtonVisible(const char* name, bool visible);
  void SetExitButtonVisible(bool visible);

 private:
  using TRowHandler = int32_t (CTndTableMessageRouter::*)(libvint::IDisplayObject* sender, uint32_t id,
                                                          const CTndVariant& data);
  struct SDispatchRow {
    uint32_t id;
    TRowHandler handler;
  };
  // A row's answer that sends the message on to the next rows.
  static constexpr int32_t kFinalStep = -2;

  int32_t DispatchRows(const SDispatchRow* rows, size_t count, libvint::IDisplayObject* sender, uint32_t id,
                       const CTndVariant& data);
  int32_t FinalStep(std::unique_lock<std::recursive_mutex>& moduleLock, libvint::IDisplayObject* sender, uint32_t id,
                    const CTndVariant& data);
  int32_t OnAssetsBroadcast(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  int32_t OnSettingsChanged(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  int32_t OnBonusTimeVerified(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  int32_t OnConnectionState(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  int32_t OnTilingStateChanged(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  int32_t OnRealityCheckQuit(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  int32_t OnCloseBroadcast(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  int32_t OnShowNotification(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  int32_t OnPromotionBroadcast(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  int32_t OnProcessQueued(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  int32_t OnRefreshRequestRow(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  int32_t OnAttention(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  int32_t OnExitRequestRow(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  int32_t OnLoadingStep(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  int32_t OnCachedAssetsReady(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  int32_t OnTimer(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  int32_t OnPopupRow(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  int32_t OnTilingRow(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  int32_t OnAmountToggle(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  int32_t OnMessageBoxTimeoutRow(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  int32_t OnBonusTimeRow(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  int32_t OnStageResizeRow(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  int32_t OnHookBroadcast(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  int32_t OnClick(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  int32_t OnAction(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  int32_t OnHandRow(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  int32_t OnControlRow(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  int32_t OnAnySenderRow(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  // The variants' promotion rows and the prize-drop hide, on the table.
  int32_t OnPromotionsRow(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  int32_t OnPrizeDropHideRow(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  // The loading steps: the first layout once the stages exist, then the
  // window shown and the module reported ready.
  void OnResized();
  void OnReadyToLoad();

  CTndPokerTableBase& m_table;
  CTndCallbackGate m_resizeGate;
  std::shared_ptr<libvint::CEventListener> m_resizeListener;
};

}  // namespace tndpokerlib
