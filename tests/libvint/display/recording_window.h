#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/variant.h"
#include "libvint/core/idisplay_object.h"
#include "tests/libvint/core/test_window.h"

// A window core that records the messages display objects post and the
// tooltips they show, at once and on the posting thread, instead of queueing
// them for a message thread.
class CRecordingWindow : public libvint_test::CTestWindow {
 public:
  struct SPosted {
    std::weak_ptr<libvint::IDisplayObject> sender;
    uint32_t id;
    CTndVariant data;
  };

  CRecordingWindow() : CTestWindow(&SharedApp()) {}

  int32_t PostMessage(const std::shared_ptr<libvint::IDisplayObject>& sender, uint32_t id,
                      const CTndVariant& data) override {
    m_posted.push_back(SPosted{sender, id, data});
    return 0;
  }
  void ShowTooltip(const std::string& utf8Text, int32_t x, int32_t y) override {
    m_tooltips.push_back(utf8Text + "@" + std::to_string(x) + "," + std::to_string(y));
  }
  void HideTooltip() override { m_tooltips.push_back("hide"); }

  std::vector<uint32_t> PostedIds() const {
    std::vector<uint32_t> ids;
    for (const SPosted& posted : m_posted) ids.push_back(posted.id);
    return ids;
  }

  std::vector<SPosted> m_posted;
  std::vector<std::string> m_tooltips;

 private:
  static libvint_test::CFakeApp& SharedApp() {
    static libvint_test::CFakeApp app;
    return app;
  }
};
