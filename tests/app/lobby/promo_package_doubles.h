#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/object.h"
#include "foundation/variant.h"
#include "platform/folders.h"
#include "tests/libvint/media/media_test_files.h"
#include "tests/support/null_promotions_hub.h"
#include "tests/tndpokerlib/promotions/item_stub.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/data/ipromotion_provider_item.h"
#include "tndpokerlib/promotions/packages/ipromotions_package_service.h"

namespace lobbytest {

// The records of assets/lobby/promoPackageOverlay.rdf.
inline CTndVariant PromoPackageDefinitions() {
  const std::vector<uint8_t> bytes =
      mediatest::ReadFile(platform::folders::ExecutableDirectory() + "/assets/lobby/promoPackageOverlay.rdf.bin");
  CTndObject definition;
  if (bytes.empty() || !definition.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size())))
    return CTndVariant();
  return CTndVariant(definition.GetEntries());
}

// A package of promotions as the package service gives it: the package's
// properties under one key, each promotion's period and properties. Set up
// by the test before the view reads it; Replace swaps the records as a new
// package would (the old ones are gone).
class CPackageServiceDouble : public tndpokerlib::IPromotionsPackageService {
 public:
  struct SItem {
    uint64_t start = 0;
    uint64_t end = 0;
    CTndVariant values;
  };

  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool Init(const CTndVariant&) override { return true; }
  void Shutdown() override {}
  bool Start() override { return true; }
  bool Stop() override { return true; }
  bool IsPackageActive() override { return !m_items.empty(); }
  bool GetPackageTimes(uint64_t& start, uint64_t& end) override { return GetItemsTimeSpan(start, end); }
  bool GetItemsTimeSpan(uint64_t& start, uint64_t& end) override {
    if (m_items.empty()) return false;
    start = m_items[0].start;
    end = m_items[0].end;
    for (const SItem& item : m_items) {
      start = std::min(start, item.start);
      end = std::max(end, item.end);
    }
    return true;
  }
  bool GetPackageValue(const TTndString<char>& key, const CTndVariant*& out) override {
    CTndVariant* value = nullptr;
    if (!m_properties || !m_properties->TryGet(key.c_str(), &value)) return false;
    out = value;
    return true;
  }
  uint32_t GetItemCount() override { return static_cast<uint32_t>(m_items.size()); }
  bool GetItemTimes(int32_t index, uint64_t& start, uint64_t& end) override {
    if (index < 0 || static_cast<size_t>(index) >= m_items.size()) return false;
    start = m_items[static_cast<size_t>(index)].start;
    end = m_items[static_cast<size_t>(index)].end;
    return true;
  }
  bool GetItemValue(int32_t index, const TTndString<char>& key, const CTndVariant*& out) override {
    if (index < 0 || static_cast<size_t>(index) >= m_items.size()) return false;
    CTndVariant* value = nullptr;
    if (!m_items[static_cast<size_t>(index)].values.TryGet(key.c_str(), &value)) return false;
    out = value;
    return true;
  }

  // The package's properties become `properties` under `key`.
  void Replace(const char* key, const CTndVariant& properties) {
    auto record = std::make_unique<CTndVariant>(TndVariantMap{});
    record->SetKey(key, CTndVariant().DeepCopyFrom(properties));
    m_properties = std::move(record);
  }
  void AddItem(uint64_t start, uint64_t end, const char* key, const CTndVariant& values) {
    SItem item;
    item.start = start;
    item.end = end;
    item.values = CTndVariant(TndVariantMap{});
    item.values.SetKey(key, CTndVariant().DeepCopyFrom(values));
    m_items.push_back(item);
  }

  std::unique_ptr<CTndVariant> m_properties;
  std::vector<SItem> m_items;
};

// A promotion of the hub: available or not, monetary or not.
class CHubItemDouble : public tndpokerlib::testing::TItemStub<tndpokerlib::IPromotionProviderItem> {
 public:
  bool IsAvailable(const tndpokerlib::SPromotionTableFilter*) override { return available; }
  bool IsMonetary() override { return monetary; }
  int32_t GetPriority() override { return 0; }
  int64_t GetEndTime() override { return 0; }
  bool UsesOptIn() override { return false; }

  bool available = true;
  bool monetary = true;
};

// The promotions hub with one promotion, "freerolls", and the player's
// monetary answer.
class CHubDouble : public tndtest::CNullPromotionsHub {
 public:
  using IPromotionsHelperService::CollectItems;
  bool HasAvailableItems(const tndpokerlib::SPromotionTableFilter*) override { return true; }
  std::vector<tndpokerlib::IPromotionProviderItem*> CollectItems(const tndpokerlib::SPromotionTableFilter*,
                                                                 bool) override {
    return {&item};
  }
  tndpokerlib::IPromotionProviderItem* FindItem(const TTndString<char>& id, bool availableOnly) override {
    if (id != "freerolls" || (availableOnly && !item.available)) return nullptr;
    return &item;
  }
  bool IsMonetary(const TTndString<char>&) override { return monetary; }

  CHubItemDouble item;
  bool monetary = true;
};

// The texture entries' "app:/" files as files beside the test program (the
// tests run in another folder than the client would).
inline void PlaceTextureFiles(CTndVariant& properties) {
  CTndVariant* assets = nullptr;
  CTndVariant* textures = nullptr;
  if (!properties.TryGet("assets", &assets) || !assets->TryGet("textures", &textures)) return;
  for (const char* list : {"all", "desktop"}) {
    CTndVariant* entries = nullptr;
    if (!textures->TryGet(list, &entries) || entries->GetType() != CTndVariant::TYPE_VECTOR) continue;
    for (const TndVariantPtr& entry : entries->GetVector()) {
      CTndVariant* file = nullptr;
      if (!entry || !entry->TryGet("file", &file)) continue;
      std::string path = file->ToString().c_str();
      if (path.rfind("app:/", 0) == 0) path = platform::folders::ExecutableDirectory() + "/" + path.substr(5);
      entry->SetKey("file", path.c_str());
    }
  }
}

// The start of the tests' package, 2026-01-01 00:00 UTC, and its days' length.
inline constexpr uint64_t kPackageStart = 1767225600;
inline constexpr uint64_t kPackageDay = 86400;

// Fills `packages` with the definitions' two promotions: the first from day
// 2 to day 7 of a ten-day package starting at `start`, the second from day 0
// to day 10.
inline void FillPackage(CPackageServiceDouble& packages, const CTndVariant& definitions, uint64_t start) {
  CTndVariant* properties = nullptr;
  CTndVariant* items = nullptr;
  definitions.TryGet("promoPackageOverlayPackageProperties", &properties);
  definitions.TryGet("promoPackageOverlayItemProperties", &items);
  if (properties == nullptr || items == nullptr || items->Count() < 2) return;
  CTndVariant placed;
  placed.DeepCopyFrom(*properties);
  PlaceTextureFiles(placed);
  packages.Replace("lobbyOverlay", placed);
  packages.AddItem(start + 2 * 86400, start + 7 * 86400, "lobbyOverlay", *items->GetVector()[0]);
  packages.AddItem(start, start + 10 * 86400, "lobbyOverlay", *items->GetVector()[1]);
}

}  // namespace lobbytest
