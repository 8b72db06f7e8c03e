#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/controls/stage_bindings.h"
#include "tndpokerlib/promotions/promotion_page_base.h"

namespace libvint {
class CDisplayObject;
class CEventListener;
class CImage;
class CListView;
class CScrollLayout;
class CTextField;
}  // namespace libvint

namespace tndpokerlib {

class CTndPokerCurrencyFormatter;
class IBingoPromotionProviderItem;
class IBingoPromoViewHistoryListDataProvider;
class ITndPokerAppDB;
class ITndPokerTextureServices;

// The combined promotions view's page of "bingopromo": per tier (the
// server's last tier on top) its board of cards with the collected ones
// marked, the prize patterns (hovering one shows only its cards), the hands
// left, the daily board counter, the eligible games with a button that opens
// them, and below the tiers the history of past boards. Owned by the view's
// page cache; message thread, display changes under the stage lock.
class CBingoPromoViewPage : public CPromotionPageBase {
 public:
  struct SPattern {
    libvint::CDisplayObject* object = nullptr;
    std::vector<libvint::CDisplayObject*> cells;
    libvint::CImage* prizeImage = nullptr;
    libvint::CTextField* prizeValue = nullptr;
  };
  struct STier {
    libvint::CDisplayObject* object = nullptr;
    libvint::CTextField* name = nullptr;
    libvint::CTextField* dailyCap = nullptr;
    libvint::CTextField* handsLeft = nullptr;
    std::vector<libvint::CImage*> cards;
    std::vector<libvint::CDisplayObject*> backgrounds;
    std::vector<SPattern> patterns;
    libvint::CDisplayObject* exhausted = nullptr;
    libvint::CTextField* games[3] = {};
    libvint::CDisplayObject* showGames = nullptr;
  };
  struct SParts {
    libvint::CDisplayObject* root = nullptr;
    libvint::CScrollLayout* scroll = nullptr;
    libvint::CDisplayObject* tiersContainer = nullptr;
    std::vector<STier> tiers;
    libvint::CDisplayObject* history = nullptr;
    libvint::CListView* historyList = nullptr;
    libvint::CDisplayObject* historyButton = nullptr;
    libvint::CImage* historyIndicator = nullptr;
    libvint::CTextField* endTime = nullptr;
    libvint::CDisplayObject* readMore = nullptr;
  };
  struct SLook {
    uint32_t cellNormal = 0xFF999999;
    uint32_t cellSelected = 0xFFF8B91F;
    uint32_t cardNormal = 0xFF444444;
    uint32_t cardSelected = 0xFFF8B91F;
    float alphaNormal = 1.0f;
    float alphaSelected = 0.6f;
  };

  // Null store, textures and formatter: the poker container's.
  explicit CBingoPromoViewPage(ITndPokerAppDB* store = nullptr, ITndPokerTextureServices* textures = nullptr,
                               CTndPokerCurrencyFormatter* formatter = nullptr);
  ~CBingoPromoViewPage() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Create(IPromotionProviderItem* item, const std::shared_ptr<libvint::IDisplayObject>& parent,
              const CTndVariant* params) override;
  bool Show(bool show) override;
  void SetOrientation(uint32_t orientation) override;
  void Resize(uint32_t orientation, libvint::IStage* stage) override;
  void SelectItem(IPromotionProviderItem* item) override;
  bool GetBannerTextures(CTndVariant& out) override;

  virtual void BindStage(libvint::IStage* stage, uint32_t orientation);
  virtual void Refresh();
  // Tier view `view`'s board; with a pattern (>= 0) only that pattern's cards.
  virtual void UpdateTierCards(int32_t view, int32_t pattern);
  virtual void UpdateHistory();

  // What the history provider reads.
  IBingoPromotionProviderItem* GetBingoItem() const { return m_bingo; }
  const TTndString<char>& GetLanguagePrefix() const { return m_prefix; }
  const CTndVariant& GetPrizesMapping() const { return m_prizesMapping; }
  const SLook& GetLook() const { return m_look; }
  ITndPokerTextureServices* GetTextureServices() const { return m_textures; }
  CTndPokerCurrencyFormatter* GetCurrencyFormatter() const { return m_formatter; }

  SParts* GetParts() const { return m_parts.Current(); }
  IBingoPromoViewHistoryListDataProvider* GetHistoryProvider() const { return m_history.get(); }

  // "%s/card-%s" of a board's card code in lower case; empty for a code that
  // is not a rank [2-9TJQKA] and a suit [cdhs].
  static TTndString<char> CardTextureName(const TTndString<char>& deck, const TTndString<char>& code);

 private:
  bool BindParts(libvint::IStage* stage, SParts& parts, uint32_t orientation);
  void BindTier(STier& tier, const CTndVariant& patterns);
  void RefreshTier(STier& view, int32_t index, int32_t tier);
  void RefreshPattern(SPattern& view, int32_t tier, int32_t pattern);
  void ToggleHistory();
  void ScrollToHistory();
  void ShowGames(int32_t view);
  void AttachHistory(uint32_t orientation);

  TTndString<char> m_rootName;
  TTndString<char> m_prefix = "promo.bingo";
  TTndString<char> m_pagePrefix = "defBingoPromoView";
  TTndString<char> m_tierPrefix;
  CTndVariant m_prizesMapping;
  CTndVariant m_childrenPatterns;
  SLook m_look;
  TTndStageBindings<SParts> m_parts;
  IBingoPromotionProviderItem* m_bingo = nullptr;
  ITndPokerAppDB* m_store = nullptr;
  ITndPokerTextureServices* m_textures = nullptr;
  CTndPokerCurrencyFormatter* m_formatter = nullptr;
  std::shared_ptr<IBingoPromoViewHistoryListDataProvider> m_history;
  std::shared_ptr<libvint::CEventListener> m_layoutListener;
  std::shared_ptr<int> m_alive = std::make_shared<int>(0);
  int32_t m_selectedView = -1;
  int32_t m_selectedPattern = -1;
  bool m_historyOpen = false;
};

}  // namespace tndpokerlib
