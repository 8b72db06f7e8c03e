#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/popups/buyin/poker_sng_buy_in_popup.h"

namespace tndpokerlib {

class CTridoraBuyInPopupGameTypeSelectorDataProvider;

// The dialog of a jackpot sit-and-go registration: the sit-and-go buy-in
// popup's buy-in, payment, tables, limits and reality check, with a pager of
// the configured jackpot game types (choosing one moves to the queue of that
// type whose buy-in is closest below the previous one), sub-variant layouts
// from the configuration's game filters, the top prize and starting stack,
// the boost markers and, on daily-special days, only the special's queues.
// It sends nothing: per table it posts 111268. Made once by the lobby (on
// 111266, lobby mode 1) or a jackpot table (table mode 0) on the stage object
// "tridoraBuyInPopup", held shared; runs on the owner's window message thread.
class CTridoraBuyInPopup : public CTndPokerSngBuyInPopup {
 public:
  CTridoraBuyInPopup();
  ~CTridoraBuyInPopup() override;

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool Show(bool show) override;
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void Open(uint32_t sngId, int32_t mode) override;
  void Refresh() override;

  virtual void SelectSubVariant();
  virtual void ApplySubVariantLayout();
  virtual void ApplyVariantObjectsLayout(CTndPokerSNGQueueRecord& queue);
  virtual void FilterDailySpecialQueues(const std::vector<TTndString<char>>& tags, std::vector<uint32_t>& ids);

  // The queue a game-type choice moves to: among (id, buy-in) sorted by
  // buy-in, the dearest not dearer than `previousBuyIn`, else the cheapest;
  // 0 for none.
  static uint32_t PickQueueForGameType(const std::vector<std::pair<uint32_t, int64_t>>& queues, int64_t previousBuyIn);

  bool IsBoostActive() const { return m_boostActive; }
  bool IsPagerOffered() const { return m_pagerOffered; }
  const std::shared_ptr<CTridoraBuyInPopupGameTypeSelectorDataProvider>& GetGameTypeProvider() const {
    return m_provider;
  }

 protected:
  const char* NumberOfTablesSettingKey() const override { return "jpSNGBuyInPopupNumberOfTables"; }
  uint32_t JoinMessageId() const override { return VRM_TNDPOKERLIB_JOIN_TRIDORA_SNG; }
  uint32_t CanceledMessageId() const override { return VRM_TNDPOKERLIB_TRIDORA_BUYIN_CANCELED; }
  std::vector<uint32_t> SameKindQueueIds() override;
  bool StepsInLobby() const override { return m_allowBuyInChangeInLobby; }

 private:
  void ApplyRecords(const CTndVariant& records);
  void OfferPager(int32_t orientation, bool rebuild);
  void SelectGameType(const CTndVariant& data);
  std::vector<TTndString<char>> OtherTags() const;
  bool ReadBoost();

  CTndVariant m_configuration;
  int32_t m_minGameTypesForPager = 2;
  bool m_allowGameTypeChangeInLobby = false;
  bool m_allowBuyInChangeInLobby = false;
  bool m_excludeNonSpecials = false;
  std::shared_ptr<CTridoraBuyInPopupGameTypeSelectorDataProvider> m_provider;
  bool m_boostActive = false;
  bool m_pagerOffered = false;
  // Where the popup itself last put the pager (or the player's last choice),
  // -1 without a provider attached.
  int32_t m_pagerPosition = -1;
  CTndVariant m_defaultVariantLayout;
  CTndVariant m_gameFilter;
  std::vector<TTndString<char>> m_filterTags;
};

}  // namespace tndpokerlib
