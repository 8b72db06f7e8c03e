#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "app/dashboard/dashboard_textures_request.h"
#include "app/dashboard/idashboard_view_widget_control.h"
#include "foundation/string.h"
#include "foundation/variant.h"

namespace libvint {
class CDisplayObject;
class CDisplayObjectsCreator;
}  // namespace libvint

// A dashboard widget built from the definition its provider's
// "widgetControlData" names (or the definitions entry of its
// "configurationId"): one layout per stage inside the tile-area container,
// the definition's textures requested once through a cached-assets loader,
// a refresh when its provider reports changed data, and a click turned into
// the definition's numbered message. Used as is for the widgets whose
// definition holds their whole content, and the base of the others. Owned
// by the dashboard view; runs on the lobby window's message thread, changing
// display objects only under the stage's lock.
class CDashboardViewWidgetControlBase : public IDashboardViewWidgetControl {
 public:
  CDashboardViewWidgetControlBase();
  ~CDashboardViewWidgetControlBase() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  int32_t GetProviderId() override;
  void SetProvider(ITndPokerDashboardViewServiceWidgetProvider* provider) override;

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  // Tests build with a creator of their own; null means the engine's.
  void SetCreator(libvint::CDisplayObjectsCreator* creator) { m_creator = creator; }
  bool IsLoadingTextures() const { return m_texturesRequest.IsLoading(); }
  int32_t GetClickMessageId() const { return m_clickMessageId; }

  // Whether a click, alternative-click or re-posted action id read from the
  // configuration may be posted: the lobby's navigation and view-opening
  // messages, and the dashboard's own action message.
  static bool IsActionAllowed(int64_t messageId);

 protected:
  // The objects a control keeps of one built layout; the root belongs to
  // the display tree, which also holds the cells' objects.
  struct SLayout {
    virtual ~SLayout() = default;
    std::shared_ptr<libvint::CDisplayObject> root;
  };

  virtual std::unique_ptr<SLayout> CreateLayoutRecord();
  virtual void BuildLayout(libvint::IStage* stage, int32_t orientation);
  virtual void OnLayoutCreated(libvint::IStage* /*stage*/, int32_t /*orientation*/, SLayout& /*layout*/) {}
  virtual bool LoadDefinition(const CTndVariant& data);
  virtual void RefreshContent();
  virtual int32_t OnClick();
  // True when posted through the stage; false for the main window, and for
  // an id that is not posted.
  virtual bool PostClickMessage(int32_t id, const CTndVariant& param);
  virtual void OnShown() {}
  virtual void OnHidden() {}
  virtual void OnOrientationChanging(int32_t /*orientation*/) {}
  virtual void OnResized(int32_t /*orientation*/) {}
  // The texture list a showing requests: the definition's "textures".
  virtual const CTndVariant* TexturesToLoad() { return m_textures; }
  // The definition's "textures" value as read (a list, or a record of lists).
  const CTndVariant* DefinitionTextures() const { return m_textures; }

  ITndPokerDashboardViewServiceWidgetProvider* Provider() const { return m_provider; }
  libvint::IStage* Stage() const { return m_stage; }
  SLayout* CurrentLayout() const { return m_currentLayout; }
  libvint::CDisplayObject* CurrentRoot() const;
  const TTndString<char>& RootName() const { return m_rootName; }
  const CTndVariant* Definitions() const { return m_definitions; }
  const CTndVariant& ClickMessageParam() const { return m_clickMessageParam; }
  // The object rootName + suffix under the layout's root, or null.
  libvint::CDisplayObject* FindUnder(const SLayout& layout, const char* suffix) const;
  // The child of `row` at the index path `pattern`[key], or null.
  static libvint::CDisplayObject* ChildByPattern(libvint::CDisplayObject* row, const CTndVariant* pattern,
                                                 const char* key);

 private:
  TTndString<char> m_containerName;
  TTndString<char> m_rootName;
  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  const CTndVariant* m_definitions = nullptr;
  TTndString<char> m_pageContainerDefPrefix;
  ITndPokerDashboardViewServiceWidgetProvider* m_provider = nullptr;
  int32_t m_clickMessageId = 0;
  CTndVariant m_clickMessageParam;
  bool m_postClickMessageWithOwner = false;
  const CTndVariant* m_textures = nullptr;
  std::map<libvint::IStage*, std::unique_ptr<SLayout>> m_layouts;
  SLayout* m_currentLayout = nullptr;
  CDashboardTexturesRequest m_texturesRequest;
  libvint::CDisplayObjectsCreator* m_creator = nullptr;
};
