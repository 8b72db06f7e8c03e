#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/controls/stage_bindings.h"
#include "tndpokerlib/promotions/promotion_page_base.h"

namespace libvint {
class CDisplayObject;
class CImage;
class CTextField;
}  // namespace libvint

namespace tndpokerlib {

class ITndPokerAppDB;
class ITndPokerPromotionGamesManager;
class ITndTokensTiersPromoGameTable;

// The combined promotions view's page of a token-tier promotion game
// ("pokerflips", "lumoraflips", "penalty", "ragstoriches"): one row per tier
// with its icon, the tokens held, the daily play limit and the progress per
// kind of game that earns tokens, the promotion's end and a play button per
// tier that asks the promotion games manager to start the game at that tier.
// The game's data comes from the promo-games container table. Owned by the
// view's page cache; message thread, display changes under the stage lock.
class CGenericPromoGamesPromoViewPages : public CPromotionPageBase {
 public:
  struct SGameTypeRow {
    int32_t type = 0;
    int32_t variant = 0;
    libvint::CDisplayObject* row = nullptr;
    libvint::CTextField* progress = nullptr;
    libvint::CTextField* info = nullptr;
  };
  struct STierRow {
    libvint::CDisplayObject* root = nullptr;
    libvint::CImage* icon = nullptr;
    libvint::CDisplayObject* tokensBubble = nullptr;
    libvint::CTextField* tokens = nullptr;
    libvint::CDisplayObject* dailyGroup = nullptr;
    libvint::CTextField* dailyProgress = nullptr;
    libvint::CTextField* dailyInfo = nullptr;
    std::vector<SGameTypeRow> gameTypes;
    libvint::CDisplayObject* playButton = nullptr;
  };
  struct SPageRecord {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* readMore = nullptr;
    libvint::CTextField* infoMessage = nullptr;
    libvint::CTextField* expiry = nullptr;
    std::vector<STierRow> rows;
    // The token wheel's daily attempts and its reached-limit text.
    libvint::CTextField* dailyAttempts = nullptr;
    libvint::CTextField* dailyLimit = nullptr;
  };

  // `store` gives the game's table; `games` is null while no promotion games
  // manager runs, which leaves the play buttons hidden.
  CGenericPromoGamesPromoViewPages(ITndPokerAppDB* store, ITndPokerPromotionGamesManager* games);
  ~CGenericPromoGamesPromoViewPages() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Create(IPromotionProviderItem* item, const std::shared_ptr<libvint::IDisplayObject>& parent,
              const CTndVariant* params) override;
  bool Show(bool show) override;
  void SetOrientation(uint32_t orientation) override;
  void Resize(uint32_t orientation, libvint::IStage* stage) override;
  void SelectItem(IPromotionProviderItem* item) override { m_item = item; }
  bool GetBannerTextures(CTndVariant& out) override;

  SPageRecord* GetRecord() const { return m_records.Current(); }
  // The name other parts of the client use; forwards to OnPlayButton.
  void StartPromoGame(int32_t tier) { OnPlayButton(tier); }

 protected:
  virtual void BuildPage(libvint::IStage* stage, uint32_t orientation);
  virtual void BuildPageExtras(libvint::IStage* stage, SPageRecord& record);
  virtual void Refresh();
  virtual void UpdateRows();
  virtual void OnPlayButton(int32_t tier);
  virtual bool CanShow() { return true; }
  virtual void OnHide() {}

  // The end date (the visible end once `ending` has passed, with the
  // inactive message); false when the page hid because the game ended.
  bool ShowEndTime(SPageRecord& record, int64_t ending, int64_t visible, bool active);
  // Not while an opt-in is still open on an item that needs one.
  bool MayPlay();
  // Visibility, tokens and play button of a tier row.
  void ShowRow(STierRow& row, bool visible, int32_t tokens, bool mayPlay);
  bool HasEnded(int64_t ending) const;
  const TTndString<char>& PagePrefix() const { return m_pagePrefix; }

  // The message on which the game's data changed.
  uint32_t m_refreshMessage;

 private:
  void BuildRow(libvint::IStage* stage, SPageRecord& record, int32_t tier, libvint::CDisplayObject* root,
                const CTndVariant& patterns);
  const CTndVariant& PatternsFor(uint32_t orientation) const;
  void ReadViewKeys();

  ITndPokerAppDB* m_store;
  ITndPokerPromotionGamesManager* m_games;
  TTndString<char> m_pagePrefix;
  // Made from the records rather than found in the stage's layout: found by
  // name, another game's page of the same records would answer.
  bool m_rootMade = false;
  TTndString<char> m_gameId;
  CTndVariant m_definitions[2];
  const CTndVariant* m_configuration = nullptr;
  uint32_t m_dailyActive = 0xFFFFFFFF;
  uint32_t m_dailyCompleted = 0xFF999999;
  uint32_t m_progressActive = 0xFFFFFFFF;
  uint32_t m_progressInactive = 0xFF999999;
  std::vector<uint32_t> m_tierColours;
  std::vector<TTndString<char>> m_tierTextures;
  TTndString<char> m_tierIcon;
  TTndString<char> m_langPrefix;
  std::vector<std::pair<int32_t, int32_t>> m_rowOrder;
  TTndString<char> m_dailyLangId;
  bool m_showInactiveMessage = true;
  TTndString<char> m_inactiveLangId;
  TTndStageBindings<SPageRecord> m_records;
  ITndTokensTiersPromoGameTable* m_gameData = nullptr;
};

class IPromotionProviderItemTridora21;

// The page of the token-wheel game "tridora21": the tiers and end times
// come from the item itself, and the daily attempts (or the reached-limit
// text) stand in for the progress per kind of game. Same owner and thread.
class CTridora21PromoViewPage : public CGenericPromoGamesPromoViewPages {
 public:
  CTridora21PromoViewPage(ITndPokerAppDB* store, ITndPokerPromotionGamesManager* games);

  bool Create(IPromotionProviderItem* item, const std::shared_ptr<libvint::IDisplayObject>& parent,
              const CTndVariant* params) override;
  bool GetBannerTextures(CTndVariant& out) override;

 protected:
  void BuildPageExtras(libvint::IStage* stage, SPageRecord& record) override;
  void Refresh() override;
  void UpdateRows() override;
  bool CanShow() override;
  void OnHide() override { m_wheel = nullptr; }

 private:
  IPromotionProviderItemTridora21* m_wheel = nullptr;
};

}  // namespace tndpokerlib
