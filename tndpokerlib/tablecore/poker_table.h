#pragma once

#include <cstdint>
#include <memory>

#include "foundation/object.h"
#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/point.h"

namespace libvint {
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class CTndOneTouchCloseUILayer;
class CTndPokerDataTableState;
class CTndPokerTableSettingsCache;
class ITndPokerTablePlayerContainer;
struct SMttRebuyAddonOffer;
struct STableMessageBoxRequest;

// The table as the rest of the client holds it: the tables manager, seat
// views, action controls, popups and the tiling code. Every table game module
// offers it (reached through QueryInterface with kInterfaceId); the module
// owns itself through the game-modules manager, so holders keep the module's
// shared pointer, never this interface alone. Called on the table window's
// message thread, except QueueServerMessage (any thread).
//
// The inline functions below are the other names other parts of the client
// know the same operations by; each forwards to its one implementation.
class ITndPokerTable {
 public:
  static constexpr const char* kInterfaceId = "5754fe04-8681-4d4d-80c7-24f90748b60e";

  // What the tables manager opens a table with; the table keeps a shared copy.
  class CPokerTableParameters {
   public:
    virtual ~CPokerTableParameters() = default;

    // Start fails when it is 0.
    uint64_t moduleId = 0;
    // Above 0 only for cash tables.
    int32_t cashGameId = 0;
    int32_t sngId = 0;
    // The sit-and-go of a queue entry resumed without a table.
    int32_t queueSngId = 0;
    uint64_t mttTournamentId = 0;
    // Counts like mttTournamentId (the sit-and-go tournament id, the
    // reference id).
    uint64_t extraTournamentId = 0;
    // The table component's address.
    TTndString<char> tableJid;
    // Where game actions and "status" go.
    TTndString<char> handJid;
    TTndString<char> instance;
    // Non-empty when an existing table instance is resumed.
    TTndString<char> resumeInstance;
    uint64_t tableId = 0;
    // The hand a replayer table replays.
    uint64_t replayHandId = 0;
    // A hand in progress whose state is asked for at load.
    uint64_t resumeHandId = 0;
    // The player only watches.
    bool rail = false;
    TTndString<char> gameType;
    // "PL" is pot limit.
    TTndString<char> bettingLimit;
    CTndVariant specific;
    uint32_t mttBackgroundId = 0;
    bool mysteryProgressive = false;

    // A tournament id or a sit-and-go id above 0.
    bool IsTournament() const { return mttTournamentId != 0 || extraTournamentId != 0 || sngId > 0; }
  };

  // FormatAmount's modes: 0 never shows big blinds; any other value allows
  // them and is handed to the big-blind formatters, which pick the suffix.
  static constexpr int32_t kAmountPlain = 0;
  static constexpr int32_t kAmountInBigBlinds = 1;

  virtual ~ITndPokerTable() = default;

  virtual std::shared_ptr<const CPokerTableParameters> GetTableParameters() const = 0;
  virtual TTndString<char> GetInstanceId() const = 0;
  // Null before the table made its model.
  virtual CTndPokerDataTableState* GetDataTableState() = 0;
  // Opened to watch, or to replay a hand.
  virtual bool IsRailOrReplay() const = 0;
  virtual bool IsReplayer() const = 0;
  virtual bool IsPotLimit() const = 0;
  // True while the current game-state update is applied without animations.
  virtual bool HasStateJump() const = 0;
  // The big blind that big-blind display divides by.
  virtual int64_t GetTableBigBlind() const = 0;
  // `ignoreToggle`: the setting alone, without the table's own toggle.
  virtual bool IsAmountInBigBlinds(bool ignoreToggle) = 0;
  virtual CTndPokerTableSettingsCache& GetSettingsCache() = 0;
  // `record` may hold "default_background_id"; empty otherwise.
  virtual int32_t GetThemedBackground(const CTndVariant& record) = 0;
  // False for an empty alias or none matching byte for byte.
  virtual bool FindPlayerContainerByAlias(const TTndString<char>& alias,
                                          std::shared_ptr<ITndPokerTablePlayerContainer>& out) = 0;
  // False, with `out` untouched, for an index outside the seat views.
  virtual bool GetPlayerContainer(int32_t index, std::shared_ptr<ITndPokerTablePlayerContainer>& out) = 0;
  // The game stage of the current orientation.
  virtual libvint::IStage* GetCurrentGameStage() = 0;
  // In one-window mode shows this table's tab; then raises the window
  // without taking the focus.
  virtual void ActivateTable() = 0;
  virtual bool IsAttentionRequired() const = 0;
  // Any thread: copies the message into the table's queue; it is applied on
  // the table's thread once the table has loaded.
  virtual void QueueServerMessage(const CTndObject& message) = 0;
  // The point cards are dealt from (the dealer's seat view).
  virtual libvint::SPoint GetLastSeatPosition() const = 0;
  // The seat count of the last seat layout; 0 before.
  virtual uint32_t GetSeatViewCount() const = 0;
  // See kAmountPlain and kAmountInBigBlinds for `inBigBlinds`.
  virtual TTndString<char> FormatAmount(int64_t amount, int32_t kind, int32_t inBigBlinds = kAmountPlain) = 0;
  virtual void SetTurnAlertEnabled(bool enabled) = 0;
  // One-shot marks of the last refresh: each returns its flag and clears it.
  virtual bool TakeRefreshMark1() = 0;
  virtual bool TakeRefreshMark2() = 0;
  // Leaves and closes the table (sends "leave"/"unrail", or cancels a queue
  // entry and stays open). `loggedOut`: the session ended, nothing is sent.
  virtual void OnConfirmedGameExitRequest(bool loggedOut) = 0;
  virtual void UpdateTableTitle() = 0;
  virtual CTndOneTouchCloseUILayer& GetOneTouchCloseLayer() = 0;
  // Shows the request, or queues it while another box is open.
  virtual void PresentTableMessageBox(const STableMessageBoxRequest& request) = 0;
  // Closes the open box without its result function.
  virtual void OnTableMessageBoxTimeout() = 0;
  // Tournament tables answer these; the others answer false.
  virtual bool CanRebuy() const = 0;
  virtual bool IsAddOnAvailable() const = 0;
  virtual bool GetRebuyOffer(const SMttRebuyAddonOffer** out) const = 0;
  virtual bool GetAddOnOffer(const SMttRebuyAddonOffer** out) const = 0;
  virtual bool IsMysteryProgressive() const = 0;
  // Cash tables answer these; the others answer false and ignore the setter.
  virtual bool IsBelowMaxBuyIn() = 0;
  virtual bool IsAutoTopUpEnabled() const = 0;
  virtual void SetAutoTopUpEnabled(bool enabled) = 0;
  // -1 or 0 off, 1 every hand, 2 when the first hole card is an ace.
  virtual int32_t GetHeroFaceDownSetting() const = 0;
  // Whether the hero's seat view shows hole cards.
  virtual bool HasHeroHoleCards() = 0;
  virtual bool IsFlopDealt() = 0;
  virtual bool IsTurnDealt() = 0;
  virtual bool IsRiverDealt() = 0;
  virtual bool IsAvatarVisible() = 0;
  // -1 base and replayer, 0 cash, 1 tournament, 2 sit-and-go, 3 jackpot
  // sit-and-go.
  virtual int32_t GetTableKind() const = 0;
  virtual bool IsHudPopupShown() = 0;
  // The HUD popup's note editor holds the keyboard.
  virtual bool IsNoteEditorFocused() { return false; }
  // No table id yet, and a cash game or sit-and-go above 0 (waiting in a queue).
  virtual bool HasGameWithoutTable() const = 0;
  // Whether the tables manager may close the table when the server no
  // longer knows it.
  virtual bool MayDropFromQueue() const = 0;
  // True while the table blocks the client's closing or switching.
  virtual bool IsBusy() const = 0;
  // Hides the leave/sit-out popup and drops a pending leave confirmation.
  virtual void CloseLeavingPopups() = 0;

  std::shared_ptr<const CPokerTableParameters> GetParameters() const { return GetTableParameters(); }
  CTndPokerDataTableState* GetDataState() { return GetDataTableState(); }
  bool IsRailTable() const { return IsRailOrReplay(); }
  bool IsRailOrReplayer() const { return IsRailOrReplay(); }
  bool IsNonPlayingTable() const { return IsRailOrReplay(); }
  // The rail flag alone.
  bool IsObserving() const;
  bool GetSeatView(int32_t index, std::shared_ptr<ITndPokerTablePlayerContainer>& out) {
    return GetPlayerContainer(index, out);
  }
  uint32_t GetSeatCount() const { return GetSeatViewCount(); }
  bool IsAnimationSkipped() const { return HasStateJump(); }
  int64_t GetBigBlindForDisplay() const { return GetTableBigBlind(); }
  bool NeedsPlayer() const { return IsAttentionRequired(); }
  void BringToFront() { ActivateTable(); }
  bool AreAvatarsShown() { return IsAvatarVisible(); }
  int32_t GetHeroFaceDownMode() const { return GetHeroFaceDownSetting(); }
  int32_t GetGameKind() const { return GetTableKind(); }
  bool IsFlopShown() { return IsFlopDealt(); }
  bool IsTurnShown() { return IsTurnDealt(); }
  bool IsRiverShown() { return IsRiverDealt(); }
  bool TakeDealSoundRequest() { return TakeRefreshMark1(); }
  bool TakeChipSoundRequest() { return TakeRefreshMark2(); }
  bool IsWaitingInQueue() const { return HasGameWithoutTable(); }
  bool CanCloseWhenUnknownToServer() const { return MayDropFromQueue(); }
  bool IsRebuyAvailable() const { return CanRebuy(); }
  bool IsAutoTopUpOn() const { return IsAutoTopUpEnabled(); }
  void SetAutoTopUp(bool enabled) { SetAutoTopUpEnabled(enabled); }
  bool CanTopUp() { return IsBelowMaxBuyIn(); }
  void ShowTableDialog(const STableMessageBoxRequest& request) { PresentTableMessageBox(request); }
  void CloseTableDialog() { OnTableMessageBoxTimeout(); }
  libvint::SPoint GetDealFromPoint() const { return GetLastSeatPosition(); }
  libvint::IStage* GetCurrentStage() { return GetCurrentGameStage(); }
  bool IsJpPkoTable() const { return IsMysteryProgressive(); }
};

inline bool ITndPokerTable::IsObserving() const {
  const auto parameters = GetTableParameters();
  return parameters != nullptr && parameters->rail;
}

}  // namespace tndpokerlib
