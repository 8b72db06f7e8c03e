#pragma once

#include <cstdint>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"

namespace tndtest {

// A started promotions hub with no providers, no items and no opt-ins, for
// a monetary player: the stand-in the tests' hubs are built on, each
// overriding what it plays. Used on the test thread.
class CNullPromotionsHub : public tndpokerlib::IPromotionsHelperService {
 public:
  using IPromotionsHelperService::CollectItems;
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool Init(const CTndVariant&) override { return true; }
  void Shutdown() override {}
  bool Start() override { return true; }
  bool Stop() override { return true; }
  bool QueryItemInterface(const char*, bool, void**) override { return false; }
  bool HasAvailableItems(const tndpokerlib::SPromotionTableFilter*) override { return false; }
  std::vector<tndpokerlib::IPromotionProvider*> GetProvidersWithItems(
      const tndpokerlib::SPromotionTableFilter*) override {
    return {};
  }
  std::vector<tndpokerlib::IPromotionProviderItem*> CollectItems(const tndpokerlib::SPromotionTableFilter*,
                                                                 bool) override {
    return {};
  }
  tndpokerlib::IPromotionProvider* GetProvider(const TTndString<char>&, bool) override { return nullptr; }
  tndpokerlib::IPromotionProviderItem* FindItem(const TTndString<char>&, bool) override { return nullptr; }
  bool HasActivatedItems() override { return false; }
  bool IsMonetary(const TTndString<char>&) override { return true; }
  int32_t GetOptInState(const TTndString<char>&) override { return 0; }
  bool SelectOptIn(const TTndString<char>&, bool) override { return false; }
  bool AreOptInsKnown() override { return false; }
  bool FindOptInCategory(const TTndString<char>&, TTndString<char>&) override { return false; }
  bool IsStarted() override { return true; }
};

}  // namespace tndtest
