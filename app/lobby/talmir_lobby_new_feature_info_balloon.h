#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "app/common/app_message_ids.h"
#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/rect.h"
#include "libvint/core/window_message_callback.h"
#include "libvint/display/layout_params.h"
#include "tndpokerlib/lobby/stage_bindings.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class CEventListener;
class CTextField;
}  // namespace libvint

namespace tndpokerlib {
class ITndCommonDBUserSettingsTable;
}

// What the balloon reads outside itself; each member may be empty.
// TalmirMakeNewFeatureInfoBalloonContext fills it from the running client.
struct STalmirNewFeatureInfoBalloonContext {
  // A value of the client configuration; false when absent.
  std::function<bool(const TTndString<char>& key, CTndVariant& out)> appConfigValue;
  std::function<tndpokerlib::ITndCommonDBUserSettingsTable*()> userSettings;
  // UTC seconds of the server's clock.
  std::function<int64_t()> serverNow;
  // Posts to every window.
  std::function<void(uint32_t id, const CTndVariant& data)> broadcast;
};

STalmirNewFeatureInfoBalloonContext TalmirMakeNewFeatureInfoBalloonContext();

// A speech bubble that announces a new feature and points at one object of
// the lobby, configured by the record its object's tag names ("configDefId").
// It shows only while the client configuration's switch is on, inside its
// date window, until the player used the feature and while its filter
// passes; it places itself beside the object it points at, arrow towards
// it, after every layout pass. A click posts its message to every window and
// hides it. Made shared by the lobby on "lobbyNewFeatureInfoBalloon"; runs on
// the lobby window's message thread, the placement where the stage lays out,
// both under the stage's lock.
class CTalmirLobbyNewFeatureInfoBalloon : public libvint::IWindowMessageCallback,
                                          public tndpokerlib::ITndAppCommonUIView,
                                          public std::enable_shared_from_this<CTalmirLobbyNewFeatureInfoBalloon> {
 public:
  // Where the bubble goes: left, top, right, bottom in whole pixels.
  struct SPlacementInput {
    libvint::SRect linked;
    libvint::SRect arrow;
    libvint::SRect root;
    int32_t viewportWidth = 0;
    int32_t viewportHeight = 0;
  };

  CTalmirLobbyNewFeatureInfoBalloon();
  explicit CTalmirLobbyNewFeatureInfoBalloon(STalmirNewFeatureInfoBalloonContext context);
  ~CTalmirLobbyNewFeatureInfoBalloon() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  // False when any of the configuration's requirements fails; the lobby then
  // drops the balloon.
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  void Setup(libvint::IStage* stage);
  void AttachToLinkedObject();

  // The bubble's top left for an arrow on its left or right side (level with
  // the linked object's middle) or on its top or bottom (centred on it),
  // moved by the offsets ("vw" and "vh" of the viewport; "%" moves nothing).
  static libvint::SPoint Place(const SPlacementInput& input, const libvint::CLayoutParams& offset);
  // A value of "offsetToLinkedObject" into the left (horizontal) or top
  // margin fields of `offset`; false for a value that is ignored.
  static bool ReadOffset(const CTndVariant& value, bool horizontal, libvint::CLayoutParams& offset);

  const TTndString<char>& GetUsedSettingKey() const { return m_usedSettingKey; }
  const TTndString<char>& GetTextLangId() const { return m_textLangId; }

 private:
  struct SLayout {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* arrow = nullptr;
    libvint::CDisplayObject* linked = nullptr;
    libvint::CTextField* text = nullptr;
    libvint::CLayoutParams offset;
  };

  void OnLayoutPass();
  void DetachFromLinkedObject();
  const CTndVariant* OrientationRecord(const CTndVariant* record) const;
  void Post(uint32_t id, const CTndVariant& data);
  SLayout* Current() const { return m_layouts.Current(); }

  STalmirNewFeatureInfoBalloonContext m_context;
  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_name;
  bool m_shown = false;
  int32_t m_clickMessage = 0;
  int32_t m_usedMessage = 0;
  int32_t m_featureId = 0;
  TTndString<char> m_textLangId;
  TTndString<char> m_usedSettingKey;
  CTndVariant m_filter;
  uint64_t m_startDate = 0;
  uint64_t m_finishDate = 0;
  CTndVariant m_containerProperties;
  CTndVariant m_arrowSettings;
  TTndString<char> m_linkedName;
  tndpokerlib::TTndStageBindings<SLayout> m_layouts;
  tndpokerlib::ITndCommonDBUserSettingsTable* m_userSettings = nullptr;
  std::shared_ptr<libvint::CEventListener> m_layoutListener;
};
