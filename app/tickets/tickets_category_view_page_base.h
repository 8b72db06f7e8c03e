#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "app/selectors/lobby_selector_services.h"
#include "app/tickets/iticket_details_view.h"
#include "app/tickets/itickets_category_view.h"
#include "app/tickets/tickets_list_view_data_provider.h"
#include "foundation/string.h"
#include "foundation/variant.h"

namespace libvint {
class CDisplayObject;
class CListView;
class CTextField;
class IStage;
}  // namespace libvint

// The shell of a tickets category page: its display objects per stage (root,
// list, no-tickets text, close button), showing and hiding, the messages, the
// tap on a stack card and the details view. The members (cash games, jackpot
// sit-and-go, sit-and-go, tournaments) build their stacks, act on a tapped
// stack and name their messages. Created and owned by the my-tickets view;
// every operation runs on the lobby window's message thread. Locks: the
// stage lock is always taken before the page's stacks mutex, never after it,
// and the list provider takes the stacks mutex on the render thread inside
// the stage lock.
class CTicketsCategoryViewPageBase : public ITicketsCategoryView {
 public:
  static constexpr int32_t kLandscape = 2;

  // The objects of one stage; the display tree owns them.
  struct SDisplayObjectsSet {
    std::shared_ptr<libvint::CDisplayObject> root;
    libvint::CListView* listView = nullptr;
    libvint::CTextField* noTicketsText = nullptr;
    libvint::CDisplayObject* closeButton = nullptr;
  };

  CTicketsCategoryViewPageBase(const STalmirSelectorServices& services, int32_t categoryType);
  // Detaches the provider from every stage's list under that stage's lock.
  ~CTicketsCategoryViewPageBase() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  libvint::IDisplayObject* GetPageObject() override;
  TTndString<char> GetPageTitle() override { return {}; }
  TTndString<char> GetPageThumbnail() override { return {}; }
  void SetPageData(const CTndVariant& data) override { m_pageData.DeepCopyFrom(data); }
  void SetPageShowData(const CTndVariant& data) override { m_showData.DeepCopyFrom(data); }
  bool HasPromoBannersCarousel() override { return false; }
  void ShowPromoBannersCarousel(bool /*show*/) override {}
  bool SetTournamentTicketsFilter(const TTournamentTicketList& /*tickets*/) override { return false; }
  bool SetCashGamesTicketsFilter(const TCashTicketList& /*tickets*/) override { return false; }
  void SetPagesContainer(libvint::CDisplayObject* container) override { m_pagesContainer = container; }
  bool ShowTicketDetails(uint64_t ticketId) override;
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  // The stacks mutex (recursive).
  virtual void LockStacks() = 0;
  virtual void UnlockStacks() = 0;
  // Builds the stacks from the ticket list and publishes them.
  virtual void RebuildStacks() = 0;

  bool IsExpanded() const { return m_expanded; }
  const std::shared_ptr<CTicketsListViewDataProvider>& GetProvider() const { return m_provider; }
  const SDisplayObjectsSet* GetCurrentSet() const { return m_current; }

 protected:
  // Create's table test: the member's tickets table (none on the tournament page).
  virtual bool HasRequiredTables() const = 0;
  // Whether Create needs a non-empty tag list (the tournament-ticket pages).
  virtual bool NeedsTags() const = 0;
  virtual std::shared_ptr<CTicketsListViewDataProvider> MakeProvider() = 0;
  // Show (true) after the provider's shared steps: cash the orientation, jackpot the game-type texts.
  virtual void OnShowing(int32_t /*orientation*/) {}
  virtual void OnLanguageLoaded();
  virtual uint32_t ShownMessage() const = 0;
  virtual uint32_t HiddenMessage() const = 0;
  virtual uint32_t TicketsChangedMessage() const = 0;
  virtual const char* DetailsViewName() const = 0;
  virtual size_t DisplayedStackCount() const = 0;
  // A tap on a displayed stack, entered with the stage lock and the stacks
  // mutex held; releases the mutex before it posts or opens the details view.
  virtual void TapStack(size_t index) = 0;

  // The publication's display part, under the stage lock: the expanded state
  // left, the close button hidden, the no-tickets text, the provider told.
  void PublishDisplay(bool empty);
  // After an expansion (stacks mutex held): the close button shown, the provider told.
  void MarkExpanded();
  // Now on the server clock.
  int64_t Now() const { return m_services.ServerNow(); }
  void PostToStage(uint32_t id, const CTndVariant& data);
  // A new ticket list closes the details view that showed one of the old.
  void HideShownDetails();
  libvint::IStage* GetStage() const { return m_stage; }

  STalmirSelectorServices m_services;
  int32_t m_categoryType;
  CTndVariant m_pageData;
  CTndVariant m_showData;
  TndVariantVector m_filterItems;
  TndVariantVector m_inclusiveTags;
  TndVariantVector m_exclusiveTags;
  std::recursive_mutex m_stacksMutex;
  std::shared_ptr<CTicketsListViewDataProvider> m_provider;

 private:
  void CreateStageObjects(libvint::IStage* stage, int32_t orientation);
  int32_t OnTap(const CTndVariant& data);
  void OnCloseButton();

  TTndString<char> m_containerName;
  libvint::CDisplayObject* m_pagesContainer = nullptr;
  TTndString<char> m_rootName;
  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  const CTndVariant* m_definitions = nullptr;
  TTndString<char> m_prefix;
  bool m_expanded = false;
  std::unique_ptr<ITicketDetailsView> m_details;
  std::map<libvint::IStage*, SDisplayObjectsSet> m_sets;
  SDisplayObjectsSet* m_current = nullptr;
};
