#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "foundation/string.h"
#include "tndpokerlib/table/promowidgets/ipoker_table_cip_widget_ctrl.h"

namespace libvint {
class IDisplayObject;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class CCachedAssetsLoadingHelper;
class ITndCachedFilesService;

// A casino-game button at the table: the game's icon, a "new" label and its
// free spins; a click launches the game through the casino service. Icons
// the assets manager lacks load in one batch through the button's own
// loader, whose end (4099 / 4100 with its request id) makes it look again;
// each texture is asked for at most twice per game, so a missing file does
// not loop. The table owns it, makes it on "tableCIPWidgetCtrl%d" and drives
// it on its window's message thread; display changes are made under the
// stage's lock.
class CTndPokerTableCIPWidgetCtrl : public ITndPokerTableCIPWidgetCtrl {
 public:
  static constexpr const char* kTextureFolder = "cache:app:/assets/table/cip/";
  static constexpr const char* kIconPrefix = "cip_gameicon_table_";
  static constexpr const char* kNewLabelTexture = "cip_gameicon_table_new";

  // Null services: the container's (the casino service and, at each load,
  // the cached-files service).
  explicit CTndPokerTableCIPWidgetCtrl(ITndPokerCIPService* service = nullptr, ITndCachedFilesService* files = nullptr,
                                       const TTndString<char>& textureFolder = kTextureFolder);
  ~CTndPokerTableCIPWidgetCtrl() override;
  CTndPokerTableCIPWidgetCtrl(const CTndPokerTableCIPWidgetCtrl&) = delete;
  CTndPokerTableCIPWidgetCtrl& operator=(const CTndPokerTableCIPWidgetCtrl&) = delete;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void SetGame(const SCIPGameInfo& game) override;

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& container, const CTndVariant& context) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  const TTndString<char>& GetGameId() const { return m_gameId; }
  bool IsLoading() const { return m_loading; }
  // Game ids that may name a file and a texture.
  static bool IsSafeGameId(const TTndString<char>& gameId);

 private:
  struct SRecord {
    std::weak_ptr<libvint::IDisplayObject> container;
    std::weak_ptr<libvint::IDisplayObject> gameIcon;
    std::weak_ptr<libvint::IDisplayObject> newLabel;
    std::weak_ptr<libvint::IDisplayObject> freeSpinsContainer;
    std::weak_ptr<libvint::IDisplayObject> freeSpinsText;
  };

  void Bind(libvint::IStage* stage);
  // True when the service lists the game.
  bool Update();
  void LoadTextures();
  void ReleaseTextures();
  void ShowContainer(bool show);
  // False when the texture is there or was asked for twice already.
  bool NeedsLoad(const std::weak_ptr<libvint::IDisplayObject>& image, const TTndString<char>& textureId,
                 CTndVariant& records);

  ITndPokerCIPService* m_service = nullptr;
  ITndCachedFilesService* m_files = nullptr;
  TTndString<char> m_name;
  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  TTndString<char> m_gameId;
  bool m_loading = false;
  std::map<libvint::IStage*, SRecord> m_records;
  SRecord* m_record = nullptr;
  bool m_isNew = false;
  TTndString<char> m_textureFolder;
  std::unique_ptr<CCachedAssetsLoadingHelper> m_loader;
  // The loader of the last load that ended, until the next one ends.
  std::unique_ptr<CCachedAssetsLoadingHelper> m_endedLoader;
  // Loads asked for per texture id since the game or the showing changed.
  std::map<TTndString<char>, int> m_requests;
};

}  // namespace tndpokerlib
