#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/widgets/tnd_list_data_provider_base.h"

namespace libvint {
class CDisplayObject;
class IDisplayObject;
class ITexture;
}  // namespace libvint

namespace tndpokerlib {
class CTndPokerTextureServices;
}

// One cell of the backgrounds grid.
struct SBackgroundListEntry {
  int32_t id = 0;
  bool isNew = false;
  bool isLocked = false;
};

// One orientation's look of a grid cell: child paths inside the cell
// ("0/1"; empty when absent) and the frame's colours.
struct SBackgroundItemStyle {
  TTndString<char> frame;
  TTndString<char> background;
  TTndString<char> labelNew;
  TTndString<char> labelLocked;
  uint32_t frameNormalColor = 0xff464646;
  uint32_t frameSelectedColor = 0xffe53212;
};

// The backgrounds page's grid: the page's entries five to a row in
// landscape and three in portrait, each cell a thumbnail loaded as a user
// texture of the texture services (held until ReleaseThumbnails), its
// "new" mark and a frame in the selected colour for the selected id, with
// an optional filler row at the bottom. A thumbnail that loads later is
// announced through the notify target (210500), on which the page fills
// the rows again. It reads the page's entries through
// a pointer the page clears before they go, and answers no rows without
// them. Owned (shared) by the backgrounds page; its setters run on the
// page's window message thread, its getters while the list lays out, all
// under its mutex.
class CSettingsTabbedViewPageBackgroundsListDataProvider : public libvint::CTndListDataProviderBase {
 public:
  static constexpr const char* kDefaultThumbnailFormat = "cache:app:/assets/common/backgrounds/bkgThumb-%d.jpg";

  // Takes the container's texture services when none is given.
  explicit CSettingsTabbedViewPageBackgroundsListDataProvider(
      tndpokerlib::CTndPokerTextureServices* textures = nullptr);
  ~CSettingsTabbedViewPageBackgroundsListDataProvider() override;

  int32_t GetCount() override;
  std::shared_ptr<libvint::CDisplayObject> GetView(int32_t position,
                                                   const std::shared_ptr<libvint::CDisplayObject>& reuse) override;
  int32_t GetViewTypeCount() override { return 2; }
  int32_t GetItemViewType(int32_t position) override;

  // False without definitions or prefix, without the configuration record
  // ("DataProviderConfig") or the landscape row ("ItemLandscape").
  virtual bool LoadDefinitions(const CTndVariant& definitions, const TTndString<char>& prefix);
  virtual int32_t GetColumnCount();
  virtual void SetSelectedId(int32_t id);
  virtual void SetEntries(const std::vector<SBackgroundListEntry>* entries);
  // False when unchanged.
  virtual bool SetOrientation(int32_t orientation);
  virtual void ReleaseThumbnails();
  // True when the thumbnail was loaded already and is set; else the image
  // stays empty until the load is announced.
  virtual bool LoadThumbnail(int32_t id, libvint::IDisplayObject* image);
  // The object through which a later thumbnail is announced: the grid.
  void SetNotifyTarget(const std::shared_ptr<libvint::CDisplayObject>& target);

  // Whether a definition's text may stand as the thumbnail path's format:
  // exactly one "%d" and no other conversion ("%%" allowed).
  static bool IsThumbnailPathFormat(const TTndString<char>& format);

  int32_t GetSelectedId();
  const TTndString<char>& GetThumbnailFormat() const { return m_thumbnailFormat; }
  int64_t GetRequesterId() const { return m_requesterId; }
  const SBackgroundItemStyle& GetStyle(size_t index) const { return m_styles[index]; }

 private:
  bool HasFillerRow() const;
  int32_t Columns() const { return m_orientation == 1 ? 3 : 5; }
  void FillRow(libvint::CDisplayObject& row, int32_t position);

  CTndVariant m_itemLandscape;
  CTndVariant m_emptyBottomItemLandscape;
  CTndVariant m_itemPortrait;
  CTndVariant m_emptyBottomItemPortrait;
  TTndString<char> m_thumbnailFormat = kDefaultThumbnailFormat;
  int32_t m_orientation = 2;
  // Index 0 portrait, 1 landscape.
  std::vector<SBackgroundItemStyle> m_styles = std::vector<SBackgroundItemStyle>(2);
  int32_t m_selectedId = 0;
  const std::vector<SBackgroundListEntry>* m_entries = nullptr;
  std::recursive_mutex m_mutex;
  tndpokerlib::CTndPokerTextureServices* m_textures;
  int64_t m_requesterId = 0;
  // Held here, weakly by the texture services: it goes with the provider.
  std::shared_ptr<std::function<void(const std::vector<std::shared_ptr<libvint::ITexture>>&)>> m_loaded;
  std::shared_ptr<std::mutex> m_targetMutex = std::make_shared<std::mutex>();
  std::shared_ptr<std::weak_ptr<libvint::CDisplayObject>> m_notifyTarget =
      std::make_shared<std::weak_ptr<libvint::CDisplayObject>>();
};
