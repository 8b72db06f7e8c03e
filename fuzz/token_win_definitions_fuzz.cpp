// The token win's definitions (a definition text for the record holding
// "winAnimTweenDefinitions" and "winAnimVariables") as the jackpot table's
// definition gives them, then a spin built for each of the four tiers and a
// start with the input's last byte as tier. No crash, leak or undefined
// behaviour; built lists only for definitions Create accepted, every key
// frame with a time.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/record_members.h"
#include "libvint/display/display_object.h"
#include "libvint/display/stage.h"
#include "tndpokerlib/table/promowidgets/tridora21_token_win_animation.h"

namespace {

using tndpokerlib::CTridora21TokenWinAnimation;

CTndVariant Parse(const uint8_t* data, size_t size) {
  CTndVariant value;
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    tnddefparser::CTndDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()));
    parser.ParseVariant(value);
  } catch (...) {
    value.Clear();
  }
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const CTndVariant definitions = Parse(data, size);
  auto stage = std::make_shared<libvint::CStage>(nullptr);
  stage->Lock();
  auto root = std::make_shared<libvint::CDisplayObject>();
  root->SetName("winAnim");
  stage->AddChild(root);
  {
    CTridora21TokenWinAnimation animation;
    if (animation.Create(root, definitions)) {
      animation.SeedRandom(size);
      for (int32_t tier = 0; tier < CTridora21TokenWinAnimation::kColourCount; ++tier) {
        animation.SetTier(tier);
        animation.BuildSpin(false);
        for (int part = 0; part < 4; ++part) {
          for (const TndVariantPtr& frame : animation.GetBuilt(static_cast<CTridora21TokenWinAnimation::EPart>(part))) {
            if (!frame || TndRecord::MemberPointer(*frame, "time") == nullptr) std::abort();
          }
        }
      }
      CTndVariant payload;
      payload.SetKey("tier", CTndVariant(size > 0 ? static_cast<int32_t>(static_cast<int8_t>(data[size - 1])) : 0));
      animation.Start(payload);
      animation.Show(false);
    }
  }
  stage->RemoveChild(root.get());
  stage->Unlock();
  return 0;
}
