#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/promotions/ipromotion_provider.h"
#include "tndpokerlib/services/client_services_context.h"

namespace tndpokerlib {

class CTokensTiersPromoGameProviderItem;
class ITndPokerDBPromoGamesContainerTable;

// The list provider of kind "promogames": one item per promo game of the
// container that has an "items" entry ("tridora21" gets the token-wheel
// item). Made and owned by the hub, which calls it under its provider lock;
// views list and find items from their threads under m_mutex. Items whose
// game left the container are retired, not destroyed, until the next Stop:
// views may still hold the pointers GetItems handed out.
class CPromotionProviderTokensTiersPromoGames : public IPromotionListProvider {
 public:
  explicit CPromotionProviderTokensTiersPromoGames(const STndClientServicesContext& context);
  ~CPromotionProviderTokensTiersPromoGames() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Init(const CTndVariant& entry) override;
  void Shutdown() override;
  bool Start() override;
  bool Stop() override;
  bool GetId(TTndString<char>& out) override;
  bool GetIcon(TTndString<char>& out) override;
  bool HasItems(const SPromotionTableFilter* filter) override;
  bool GetItems(const SPromotionTableFilter* filter, bool optInAllowedOnly,
                std::vector<IPromotionProviderItem*>& out) override;
  IPromotionProviderItem* FindItem(const TTndString<char>& itemId) override;
  bool HasActivatedItems() override;
  bool GetAllItems(std::vector<IPromotionProviderItem*>& out) override;
  bool GetTitleLangIdPrefix(TTndString<char>& out) override;
  const CTndVariant& GetCustomDefData() override { return m_customDefData; }
  bool GetDefaultReadMoreLinkId(TTndString<char>& out) override;
  void RefreshItems() override { RefreshItems(CTndVariant()); }
  virtual void RefreshItems(const CTndVariant& changedIds);

  const STndClientServicesContext& Context() const { return m_context; }
  ITndPokerDBPromoGamesContainerTable* Container() const { return m_container; }

 protected:
  // The item of a promo game id, not yet initialised.
  virtual std::unique_ptr<CTokensTiersPromoGameProviderItem> MakeItem(const TTndString<char>& promoGameId);

 private:
  void PostState(bool active);

  STndClientServicesContext m_context;
  bool m_started = false;
  TTndString<char> m_id;
  TTndString<char> m_icon;
  TTndString<char> m_langIdTitlePrefix;
  TTndString<char> m_defaultReadMoreLinkId;
  CTndVariant m_customDefData;
  std::vector<TndVariantPtr> m_itemsConfig;
  ITndPokerDBPromoGamesContainerTable* m_container = nullptr;
  std::recursive_mutex m_mutex;
  std::map<TTndString<char>, std::unique_ptr<CTokensTiersPromoGameProviderItem>> m_items;
  std::vector<std::unique_ptr<CTokensTiersPromoGameProviderItem>> m_retired;
};

}  // namespace tndpokerlib
