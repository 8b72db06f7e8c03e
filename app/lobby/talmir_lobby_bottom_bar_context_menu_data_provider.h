#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/lobby/generic_slide_menu_data_provider.h"

class CTalmirLobbyBottomBarContextMenu;

namespace libvint {
class CDisplayObject;
}

// The entries of the bottom bar's context menu: the generic entries, with
// their icon hidden without "icon", the text's colour, an attention
// indicator per entry of the definition (off, raised, seen; kept through
// refiltering) and the "showFilterConditionType" 0 filter on running
// promotions. Owned by its menu, which outlives it; the entries under the
// generic provider's mutex, the attention states changed under the stage's
// lock by the menu.
class CTalmirLobbyBottomBarContextMenuDataProvider : public tndpokerlib::CTndGenericSlideMenuDataProvider {
 public:
  enum EAttentionAction { kRaise = 0, kMarkSeen = 1, kClear = 2 };

  explicit CTalmirLobbyBottomBarContextMenuDataProvider(const CTalmirLobbyBottomBarContextMenu* menu);
  ~CTalmirLobbyBottomBarContextMenuDataProvider() override;

  std::shared_ptr<libvint::CDisplayObject> GetView(
      int32_t position, const std::shared_ptr<libvint::CDisplayObject>& convertView) override;
  bool LoadItems(const CTndVariant& definitions, const TTndString<char>& prefix) override;
  void Refresh() override;
  bool IsItemAvailable(const CTndVariant& item) override;

  // The reset id clears every indicator (without telling the list); a
  // configured id raises, marks as seen or clears its entry's and tells the
  // list. Always -1.
  int32_t HandleAttentionMessage(uint32_t id, const CTndVariant& payload);
  // 0 or below: none.
  void SetAttentionResetMessage(int32_t id) { m_resetMessage = id; }
  // The raised mark of the entry shown at the position.
  bool HasAttention(int32_t position);

 private:
  struct SAttentionTarget {
    int64_t entry = 0;
    int32_t action = 0;
  };
  struct SAttentionState {
    uint8_t raised = 0;
    uint8_t seen = 0;
  };

  const CTalmirLobbyBottomBarContextMenu* m_menu;
  TTndString<char> m_iconPath;
  TTndString<char> m_textPath;
  TTndString<char> m_attentionPath;
  std::map<int32_t, SAttentionTarget> m_attentionMessages;
  int32_t m_resetMessage = 0;
  std::vector<SAttentionState> m_attention;
  // The definition index of each visible position, kept beside the generic
  // provider's list so that the states follow their entries.
  std::vector<size_t> m_visibleEntries;
  size_t m_evaluated = 0;
  bool m_patternsRead = false;
};
