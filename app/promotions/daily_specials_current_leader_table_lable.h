#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/controls/stage_bindings.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class CImage;
class CTextField;
}  // namespace libvint

namespace tndpokerlib {
class IDailySpecialsPromotionProviderItem;
}  // namespace tndpokerlib

// The cash table's label of today's daily-special leader: an optional icon
// and "<leader> - <score> BB", laid out as one block in the event's style.
// Made by a cash table whose game is in today's event, which shows it once
// loaded and hands it every change of the leader; it watches no leaderboard
// itself. Owned by its table; runs on the table window's message thread.
class CDailySpecialsCurrentLeaderTableLable : public libvint::IWindowMessageCallback,
                                              public tndpokerlib::ITndAppCommonUIView {
 public:
  struct SParts {
    libvint::CDisplayObject* container = nullptr;
    libvint::CImage* icon = nullptr;
    libvint::CTextField* text = nullptr;
  };

  // `owner` is the table that makes the label; `dailySpecials` the item that
  // tells the event and its leader.
  CDailySpecialsCurrentLeaderTableLable(const void* owner,
                                        tndpokerlib::IDailySpecialsPromotionProviderItem* dailySpecials);
  ~CDailySpecialsCurrentLeaderTableLable() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& object, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  virtual void BindStageObjects(libvint::IStage* stage);
  virtual void UpdateText();
  virtual void ApplyEventStyle();

  SParts* GetParts() const { return m_parts.Current(); }
  int32_t GetEventId() const { return m_eventId; }

 private:
  const CTndVariant* EventStyle() const;

  const void* m_owner;
  tndpokerlib::IDailySpecialsPromotionProviderItem* m_dailySpecials;
  TTndString<char> m_name;
  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  // A copy: tables hand their definitions as temporaries.
  CTndVariant m_events;
  int32_t m_eventId = 0;
  int32_t m_marginLeft = 20;
  int32_t m_marginTop = 5;
  tndpokerlib::TTndStageBindings<SParts> m_parts;
};
