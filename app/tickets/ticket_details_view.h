#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/selectors/lobby_selector_services.h"
#include "app/tickets/iticket_details_view.h"
#include "app/tickets/ticket_games_list_data_provider.h"
#include "foundation/string.h"

namespace libvint {
class CListView;
class CTextField;
class IStage;
}  // namespace libvint

// The shared part of the ticket details views: a panel over a category page
// with the ticket's header texts, a close button and the list of the games
// the ticket is good for, whose play buttons hand a game to the lobby and
// close the panel. Objects are bound once per stage, by the view's name plus
// a suffix, under the page's root. Owned by its category page, which hands it
// every message first; runs on the lobby window's message thread.
class CTicketDetailsView : public ITicketDetailsView {
 public:
  ~CTicketDetailsView() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void SetParentObject(libvint::CDisplayObject* parent) override { m_parent = parent; }
  void SetTicketId(uint64_t ticketId) override;

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  const STalmirSelectorServices& GetServices() const { return m_services; }
  uint64_t GetTicketId() const { return m_ticketId; }
  const TTndString<char>& GetViewName() const { return m_viewName; }

 protected:
  struct SBoundObjects {
    std::shared_ptr<libvint::CDisplayObject> root;
    libvint::CDisplayObject* closeButton = nullptr;
    libvint::CListView* gamesList = nullptr;
    std::map<std::string, libvint::CTextField*> texts;
    std::map<std::string, libvint::CDisplayObject*> objects;
  };

  explicit CTicketDetailsView(const STalmirSelectorServices& services);

  virtual const char* ProviderPrefix() const = 0;
  virtual std::shared_ptr<CTicketGamesListDataProvider> MakeProvider() = 0;
  // The header children: text fields, then plain objects.
  virtual std::vector<const char*> TextSuffixes() const = 0;
  virtual std::vector<const char*> ObjectSuffixes() const { return {}; }
  // Fills the header and attaches the list; a ticket gone from its table changes nothing.
  virtual void UpdateTicketDetails() = 0;
  // Posts the kind's play message for a game id that is not 0.
  virtual void Play(const CTndVariant& gameId) = 0;
  virtual uint32_t ShownMessage() const = 0;
  virtual uint32_t HiddenMessage() const = 0;
  // Whether SetOrientation also detaches the list.
  virtual bool DetachesListOnOrientation() const { return true; }
  // The kind's further messages; -1 when not handled.
  virtual int32_t OnKindMessage(libvint::IDisplayObject* /*sender*/, uint32_t /*id*/, const CTndVariant& /*data*/) {
    return -1;
  }
  virtual void OnShowing() {}
  virtual void OnHiding() {}
  // After a language change has refilled the header.
  virtual void OnLanguageReloaded() {}

  void SetHeaderText(const char* suffix, const TTndString<char>& text) const;
  libvint::CDisplayObject* HeaderObject(const char* suffix) const;
  // The provider's orientation and ticket, then the list gets it.
  void AttachList();
  void PostToStage(uint32_t id, const CTndVariant& data) const;
  libvint::IStage* GetStage() const { return m_stage; }
  const SBoundObjects* GetBound() const { return m_bound; }
  const std::shared_ptr<CTicketGamesListDataProvider>& GetProvider() const { return m_provider; }

 private:
  void BindStageObjects(libvint::IStage* stage);
  void Refresh();

  const STalmirSelectorServices m_services;
  TTndString<char> m_viewName;
  TTndString<char> m_playButtonName;
  libvint::CDisplayObject* m_parent = nullptr;
  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  uint64_t m_ticketId = 0;
  std::map<libvint::IStage*, std::unique_ptr<SBoundObjects>> m_boundByStage;
  SBoundObjects* m_bound = nullptr;
  std::shared_ptr<CTicketGamesListDataProvider> m_provider;
};
