#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/widgets/tnd_list_data_provider_base.h"

namespace libvint {
class CDisplayObject;
class CDisplayObjectsCreator;
}  // namespace libvint

namespace tndpokerlib {

class CTndPokerNotificationsListPopup;
class ITndPokerDBNotificationsListTable;
class ITndPokerDBServerNotificationHelperTable;

// The rows of the notifications list: one per record of the data store's
// notifications list, with its icon, subject, body, date and the open
// indicator of a row that has a click action (kept in the row's tag as
// "notisAction"). Owned by its popup; read by the list view with the popup's
// stage locked.
class CTndPokerNotificationsListPopupListDataProvider : public libvint::CTndListDataProviderBase {
 public:
  explicit CTndPokerNotificationsListPopupListDataProvider(CTndPokerNotificationsListPopup* owner);
  ~CTndPokerNotificationsListPopupListDataProvider() override;

  int32_t GetCount() override;
  int32_t GetItemId(int32_t position) override;
  int32_t FindItemIdPosition(int32_t itemId) override;
  bool HasStableIds() override { return false; }
  std::shared_ptr<libvint::CDisplayObject> GetView(
      int32_t position, const std::shared_ptr<libvint::CDisplayObject>& convertView) override;

  // Copies the row definitions "<prefix>ItemObjectLandscape" (required) and
  // "<prefix>ItemObjectPortrait" (optional; both maps).
  virtual bool Init(const CTndVariant& definitions, const TTndString<char>& prefix);
  virtual void SetOrientation(int32_t orientation);

  // The creator of the row views; null (the default) means the engine's.
  void SetCreator(libvint::CDisplayObjectsCreator* creator) { m_creatorOverride = creator; }

 private:
  void ReadPaths(const CTndVariant& tag);

  CTndPokerNotificationsListPopup* m_owner;
  CTndVariant m_landscapeItem;
  CTndVariant m_portraitItem;
  int32_t m_orientation = 2;
  TTndString<char> m_iconPath;
  TTndString<char> m_subjectPath;
  TTndString<char> m_bodyPath;
  TTndString<char> m_datePath;
  TTndString<char> m_indicatorPath;
  ITndPokerDBNotificationsListTable* m_list = nullptr;
  ITndPokerDBServerNotificationHelperTable* m_helper = nullptr;
  libvint::CDisplayObjectsCreator* m_creatorOverride = nullptr;
};

}  // namespace tndpokerlib
