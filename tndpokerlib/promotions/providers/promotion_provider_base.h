#pragma once

#include <atomic>
#include <cstdint>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/promotions/ipromotion_provider.h"
#include "tndpokerlib/services/client_services_context.h"

namespace tndpokerlib {

class IPromotionsHelperService;
class ITndPokerDBPromotionTable;
class ITndPokerTokenData;

// The configuration, identity and life cycle every single-item provider
// shares: "id", "icon", the title keys, "statusMessages" and
// "customDefData", the active flag and the last announced running state.
// A kind derives from TPromotionSingleItemProvider (which adds the item
// defaults) and implements OnMessage and Start; it calls this Init first and
// reads its own keys after it. Owned by the hub, which calls Init, Start,
// Stop and Shutdown under its provider lock; the item side is read from
// view threads, so the flags are atomic and the texts are written only by
// Init.
class CPromotionProviderBase : public IPromotionProvider {
 public:
  explicit CPromotionProviderBase(const STndClientServicesContext& context);
  ~CPromotionProviderBase() override;

  bool Init(const CTndVariant& entry) override;
  void Shutdown() override;
  // Lowers active and lastReportedActive; always false.
  bool Stop() override;
  bool GetId(TTndString<char>& out) override;
  bool GetIcon(TTndString<char>& out) override;
  bool HasActivatedItems() override { return false; }
  bool GetAllItems(std::vector<IPromotionProviderItem*>&) override { return false; }

 protected:
  bool IsActive() const { return m_active.load(); }
  void SetActive(bool active) { m_active = active; }
  const TTndString<char>& Id() const { return m_id; }
  uint32_t StatusMessageId() const { return m_statusMessageId.load(); }
  const CTndVariant& CustomDefData() const { return m_customDefData; }
  bool LastReportedActive() const { return m_lastReportedActive.load(); }
  void SetLastReportedActive(bool active) { m_lastReportedActive = active; }

  // Announces `running` with 111243 when it differs from the last report.
  bool ReportRunning(bool running);
  // The status check of table-backed kinds: on the status message without
  // a sender, the table's running state is reported when it changed.
  bool CheckStatus(libvint::IDisplayObject* sender, uint32_t id, ITndPokerDBPromotionTable* table);
  void PostStateChanged(bool active);
  // "langIdPromoTitle" through the default localizer, else "promoTitle".
  bool TitleOf(const TTndString<char>& langId, const TTndString<char>& plain, TTndString<char>& out) const;
  bool DefaultTitle(TTndString<char>& out) const { return TitleOf(m_langIdPromoTitle, m_promoTitle, out); }
  const TTndString<char>& PromoTitle() const { return m_promoTitle; }
  const TTndString<char>& LangIdPromoTitle() const { return m_langIdPromoTitle; }
  const TTndString<char>& PromoSubTitle() const { return m_promoSubTitle; }
  const TTndString<char>& LangIdPromoSubTitle() const { return m_langIdPromoSubTitle; }

  ITndPokerAppDB* Store() const;
  ITndPokerTokenData* Session() const;
  IPromotionsHelperService* FindHub() const;
  ITndPokerLibService* FindService(const char* guid) const;
  // Now on the server's clock, in seconds.
  int64_t ServerNow() const;
  const STndClientServicesContext& Context() const { return m_context; }

 private:
  STndClientServicesContext m_context;
  std::atomic<bool> m_active{false};
  std::atomic<bool> m_lastReportedActive{false};
  std::atomic<uint32_t> m_statusMessageId{0};
  TTndString<char> m_id;
  TTndString<char> m_icon;
  TTndString<char> m_promoTitle;
  TTndString<char> m_langIdPromoTitle;
  TTndString<char> m_promoSubTitle;
  TTndString<char> m_langIdPromoSubTitle;
  CTndVariant m_customDefData;
};

}  // namespace tndpokerlib
