#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/table/poker_table_base.h"
#include "tndpokerlib/table/core/table_routes.h"

namespace libvint {
class IDisplayObject;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class CTndPokerCashGameBuyInPopup;
class IDailySpecialsPromotionProviderItem;
class IPrizeDropPromotionProviderItem;

// The game module of one cash-game (ring game) table: the table core plus
// the road from the cash game's waiting list to the seat and back (the join
// result and its errors, the queue notice, the one-step buy-in, buy-in
// replies, low-stack requests and the automatic top-up through the cash
// buy-in popup it owns, post early, the daily special, the last played
// games, leaving the waiting list). Made through the application's
// "cashGamesTable" subclass and owned by the game modules manager; the fast
// cash table derives from it. Runs on its window's message thread under the
// module mutex, like the core.
class CCashGameTableLibBase : public CTndPokerTableBase {
 public:
  static constexpr const char* kDesktopDefinitionPath = "app:/assets/table/cashGameTable-Desktop.rdf.bin";
  static constexpr const char* kDefinitionPath = "app:/assets/table/cashGameTable.rdf.bin";
  static constexpr const char* kLastPlayedKey = "lastPlayedCG";
  static constexpr const char* kAutoTopUpExclusionKey = "cashGamesAutoTopUpExcludedJurisdictions";
  static constexpr const char* kBuyInPopupObject = "cashGameBuyInPopup";
  static constexpr uint32_t kMouseWheel = 522;

  // The two counts of a "notify"/"queue" payload: false without a
  // non-empty first entry of "games"; numbers of any kind count.
  static bool ReadQueueCounts(const CTndVariant& payload, int32_t& queued, int32_t& missing);
  // What the box of a join error shows: the language id "message.<code>"
  // when the language has it, else the payload's "errormsg", else the code.
  static TTndString<char> JoinErrorText(const CTndVariant& payload, const TTndString<char>& code);
  // The ticket of an open request's "specific" record: its "ticket" when
  // that is an integer, else 0.
  static uint64_t ReadOpenTicketId(const CTndVariant& specific);

  CCashGameTableLibBase();
  ~CCashGameTableLibBase() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  // ITndPokerTable.
  bool IsBelowMaxBuyIn() override;
  bool IsAutoTopUpEnabled() const override { return m_autoTopUpEnabled; }
  void SetAutoTopUpEnabled(bool enabled) override { m_autoTopUpEnabled = enabled; }
  int32_t GetTableKind() const override { return 0; }
  void OnConfirmedGameExitRequest(bool loggedOut) override;

  // State the tests and the application read.
  std::shared_ptr<CTndPokerCashGameBuyInPopup> GetBuyInPopup() const { return m_buyInPopup; }
  int32_t GetDailySpecialEventId() const { return m_dailySpecialEventId; }
  int64_t GetMaxBuyIn() const { return m_maxBuyIn; }
  bool IsAutoTopUpAllowed() const { return m_autoTopUpAllowed; }
  int64_t GetTopUpTarget() const { return m_topUpTarget; }
  bool WasTopUpSentAtFold() const { return m_topUpSentAtFold; }
  bool IsManualTopUpChosen() const { return m_manualTopUpChosen; }

 protected:
  void LoadTableAssets() override;
  void CreateStages() override;
  void OnTableLoaded() override;
  void BuildModalStage(libvint::IStage* stage) override;
  void ConfigurePlayerContainers(int32_t seatCount) override;
  void RefreshTableView() override;
  int32_t OnServerMessage(const CTndVariant& payload, const TTndString<char>& tag, const TTndString<char>& status,
                          const TTndString<char>& from) override;

  // The cash table's own operations, in this order.
  virtual void UpdateDailySpecialLeader();
  virtual void CreateBuyInPopup();
  // True when a "buyin" top-up was sent.
  virtual bool TryAutoTopUp();
  virtual void OnFirstBuyInAccepted(const CTndVariant& payload);
  virtual void RememberLastPlayed();
  // The information line's stake: the cash game's name, as the waiting screen names it.
  void UpdateStakeLine();

  // Builds the popup on the modal stage's "cashGameBuyInPopup", adds it to
  // the modal stage's controls and the window's callbacks and keeps it;
  // false (and no popup) when it cannot be built. CreateBuyInPopup of the
  // variants passes their own popup class.
  bool InstallBuyInPopup(const std::shared_ptr<CTndPokerCashGameBuyInPopup>& popup, libvint::IStage* stage);
  IDailySpecialsPromotionProviderItem* DailySpecialsItem() const { return m_dailySpecials; }
  IPrizeDropPromotionProviderItem* PrizeDropItem() const { return m_prizeDrop; }

 private:
  void DeclareServerRoutes();
  CTndTableRoutes m_serverRoutes;
  void OnOneStep(const CTndVariant& payload, const TTndString<char>& status);
  void OnBuyInReply(const CTndVariant& payload, const TTndString<char>& status);
  void OnLowStack(const CTndVariant& payload);
  void OnJoinTablesReply(const CTndVariant& payload, const TTndString<char>& status);
  void OnQueueNotice(const CTndVariant& payload);
  void OnPostEarly(const CTndVariant& payload);
  // The rows before the core's handler: 0 consumed, -1 on to the core.
  int32_t BeforeCore(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  int32_t AfterCore(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  uint64_t OpenTicketId() const;
  int64_t HeroStack();

  std::shared_ptr<CTndPokerCashGameBuyInPopup> m_buyInPopup;
  int32_t m_dailySpecialEventId = 0;
  int64_t m_maxBuyIn = 0;
  IPrizeDropPromotionProviderItem* m_prizeDrop = nullptr;
  bool m_autoTopUpAllowed = true;
  int64_t m_topUpTarget = 0;
  bool m_topUpSentAtFold = false;
  bool m_manualTopUpChosen = false;
  bool m_autoTopUpEnabled = false;
  IDailySpecialsPromotionProviderItem* m_dailySpecials = nullptr;
};

}  // namespace tndpokerlib
