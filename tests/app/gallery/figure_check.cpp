#include "tests/app/gallery/figure_check.h"

#include <cstdlib>
#include <sstream>

#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace {

std::vector<std::string> Segments(const std::string& path) {
  std::vector<std::string> segments;
  std::stringstream in(path);
  for (std::string segment; std::getline(in, segment, '/');) segments.push_back(segment);
  return segments;
}

// The shown child the segment names: "#i" the child at i, else the child of that name.
libvint::CDisplayObject* ShownChild(libvint::CDisplayObject& parent, const std::string& segment) {
  libvint::CDisplayObject* child = nullptr;
  if (segment.size() > 1 && segment[0] == '#') {
    const int32_t index = std::atoi(segment.c_str() + 1);
    if (index >= 0 && index < parent.GetNumChildren()) child = parent.GetChildObjectAt(index);
  } else {
    for (int32_t i = 0; child == nullptr && i < parent.GetNumChildren(); ++i) {
      libvint::CDisplayObject* candidate = parent.GetChildObjectAt(i);
      if (candidate != nullptr && segment == candidate->GetName().c_str()) child = candidate;
    }
  }
  return child != nullptr && child->IsVisible() ? child : nullptr;
}

std::string Quoted(const std::optional<std::string>& text) { return text ? "\"" + *text + "\"" : "nothing"; }

}  // namespace

void CFigureCheck::Expect(libvint::IStage* stage, const std::string& path, const std::string& figure) {
  m_expected.push_back({stage, path, figure});
}

bool CFigureCheck::Agrees() {
  m_findings.clear();
  for (const SExpected& expected : m_expected) {
    const std::optional<std::string> shown = ShownText(expected.stage, expected.path);
    if (shown == expected.figure) continue;
    m_findings.push_back({m_screen, expected.path, "figure",
                          "shows " + Quoted(shown) + ", the double holds \"" + expected.figure + "\""});
  }
  return m_findings.empty();
}

std::optional<std::string> CFigureCheck::ShownText(libvint::IStage* stage, const std::string& path) {
  const std::vector<std::string> segments = Segments(path);
  if (stage == nullptr || segments.empty()) return std::nullopt;
  // The client sets its texts on its own threads meanwhile.
  const tndpokerlib::CTndStageLock lock(stage);
  auto* object = dynamic_cast<libvint::CDisplayObject*>(CX11ClientRun::FindShownObject(stage, segments.front()));
  for (size_t i = 1; object != nullptr && i < segments.size(); ++i) object = ShownChild(*object, segments[i]);
  const auto* field = dynamic_cast<const libvint::CTextField*>(object);
  if (field == nullptr) return std::nullopt;
  return std::string(field->GetText().c_str());
}
