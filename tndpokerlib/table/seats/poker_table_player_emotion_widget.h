#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "foundation/variant.h"
#include "tndpokerlib/services/ipoker_table_chat_service.h"
#include "tndpokerlib/table/seats/seat_child_factories.h"
#include "tndpokerlib/controls/stage_reference.h"

namespace libvint {
class CAssetsManager;
class CDisplayObject;
class CImage;
class CPackedFrameAnimation;
class CTextField;
}  // namespace libvint

namespace tndpokerlib {

class ITndCachedFilesService;
struct STndRequestedCachedFileDataResponse;

// A seat's emote player in the seat's "emotionsContainer": a chat catalogue
// item shown as a picture or as a packed frame animation (from the assets'
// memory files, from disk or downloaded through the cached-files service) for
// the announced show time. Owned by its seat view (shared), which passes it
// the messages it did not consume; runs on the table window's message thread
// except for download completions, which hold the widget weakly, carry their
// item with them and take the stage lock.
class CTndPokerTablePlayerEmotionWidget : public ITndSeatEmotionWidget,
                                          public std::enable_shared_from_this<CTndPokerTablePlayerEmotionWidget> {
 public:
  // The longest show time taken from the server.
  static constexpr int32_t kMaxShowTimeSeconds = 600;

  CTndPokerTablePlayerEmotionWidget();
  ~CTndPokerTablePlayerEmotionWidget() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool PlayEmotion(int32_t assetId, int32_t showTimeSeconds) override;
  void SetContainer(const std::shared_ptr<libvint::IDisplayObject>& container) override;
  void SetMirrored(bool mirrored) override;
  virtual bool BuildLayout(libvint::IStage* stage);
  virtual void Hide();
  virtual void HideItem(int32_t kind);
  virtual void OnCachedFile(const STndRequestedCachedFileDataResponse& response, const STndChatItem& item);

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& container, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  const STndChatItem& GetCurrentItem() const { return m_item; }
  int32_t GetShowTimeMs() const { return m_showTimeMs; }
  bool IsPending() const { return m_pending; }
  libvint::CImage* GetImage() const;
  libvint::CPackedFrameAnimation* GetAnimation() const;
  libvint::CDisplayObject* GetItemsContainer() const;

 private:
  struct SParts {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* items = nullptr;
    libvint::CImage* background = nullptr;
    libvint::CDisplayObject* backgroundObject = nullptr;
    libvint::CImage* image = nullptr;
    libvint::CPackedFrameAnimation* animation = nullptr;
    libvint::CDisplayObject* textContainer = nullptr;
    libvint::CTextField* text = nullptr;
    libvint::CImage* textBack = nullptr;
  };

  // Loads the item's animation now (true) or starts its download (`pending`).
  bool LoadAnimation(const STndChatItem& item, bool& pending);
  bool StartDownload(const STndChatItem& item);
  void StartAnimation(const STndChatItem& item, bool fromStart);
  void StartShowing(int32_t timerMs);
  int64_t NowMs() const;

  // The window owns the stage; a download can complete after it is gone.
  CTndStageReference m_stage;
  bool m_shown = false;
  bool m_pending = false;
  std::map<libvint::IStage*, SParts> m_partsByStage;
  SParts* m_parts = nullptr;
  CTndVariant m_configuration;
  int64_t m_startNs = 0;
  int32_t m_showTimeMs = 0;
  STndChatItem m_item;
  bool m_mirrored = false;
  std::shared_ptr<libvint::CDisplayObject> m_container;
  ITndPokerTableChatService* m_chat = nullptr;
  libvint::CAssetsManager* m_assets = nullptr;
  ITndCachedFilesService* m_cachedFiles = nullptr;
  // Counts the downloads started: only the latest one may show.
  uint64_t m_downloadSerial = 0;
};

}  // namespace tndpokerlib
