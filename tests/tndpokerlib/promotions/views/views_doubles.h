#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/variant.h"
#include "tndpokerlib/data/ipromotion_provider_item.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/promotions/views/ipromotion_pages_view.h"

namespace viewstest {

using tndpokerlib::IPromotionProviderItem;
using tndpokerlib::SPromotionProgress;
using tndpokerlib::SPromotionTableFilter;

// An item whose answers the test sets; records opt-ins and cleared marks.
template <class TInterface = IPromotionProviderItem>
class TItem : public TInterface {
 public:
  TItem(std::string itemId, int32_t order, int64_t end) : id(std::move(itemId)), priority(order), endTime(end) {}

  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool QueryInterface(const char* interfaceId, void** out) override {
    if (kindId.empty() || kindId != interfaceId) return false;
    *out = static_cast<TInterface*>(this);
    return true;
  }
  bool IsAvailable(const SPromotionTableFilter*) override { return true; }
  bool IsMonetary() override { return true; }
  int32_t GetPriority() override { return priority; }
  int64_t GetEndTime() override { return endTime; }
  bool GetId(TTndString<char>& out) override { return out = id.c_str(), true; }
  bool GetServerId(TTndString<char>& out) override { return GetId(out); }
  bool GetIcon(TTndString<char>& out) override { return out = icon.c_str(), !icon.empty(); }
  bool GetTitle(TTndString<char>& out) override { return out = title.c_str(), true; }
  bool GetSubTitle(TTndString<char>& out) override { return out = subtitle.c_str(), !subtitle.empty(); }
  bool GetReadMoreLinkId(TTndString<char>&) override { return false; }
  SPromotionProgress GetProgress() override { return counter; }
  const CTndVariant& GetCustomDefData() override { return custom; }
  bool IsActivated() override { return attention; }
  void Deactivate() override { attention = false, ++cleared; }
  bool IsOptInAllowed() override { return true; }
  bool CanOptIn(const TTndString<char>&, bool) override { return canOptIn; }
  bool OptIn(const TTndString<char>&) override { return ++optIns, true; }
  bool UsesOptIn() override { return canOptIn; }
  bool IsMission() override { return mission; }

  std::string id;
  int32_t priority;
  int64_t endTime;
  std::string kindId;
  std::string icon;
  std::string title = "Title";
  std::string subtitle;
  SPromotionProgress counter;
  CTndVariant custom;
  bool attention = false;
  bool mission = false;
  bool canOptIn = false;
  int optIns = 0;
  int cleared = 0;
};
using CItem = TItem<>;

// The hub: its items in "provider order", the bonus opt-in state.
class CHub : public tndpokerlib::IPromotionsHelperService {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool Init(const CTndVariant&) override { return true; }
  void Shutdown() override {}
  bool Start() override { return true; }
  bool Stop() override { return true; }
  bool QueryItemInterface(const char*, bool, void**) override { return false; }
  bool HasAvailableItems(const SPromotionTableFilter*) override { return !items.empty(); }
  std::vector<tndpokerlib::IPromotionProvider*> GetProvidersWithItems(const SPromotionTableFilter*) override {
    return {};
  }
  std::vector<IPromotionProviderItem*> CollectItems(const SPromotionTableFilter* filter, bool) override {
    const std::lock_guard lock(mutex);
    ++collected;
    lastFilter = filter != nullptr ? filter->gameId : -1;
    return items;
  }
  tndpokerlib::IPromotionProvider* GetProvider(const TTndString<char>&, bool) override { return nullptr; }
  IPromotionProviderItem* FindItem(const TTndString<char>&, bool) override { return nullptr; }
  bool HasActivatedItems() override { return false; }
  bool IsMonetary(const TTndString<char>&) override { return true; }
  int32_t GetOptInState(const TTndString<char>&) override { return optInState; }
  bool SelectOptIn(const TTndString<char>&, bool) override { return true; }
  bool AreOptInsKnown() override { return true; }
  bool FindOptInCategory(const TTndString<char>&, TTndString<char>&) override { return false; }
  bool IsStarted() override { return true; }

  std::mutex mutex;
  std::vector<IPromotionProviderItem*> items;
  int32_t optInState = 0;
  int collected = 0;
  int32_t lastFilter = -2;
};

// A page that writes what the view calls into a shared log ("<name>:<call>")
// and answers as the test sets it.
class CPageDouble : public tndpokerlib::IPromotionPagesView {
 public:
  CPageDouble(std::string pageName, std::shared_ptr<std::vector<std::string>> sharedLog)
      : name(std::move(pageName)), log(std::move(sharedLog)) {}

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) override {
    Note("msg " + std::to_string(id) + (sender != nullptr ? " s" : ""));
    return consumes.count(id) != 0 ? 0 : -1;
  }
  bool Create(IPromotionProviderItem*, const std::shared_ptr<libvint::IDisplayObject>& parent,
              const CTndVariant*) override {
    Note("create");
    return createSucceeds && parent != nullptr;
  }
  bool IsShown() override { return shown; }
  bool Show(bool show) override {
    Note(show ? "show" : "hide");
    if (shown == show) return false;
    shown = show;
    return true;
  }
  bool ShowContextPage() override { return Note("context"), true; }
  bool ShowSubPage(int32_t index) override { return Note("sub " + std::to_string(index)), true; }
  void SetOrientation(uint32_t o) override { Note("orientation " + std::to_string(o)); }
  void Resize(uint32_t o, libvint::IStage*) override { Note("resize " + std::to_string(o)); }
  void OnViewHidden() override { Note("viewhidden"); }
  void SelectItem(IPromotionProviderItem*) override { Note("select"); }
  bool HasContextPage() override { return hasContext; }
  bool IsContextPageShown() override { return contextShown; }
  int32_t GetSubPageCount() override { return subPages; }
  int32_t GetCurrentSubPage() override { return currentSubPage; }
  bool UsesProgressIndicator() override { return progress; }
  int32_t GetCustomButtonMessage() override { return customMessage; }
  const CTndVariant& GetCustomButtonData() override { return customData; }
  const TTndString<char>& GetCustomButtonText() override { return customText; }
  const CTndVariant& GetCustomButtonProperties() override { return customProperties; }
  bool GetBannerTextures(CTndVariant& out) override {
    if (!bannerAnswers) return false;
    out = banner;
    return true;
  }

  void Note(const std::string& call) { log->push_back(name + ":" + call); }

  std::string name;
  std::shared_ptr<std::vector<std::string>> log;
  std::map<uint32_t, bool> consumes;
  bool createSucceeds = true;
  bool shown = false;
  bool hasContext = false;
  bool contextShown = false;
  int32_t subPages = 1;
  int32_t currentSubPage = -1;
  bool progress = false;
  int32_t customMessage = -1;
  CTndVariant customData;
  TTndString<char> customText;
  CTndVariant customProperties;
  bool bannerAnswers = false;
  CTndVariant banner;
};

}  // namespace viewstest
