#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "app/casino/cip_lobby_services.h"
#include "app/selectors/lobby_game_selector_sub_page.h"
#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/rect.h"
#include "tndpokerlib/casino/ipoker_cip_service.h"

namespace libvint {
class CDisplayObject;
class CListView;
class IStage;
}  // namespace libvint

class CCIPLobbyViewGenericGamesPageGamesListDataProvider;

// One category page of the casino lobby: a list of rows of game cells (name,
// icon, "new" label, free spins) for the category the lobby gives it before
// each show; a click on a cell launches its game. Made, bound to page
// indices and deleted by the casino lobby view; runs on the lobby window's
// message thread with the stage locked around every change.
class CCIPLobbyViewGenericGamesPage : public ILobbyGameSelectorSubPage {
 public:
  explicit CCIPLobbyViewGenericGamesPage(SCIPLobbyServices services);
  ~CCIPLobbyViewGenericGamesPage() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  libvint::IDisplayObject* GetPageObject() override;
  TTndString<char> GetPageTitle() override { return {}; }
  TTndString<char> GetPageThumbnail() override { return {}; }
  void SetPageData(const CTndVariant& creationData) override { m_pageData = creationData; }
  void SetPageShowData(const CTndVariant& showData) override { m_showData = showData; }
  bool HasPromoBannersCarousel() override { return false; }
  void ShowPromoBannersCarousel(bool) override {}

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  void Setup(libvint::IStage* stage, int32_t orientation);
  void ReloadGames();
  // The integer tag of the innermost-first child under the point (row
  // coordinates), searching children in order; -1 when none.
  static int32_t FindGameIndexAt(const libvint::CDisplayObject& view, const libvint::SPoint& point);

  const TTndString<char>& GetCategory() const { return m_category; }
  const std::vector<tndpokerlib::SCIPGameInfo>& GetGames() const { return m_games; }
  std::shared_ptr<CCIPLobbyViewGenericGamesPageGamesListDataProvider> GetProvider() const { return m_provider; }
  libvint::CListView* GetGamesList() const;

 private:
  struct SLayout {
    std::shared_ptr<libvint::CDisplayObject> root;
    libvint::CListView* gamesList = nullptr;
    libvint::CDisplayObject* readMore = nullptr;
  };

  libvint::CDisplayObject* StageObject() const;
  void OnGameClicked(const CTndVariant& data);

  SCIPLobbyServices m_services;
  tndpokerlib::ITndPokerCIPService* m_casino = nullptr;
  TTndString<char> m_parentName;
  TTndString<char> m_rootName;
  libvint::IStage* m_stage = nullptr;
  std::weak_ptr<libvint::CDisplayObject> m_stageAlive;
  bool m_shown = false;
  CTndVariant m_definition;
  CTndVariant m_pageData;
  CTndVariant m_showData;
  TTndString<char> m_prefix;
  TTndString<char> m_category;
  std::vector<tndpokerlib::SCIPGameInfo> m_games;
  std::map<libvint::IStage*, SLayout> m_layouts;
  SLayout* m_layout = nullptr;
  std::shared_ptr<CCIPLobbyViewGenericGamesPageGamesListDataProvider> m_provider;
};
