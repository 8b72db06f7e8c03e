#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/widgets/item_id_index.h"
#include "libvint/widgets/tnd_list_data_provider_base.h"

namespace libvint {
class CDisplayObject;
class CDisplayObjectsCreator;
}  // namespace libvint

// The rows of a play sub-page's games list (one map per game, "id",
// "gameName", "players", "showAuxImage%d") and their item views: made from
// the configured item definition of the orientation, with the name, the
// players, the image and auxiliary image tints and the selection highlight
// written into children found by index paths. What the rows hold and when
// they change is the derived provider's business: it swaps its new rows in
// with SetRows. Owned (shared) by its sub-page; the list reads it with the
// stage locked, the rows are guarded by the provider's own lock.
class CLobbyGamesSelectorGamesListDataProvider : public libvint::CTndListDataProviderBase {
 public:
  struct __SChildPatterns__ {
    bool configured = false;
    std::vector<int64_t> gameName;
    std::vector<int64_t> players;
    std::vector<int64_t> image;
    std::vector<int64_t> highlight;
    std::vector<std::vector<int64_t>> auxImages;
  };

  static constexpr uint32_t kDefaultNormalColor = 0xFF999999;
  static constexpr uint32_t kDefaultSelectedColor = 0xFFFFFFFF;

  CLobbyGamesSelectorGamesListDataProvider();
  ~CLobbyGamesSelectorGamesListDataProvider() override;

  int32_t GetCount() override;
  CTndVariant GetItem(int32_t position) override;
  int32_t GetItemId(int32_t position) override;
  int32_t FindItemIdPosition(int32_t itemId) override;
  std::shared_ptr<libvint::CDisplayObject> GetView(
      int32_t position, const std::shared_ptr<libvint::CDisplayObject>& convertView) override;

  virtual bool Init(const CTndVariant& config, const TTndString<char>& name);
  // False when unchanged; otherwise the rows are rebuilt and announced.
  virtual bool SetOrientation(int32_t orientation);
  virtual int32_t FindIndexById(int32_t id);
  virtual bool GetItemHighlightColor(int32_t index, uint32_t& out);
  virtual void OnDataProviderConfig(const CTndVariant& section);
  virtual void OnAuxImageShown(int32_t auxIndex, libvint::CDisplayObject* image);

  // The creator of the item views; null (the default) means the engine's.
  void SetCreator(libvint::CDisplayObjectsCreator* creator) { m_creatorOverride = creator; }
  // The device orientation Init starts from; 2 (landscape) by default.
  void SetInitialOrientation(int32_t orientation) { m_initialOrientation = orientation; }
  int32_t GetOrientation() const { return m_orientation; }
  uint32_t GetNormalColor() const { return m_normalColor; }
  uint32_t GetSelectedColor() const { return m_selectedColor; }

 protected:
  // Replaces the rows under the lock; the caller then notifies.
  void SetRows(std::vector<TndVariantPtr> rows);

 private:
  static void ReadPatterns(const CTndVariant& record, __SChildPatterns__& out);
  libvint::CDisplayObjectsCreator* Creator() const;
  TndVariantPtr RowAt(int32_t position);
  static int32_t IdOf(const TndVariantPtr& row);

  CTndVariant m_portraitItem;
  CTndVariant m_landscapeItem;
  int32_t m_orientation = 2;
  uint32_t m_normalColor = kDefaultNormalColor;
  uint32_t m_selectedColor = kDefaultSelectedColor;
  std::vector<__SChildPatterns__> m_childPatterns;
  std::vector<TndVariantPtr> m_rows;
  int32_t m_rowCount = 0;
  libvint::CItemIdIndex m_ids;
  std::recursive_mutex m_lock;
  libvint::CDisplayObjectsCreator* m_creatorOverride = nullptr;
  int32_t m_initialOrientation = 2;
};
