#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/promotions/ipromotion_provider.h"
#include "tndpokerlib/services/client_services_context.h"

namespace tndpokerlib {

class CMissionsProviderItem;
class ITndPokerDBMissionsTable;

// The player's missions ("missions"): one item per mission the last
// "getmissions" reply lists as not completed, rebuilt whenever the missions
// table announces a new reply. Items of missions that left the list are
// retired, not destroyed, until the next Stop: views may still hold the
// pointers GetItems handed out. Owned by the hub (Init, Start, Stop,
// OnMessage on the window message thread); views call from their threads.
// m_mutex guards the items and the items' own fields.
class CPromotionProviderMissions : public IPromotionListProvider {
 public:
  explicit CPromotionProviderMissions(const STndClientServicesContext& context);
  ~CPromotionProviderMissions() override;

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
  void RefreshItems() override;

  const STndClientServicesContext& Context() const { return m_context; }
  ITndPokerDBMissionsTable* MissionsTable() const { return m_missionsTable; }
  const TTndString<char>& Id() const { return m_id; }
  const TTndString<char>& LangIdTitlePrefix() const { return m_langIdTitlePrefix; }
  const TTndString<char>& DefaultReadMoreLinkId() const { return m_defaultReadMoreLinkId; }
  std::recursive_mutex& ItemsMutex() { return m_mutex; }

 private:
  void PostState(bool active);

  STndClientServicesContext m_context;
  std::atomic<bool> m_active{false};
  TTndString<char> m_id;
  TTndString<char> m_icon;
  TTndString<char> m_langIdTitlePrefix;
  std::vector<TndVariantPtr> m_itemsConfig;
  bool m_showUndefined = false;
  TTndString<char> m_defaultReadMoreLinkId;
  CTndVariant m_customDefData;
  ITndPokerDBMissionsTable* m_missionsTable = nullptr;
  std::recursive_mutex m_mutex;
  std::map<uint32_t, std::unique_ptr<CMissionsProviderItem>> m_items;
  std::vector<std::unique_ptr<CMissionsProviderItem>> m_retired;
};

}  // namespace tndpokerlib
