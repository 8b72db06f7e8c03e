#pragma once

#include <cstdint>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/lobby/generic_slide_menu_data_provider.h"

namespace tndpokerlib {

// What a table menu entry does when chosen.
struct STndTableMenuAction {
  int32_t actionId = 0;
  bool broadcast = false;
  CTndVariant params;
  CTndVariant dynamicParams;
  TTndString<char> linkId;
  TTndString<char> clickAction;
  CTndVariant param;
};

// The entries of a table's main menu: the generic entries, narrowed by each
// entry's "filter" record against the table's context (table type,
// leaderboard, buy-in, full screen, jurisdiction) and the client's state
// (desktop, one-window mode, tiling). The context and the lists are guarded
// by the provider's recursive mutex. Any thread.
class CTndPokerPlayTableSlideMenuDataProvider : public CTndGenericSlideMenuDataProvider {
 public:
  CTndPokerPlayTableSlideMenuDataProvider() = default;
  ~CTndPokerPlayTableSlideMenuDataProvider() override = default;

  bool IsItemAvailable(const CTndVariant& item) override;
  // Replaces the context ("fullscreenOn", "buyIn", "leaderboard",
  // "tableType", "jurisdiction") as a whole, then lists the entries again.
  virtual void SetFilterContext(const CTndVariant& context);
  // The visible entry's action, copied under the mutex; false for an index
  // outside the list.
  virtual bool GetItemAction(int32_t index, STndTableMenuAction& action);
  using CTndGenericSlideMenuDataProvider::GetItemAction;

 private:
  bool PassesTableFilter(const CTndVariant& filter);

  CTndVariant m_context;
  bool m_fullScreen = false;
  bool m_buyIn = false;
  bool m_leaderboard = false;
  TTndString<char> m_tableType;
  TTndString<char> m_jurisdiction;
};

}  // namespace tndpokerlib
