#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/lobby/generic_slide_menu_data_provider.h"

class CTalmirLobbySlideMenu;

namespace libvint {
class CDisplayObject;
}

// The rows of the lobby's slide menu: the generic entries with jurisdiction
// and mode-flag conditions, an icon hidden without "icon", a caption colour,
// a version or last-login line and an unread-messages highlight. Owned by
// its menu, which outlives it; the lists under the generic provider's mutex.
class CTalmirLobbySlideMenuDataProvider : public tndpokerlib::CTndGenericSlideMenuDataProvider {
 public:
  explicit CTalmirLobbySlideMenuDataProvider(const CTalmirLobbySlideMenu* menu);

  std::shared_ptr<libvint::CDisplayObject> GetView(
      int32_t position, const std::shared_ptr<libvint::CDisplayObject>& convertView) override;
  bool IsItemAvailable(const CTndVariant& item) override;
  // Replaces the extra data (the generic provider merges) and takes its
  // "jurisdiction".
  void SetProperties(const CTndVariant& values, bool refresh) override;
  void SetExtraData(const CTndVariant& values, bool refresh) { SetProperties(values, refresh); }
  const TTndString<char>& GetCurrentJurisdiction() const { return m_jurisdiction; }

  // "%d-%m-%Y", a line feed, "%H:%M", a no-break space and the zone's
  // abbreviation, of the UTC seconds shifted by the offset (not below 0).
  static TTndString<char> FormatLastLogin(int64_t utcSeconds, int32_t offsetMinutes,
                                          const TTndString<char>& abbreviation);

 private:
  void ReadPatterns(libvint::CDisplayObject* view);
  void FillVersionLine(libvint::CDisplayObject* view, const CTndVariant& item);

  const CTalmirLobbySlideMenu* m_menu;
  TTndString<char> m_iconPath;
  TTndString<char> m_textPath;
  TTndString<char> m_versionTextPath;
  TTndString<char> m_highlightPath;
  bool m_patternsRead = false;
  TTndString<char> m_jurisdiction;
};
