#pragma once

#include <string>

#include "foundation/variant.h"
#include "tndpokerlib/data/ipromotion_provider_item.h"

namespace tndpokerlib::testing {

// The common item operations answering nothing, under a kind interface;
// `last` names the kind operation a double ran, for the alias tables.
template <class TInterface>
class TItemStub : public TInterface {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool QueryInterface(const char*, void**) override { return false; }
  bool IsAvailable(const SPromotionTableFilter* filter) override {
    Ran(filter == nullptr ? "IsAvailable null" : "IsAvailable filter");
    return true;
  }
  bool IsMonetary() override { return true; }
  int32_t GetPriority() override { return kPromotionNoPriority; }
  int64_t GetEndTime() override { return Ran("GetEndTime"), 86400; }
  bool GetId(TTndString<char>&) override { return false; }
  bool GetServerId(TTndString<char>&) override { return false; }
  bool GetIcon(TTndString<char>&) override { return false; }
  bool GetTitle(TTndString<char>&) override { return false; }
  bool GetSubTitle(TTndString<char>&) override { return false; }
  bool GetReadMoreLinkId(TTndString<char>&) override { return false; }
  SPromotionProgress GetProgress() override { return {}; }
  const CTndVariant& GetCustomDefData() override { return TndEmptyVariant(); }
  bool IsActivated() override { return false; }
  void Deactivate() override {}
  bool IsOptInAllowed() override { return false; }
  bool CanOptIn(const TTndString<char>&, bool) override { return false; }
  bool OptIn(const TTndString<char>&) override { return false; }
  bool UsesOptIn() override { return true; }
  bool IsMission() override { return false; }

  std::string last;

 protected:
  void Ran(const std::string& name) { last = name; }
};

// One alias row: what the alias answered, which target ran, and what was expected.
struct SAliasRow {
  const char* alias;
  std::string result;
  std::string ran;
  const char* target;
  std::string expected;
};

}  // namespace tndpokerlib::testing
