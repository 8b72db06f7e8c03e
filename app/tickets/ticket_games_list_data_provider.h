#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "app/selectors/lobby_selector_services.h"
#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/widgets/tnd_list_data_provider_base.h"

namespace libvint {
class CDisplayObject;
}

// The games list of a ticket details view: the rows of the games the shown
// ticket is good for, each with a play button whose tag carries the game's
// "gameId". The shared part of the details views' providers; each kind reads
// its own tables and fills its own row children. Made shared by its view;
// the list view reads it on the render thread, the view changes it on the
// window's message thread; the rows are guarded by the provider's own mutex.
class CTicketGamesListDataProvider : public libvint::CTndListDataProviderBase {
 public:
  static constexpr int32_t kPortrait = 1;
  static constexpr int32_t kLandscape = 2;

  explicit CTicketGamesListDataProvider(const STalmirSelectorServices& services);

  int32_t GetCount() override;
  std::shared_ptr<libvint::CDisplayObject> GetView(int32_t position,
                                                   const std::shared_ptr<libvint::CDisplayObject>& reuse) override;

  // False without definitions, without a prefix or without a non-empty
  // prefix + "Landscape"; the portrait row is optional on the desktop.
  virtual bool LoadDefinition(const CTndVariant& definitions, const TTndString<char>& prefix);
  // True, with the rows told, when the orientation changed.
  virtual bool SetOrientation(int32_t orientation);
  // A new non-zero id rebuilds the list, 0 empties it; always false.
  virtual bool SetTicketId(uint64_t ticketId);
  // Refills the list from the tables; a ticket gone from its table leaves it as it was.
  virtual void RebuildList() = 0;

  uint64_t GetTicketId() const { return m_ticketId; }
  int32_t GetOrientation() const { return m_orientation; }

 protected:
  // Both run under the list mutex.
  virtual int32_t CountGames() const = 0;
  virtual void ClearGames() = 0;
  // Fills a row from game `position`, under the list mutex.
  virtual void FillRow(libvint::CDisplayObject& row, int32_t position) = 0;

  // Enabled unless buy-ins are blocked; a disabled button keeps no "gameId"
  // of the row it was recycled from.
  void BindPlayButton(libvint::CDisplayObject* button, uint32_t gameId) const;
  TTndString<char> Localized(const char* id) const;
  static libvint::CDisplayObject* ChildAt(libvint::CDisplayObject& row, const char* path);

  const STalmirSelectorServices m_services;
  mutable std::recursive_mutex m_mutex;

 private:
  uint64_t m_ticketId = 0;
  int32_t m_orientation = kLandscape;
  CTndVariant m_itemLandscape;
  CTndVariant m_itemPortrait;
};
