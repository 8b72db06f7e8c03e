#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "app/lobby/lobby_view_factories.h"
#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"
#include "tndpokerlib/shell/one_touch_close_layer_ui_item.h"

namespace libvint {
class CDisplayObject;
class CDisplayObjectsCreator;
class CEventListener;
class CLangLocalizer;
class IDisplayObject;
class IStage;
}  // namespace libvint
namespace tndpokerlib {
class ITndPokerDBTournamentsDataTable;
}  // namespace tndpokerlib

// The popup that explains the icons the tournament lobby's header shows for
// one tournament: an icon and a text per feature the tournament has, two to
// a line, lines made as the rows need them. A popup that sticks by a top
// margin stays transparent until the second layout pass has placed it, at
// that fraction of the stage when it fits, else resting on the bottom.
// Made, shown and hidden by the window that hosts the tournament lobby, on
// that window's message thread; it takes the tournament id as its data.
class CLobbyMttSpecificLegendView : public libvint::IWindowMessageCallback,
                                    public tndpokerlib::ITndAppCommonUIView,
                                    public tndpokerlib::ITndOneTouchCloseLayerUIItem,
                                    public ITalmirLobbyDataView,
                                    public std::enable_shared_from_this<CLobbyMttSpecificLegendView> {
 public:
  struct SServices {
    tndpokerlib::ITndPokerDBTournamentsDataTable* tournaments = nullptr;
    libvint::CLangLocalizer* localizer = nullptr;
    libvint::CDisplayObjectsCreator* creator = nullptr;
    TTndString<char> brandCode;
  };
  // One row: its texture and its text.
  struct SRow {
    TTndString<char> texture;
    TTndString<char> text;
  };

  explicit CLobbyMttSpecificLegendView(SServices services);
  ~CLobbyMttSpecificLegendView() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  // An id of 0 keeps the tournament shown before.
  void SetTournament(uint64_t id);
  void SetViewData(const CTndVariant& data) override;
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;
  void CloseByOutsideTouch() override { Show(false); }
  bool ContainsObject(libvint::IDisplayObject* object) override;

  // The rows the tournament's record gives, in the order they are shown.
  std::vector<SRow> Rows(const CTndVariant& record) const;
  bool IsPlacing() const { return m_layoutListener != nullptr; }

 private:
  enum EIcon {
    kFlip,
    kHyper,
    kQualifier,
    kSlow,
    kTurbo,
    kOmaha,
    kTexas,
    kTwitch,
    kPromo,
    kBounty,
    kMystery,
    kEstimate,
    kPhased,
    kIconCount
  };
  struct SPattern {
    std::vector<int64_t> icon;
    std::vector<int64_t> text;
    CTndVariant line;
    float stickByTopMargin = 0.0f;
    uint64_t tournamentId = 0;
    bool dirty = false;
    TTndString<char> language;
  };
  struct SLayout {
    std::shared_ptr<libvint::CDisplayObject> root;
    libvint::CDisplayObject* rows = nullptr;
  };

  void ChoosePattern();
  void BuildLayout(libvint::IStage* stage);
  void FillRows();
  void FillCell(libvint::CDisplayObject& cell, const SRow& row) const;
  void ArmPlacing();
  void DisarmPlacing();
  void OnStageLayoutRecalculated();
  void Place();
  bool HasLink(const CTndVariant& record, const char* name) const;
  TTndString<char> Text(const char* key) const;

  SServices m_services;
  bool m_shown = false;
  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_name;
  std::array<TTndString<char>, kIconCount> m_textures;
  std::array<SPattern, 2> m_patterns;
  SPattern* m_pattern = &m_patterns[0];
  std::map<libvint::IStage*, SLayout> m_layouts;
  SLayout* m_layout = nullptr;
  std::shared_ptr<libvint::CEventListener> m_layoutListener;
  uint32_t m_layoutPasses = 0;
};

// Gives the lobby's view factories the legend, on the data store's
// tournaments table, the default texts and the application's brand code.
void RegisterMttLobbyLegendView(CTalmirLobbyViewFactories& factories);
