#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "app/casino/cip_game_icon_loader.h"
#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/widgets/tnd_list_data_provider_base.h"
#include "tndpokerlib/casino/ipoker_cip_service.h"

// The rows of a casino games page: the first row holds its own cells (found
// by child-index paths), every other row a fixed number of child cells; each
// cell shows a game's name, icon, "new" label and free spins and carries the
// game's index in its tag. Owned by its page; the list calls it inside the
// stage's layout pass and the page changes its games with the stage locked;
// its mutex guards the games for the icon loader's threads.
class CCIPLobbyViewGenericGamesPageGamesListDataProvider : public libvint::CTndListDataProviderBase {
 public:
  static constexpr int32_t kPortrait = 1;
  static constexpr int32_t kLandscape = 2;

  // The paths of one orientation's row patterns.
  struct SLayoutConfig {
    std::vector<int64_t> iconPath;
    std::vector<int64_t> namePath;
    std::vector<int64_t> newLabelPath;
    std::vector<int64_t> freeSpinsContainerPath;
    std::vector<int64_t> freeSpinsTextPath;
    std::vector<std::vector<int64_t>> firstRowCells;
    int64_t itemsInFirstRow = 0;
    int64_t itemsInNormalRow = 0;
    int64_t minRowsToIncludeEmptyRow = 0;
  };

  explicit CCIPLobbyViewGenericGamesPageGamesListDataProvider(CCIPGameIconLoader::SContext icons);

  // Replaces the definition's icon location when not empty.
  void SetIconsLocation(const TTndString<char>& location) { m_locationOverride = location; }
  // False for an empty definition, no icon loader, a missing required key,
  // an icon location that is not an http(s) address, or row counts below 1.
  bool LoadConfiguration(const CTndVariant& definition, const TTndString<char>& prefix);
  // True when the orientation changed; observers are not told.
  bool SetOrientation(int32_t orientation);
  void SetGames(std::vector<tndpokerlib::SCIPGameInfo> games);
  void ReleaseIconRequests();
  const SLayoutConfig& GetLayoutConfig(int32_t orientation) const;
  std::shared_ptr<CCIPGameIconLoader> GetIconLoader() const { return m_icons; }

  int32_t GetCount() override;
  std::shared_ptr<libvint::CDisplayObject> GetView(
      int32_t position, const std::shared_ptr<libvint::CDisplayObject>& convertView) override;
  int32_t GetViewTypeCount() override { return 2; }
  int32_t GetItemViewType(int32_t position) override { return position == 0 ? 0 : 1; }

 private:
  void FillCell(libvint::CDisplayObject& cell, const SLayoutConfig& config, size_t game);
  void ClearCell(libvint::CDisplayObject& cell, const SLayoutConfig& config);
  const SLayoutConfig& Current() const { return GetLayoutConfig(m_orientation); }

  CCIPGameIconLoader::SContext m_iconContext;
  TTndString<char> m_locationOverride;
  std::shared_ptr<CCIPGameIconLoader> m_icons;
  std::mutex m_mutex;
  std::vector<tndpokerlib::SCIPGameInfo> m_games;
  CTndVariant m_firstRowLandscape;
  CTndVariant m_rowLandscape;
  CTndVariant m_firstRowPortrait;
  CTndVariant m_rowPortrait;
  SLayoutConfig m_configs[2];
  int32_t m_orientation = kLandscape;
};
