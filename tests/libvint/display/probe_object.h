#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/variant.h"
#include "libvint/display/display_object.h"

// A display object that writes the calls it receives ("<name>:<call>") into a
// log shared by a whole test tree, and answers its key handlers with a
// configurable result.
class CProbeObject : public libvint::CDisplayObject {
 public:
  using TLog = std::vector<std::string>;

  CProbeObject(std::shared_ptr<TLog> log, const char* name) : m_log(std::move(log)) {
    AdvanceEachFrame();
    SetName(name);
  }

  static std::shared_ptr<CProbeObject> Make(const std::shared_ptr<TLog>& log, const char* name) {
    return std::make_shared<CProbeObject>(log, name);
  }

  bool OnKeyDown(const CTndVariant&) override { return Note("down"); }
  bool OnKeyUp(const CTndVariant&) override { return Note("up"); }
  bool OnChar(const CTndVariant&) override { return Note("char"); }

  void AdvanceTime(int64_t elapsedMs) override {
    Note("advance " + std::to_string(elapsedMs));
    CDisplayObject::AdvanceTime(elapsedMs);
  }
  void Render(libvint::CRenderSupport* renderSupport, float parentAlpha) override {
    Note("render " + std::to_string(parentAlpha));
    CDisplayObject::Render(renderSupport, parentAlpha);
  }
  bool IsHitTestChildrenDisabled() const override { return m_hitTestChildrenDisabled; }

  // What the key handlers answer.
  bool m_takesKeys = false;
  bool m_hitTestChildrenDisabled = false;

 private:
  bool Note(const std::string& call) {
    m_log->push_back(GetName() + ":" + call);
    return m_takesKeys;
  }

  std::shared_ptr<TLog> m_log;
};
