#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/controls/stage_bindings.h"
#include "tndpokerlib/promotions/promotion_page_base.h"

namespace libvint {
class CDisplayObject;
class CLangLocalizer;
class CTextField;
}  // namespace libvint

namespace tndpokerlib {

class CCachedAssetsLoadingHelper;
class CFrenchCupPromoFullViewPopup;
class CTndPokerCurrencyFormatter;
class ITndPokerAppDB;

// The combined promotions view's page of the tournament cup ("frenchcup"):
// two buttons that open the tournament schedule filtered by the cup's tags,
// items that open onto their content one at a time, one detail box per cup
// stage with the date, buy-in, seats and bounty of that stage's first
// tournament, and the header button that opens the cup's full view. Owned
// by the view's page cache, which also owns the full view through the page;
// message thread, display changes under the stage lock.
class CFrenchCupPromoViewPage : public CPromotionPageBase {
 public:
  // A stage's first tournament; 0 for what it lacks.
  struct STournamentCupDetails {
    int64_t buyIn = 0;
    int64_t startTime = 0;
    int32_t maximumPlayers = 0;
    int64_t bounty = 0;
  };
  struct SExpandableItem {
    libvint::CDisplayObject* container = nullptr;
    libvint::CDisplayObject* content = nullptr;
    libvint::CDisplayObject* indicator = nullptr;
  };
  struct SDetailTexts {
    libvint::CDisplayObject* container = nullptr;
    libvint::CTextField* date = nullptr;
    libvint::CTextField* buyIn = nullptr;
    libvint::CTextField* players = nullptr;
    libvint::CTextField* bounty = nullptr;
  };
  struct SParts {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* seeTournaments = nullptr;
    libvint::CDisplayObject* seeQualifiers = nullptr;
    std::vector<SExpandableItem> items;
    std::vector<SDetailTexts> details;
  };

  // `store` answers the tournaments and configuration tables; null leaves
  // every stage without a tournament.
  explicit CFrenchCupPromoViewPage(ITndPokerAppDB* store);
  ~CFrenchCupPromoViewPage() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Create(IPromotionProviderItem* item, const std::shared_ptr<libvint::IDisplayObject>& parent,
              const CTndVariant* params) override;
  bool Show(bool show) override;
  void SetOrientation(uint32_t orientation) override;
  void Resize(uint32_t orientation, libvint::IStage* stage) override;
  void SelectItem(IPromotionProviderItem* item) override { m_item = item; }
  int32_t GetCustomButtonMessage() override { return m_headerMessageId; }
  const TTndString<char>& GetCustomButtonText() override;
  bool GetBannerTextures(CTndVariant& out) override;

  virtual void BuildLayout(libvint::IStage* stage, uint32_t orientation);
  void Refresh() override;

  SParts* GetParts() const { return m_parts.Current(); }
  int32_t GetExpandedItem() const { return m_expanded; }
  const CTndVariant& GetQuarterFinalTags() const { return m_quarterFinalTags; }
  const CTndVariant& GetFinalTags() const { return m_finalTags; }
  const std::map<TTndString<char>, STournamentCupDetails>& GetTournamentCache() const { return m_cache; }
  CFrenchCupPromoFullViewPopup* GetFullView() const { return m_fullView.get(); }
  bool IsLoadingTextures() const { return m_loader != nullptr; }

 private:
  void FindParts(SParts& parts, libvint::IStage* stage, uint32_t orientation);
  // The cached details of a stage, asked of the tournaments table while
  // none is cached; null while no tournament matches.
  const STournamentCupDetails* DetailsOf(const TTndString<char>& stageName);
  void FillDetails(const SDetailTexts& texts, const STournamentCupDetails& details);
  // Item `index` opened or closed; nothing for an index outside the items.
  void SetItemOpen(int32_t index, bool open);
  void OpenFullView();
  bool IsLoaderMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) const;

  ITndPokerAppDB* m_store;
  TTndString<char> m_layoutName;
  const CTndVariant* m_configuration = nullptr;
  int32_t m_expanded = -1;
  float m_rotationClosed = 0.0f;
  float m_rotationOpen = 180.0f;
  CTndVariant m_quarterFinalTags;
  CTndVariant m_finalTags;
  CTndVariant m_headerLabelId;
  TTndString<char> m_headerLabel;
  CTndVariant m_scheduleTags;
  // The full view's opening message, unless configured otherwise.
  int32_t m_headerMessageId = 110299;
  TTndString<char> m_prefix;
  std::map<TTndString<char>, STournamentCupDetails> m_cache;
  TTndStageBindings<SParts> m_parts;
  std::unique_ptr<CCachedAssetsLoadingHelper> m_loader;
  libvint::CLangLocalizer* m_localizer;
  std::shared_ptr<CTndPokerCurrencyFormatter> m_currency;
  std::shared_ptr<CFrenchCupPromoFullViewPopup> m_fullView;
};

}  // namespace tndpokerlib
