#include "tndpokerlib/lobby/game_lab_section_pages_accordion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "libvint/core/event_listener.h"
#include "libvint/core/ievent.h"
#include "libvint/display/quad.h"
#include "tests/tndpokerlib/lobby/lobby_window.h"
#include "tndpokerlib/lobby/lobby_control_types.h"

namespace tndpokerlib {
namespace {

using libvint::CDisplayObject;

constexpr const char* kPage = R"({"type": "quad", "layout_width": 300, "layout_height": 200})";
constexpr const char* kBookmark = R"({"type": "quad", "layout_width": 200, "layout_height": 40})";

// A page that scrolls its own content sideways.
class CScrollingPage : public libvint::CQuad {
 public:
  CScrollingPage() {
    SetTouchable(true);
    GetLayoutParams()->m_layoutWidth = 300;
    GetLayoutParams()->m_layoutHeight = 200;
  }
  bool CanScrollHorizontally(int32_t) const override { return true; }
};

// Builds quads for pages and bookmarks, once per page and kind, and records
// what the accordion tells it.
class CRecordingAdapter : public IGameLabSectionPagesAccordionAdapter {
 public:
  CRecordingAdapter(libvint::CDisplayObjectsCreator& creator, int32_t pages) : m_creator(creator), m_count(pages) {}

  int32_t GetPageCount() override { return m_count; }
  std::shared_ptr<CDisplayObject> GetPageView(int32_t index) override {
    ++pageRequests;
    auto& view = m_pages[index];
    if (!view) view = scrollingPages ? std::make_shared<CScrollingPage>() : m_creator.CreateFromDefinition(Json(kPage));
    return view;
  }
  std::shared_ptr<CDisplayObject> GetBookmarkView(int32_t index) override {
    auto& view = m_bookmarks[index];
    if (!view) view = m_creator.CreateFromDefinition(Json(kBookmark));
    return view;
  }
  void OnPageAttached(int32_t, bool) override {}
  void OnPageDetached(int32_t index) override { detached.push_back(index); }
  void OnPageValues(int32_t, int32_t, int32_t, int32_t) override {}
  void OnBookmarkChangeStarted(int32_t index, bool isTarget, bool) override {
    calls.push_back("started " + std::to_string(index) + (isTarget ? " target" : " left"));
  }
  void OnBookmarkChangeProgress(int32_t index, bool, bool, bool intermediate, float ratio) override {
    if (intermediate && ratio >= 1.0f) intermediatesDone.insert(index);
    lastRatio = ratio;
  }
  void OnBookmarkChangeFinished(int32_t index, bool isTarget, bool) override {
    calls.push_back("finished " + std::to_string(index) + (isTarget ? " target" : " left"));
  }
  void OnSwipeChangeStarted(int32_t index, bool isTarget, bool) override {
    calls.push_back("swipe started " + std::to_string(index) + (isTarget ? " target" : " left"));
  }
  void OnSwipeChangeProgress(int32_t, bool, bool, float ratio) override { lastRatio = ratio; }
  void OnSwipeChangeFinished(int32_t index, bool isTarget, bool) override {
    calls.push_back("swipe finished " + std::to_string(index) + (isTarget ? " target" : " left"));
  }
  bool AcceptsObjectText(const void* object, const TTndString<char>& text) override {
    return object != nullptr && !text.empty();
  }

  std::vector<std::string> calls;
  std::vector<int32_t> detached;
  std::set<int32_t> intermediatesDone;
  float lastRatio = -1.0f;
  int32_t pageRequests = 0;
  bool scrollingPages = false;

 private:
  static CTndVariant Json(const char* text) { return testing::ParseJson(text); }

  libvint::CDisplayObjectsCreator& m_creator;
  int32_t m_count;
  std::map<int32_t, std::shared_ptr<CDisplayObject>> m_pages;
  std::map<int32_t, std::shared_ptr<CDisplayObject>> m_bookmarks;
};

// Keeps the accordion's page changes (110320) and its re-posted wheel (522).
class CPageChanges : public libvint::IWindowMessageCallback {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant& data) override {
    if (id != VRM_TNDPOKERLIB_ACCORDION_PAGE_CHANGED && id != 522) return -1;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      (id == 522 ? m_wheels : m_pages).push_back(id == 522 ? 0 : data.ToInt32());
    }
    m_changed.notify_all();
    return 0;
  }
  // The pages posted once `count` of them arrived (or the guard ran out).
  std::vector<int32_t> Pages(size_t count) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait_for(lock, libvint_test::kGuard, [&] { return m_pages.size() >= count; });
    return m_pages;
  }
  size_t Wheels(size_t count) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait_for(lock, libvint_test::kGuard, [&] { return m_wheels.size() >= count; });
    return m_wheels.size();
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<int32_t> m_pages;
  std::vector<int32_t> m_wheels;
};

// Exposes the channel-table parser.
class CInspectableAccordion : public CGameLabSectionPagesAccordion {
 public:
  struct SEntry {
    int32_t channel;
    float start;
    float end;
    double halfway;
  };
  std::vector<SEntry> Parse(const CTndVariant& definition, size_t keptBefore = 0) {
    TRatioRanges table(keptBefore);
    ParseRatioRanges(definition, table);
    std::vector<SEntry> entries;
    for (const SRatioRange& range : table)
      entries.push_back({range.channel, range.start, range.end, range.transition ? range.transition(0.5) : -1.0});
    return entries;
  }
};

class GameLabSectionPagesAccordionTest : public testing::CLobbyWindowTest {
 protected:
  void SetUp() override {
    CLobbyWindowTest::SetUp();
    TndRegisterLobbyControlTypes(m_creator);
    m_window.AddMessageCallback(m_changes);
  }
  void TearDown() override {
    m_stage->Lock();
    m_stage->RemoveChildren();
    m_stage->Unlock();
    CLobbyWindowTest::TearDown();
  }

  // An accordion of `pages` quads centred on the stage, laid out on page `current`.
  CGameLabSectionPagesAccordion* Make(int32_t pages, int32_t current, const std::string& keys = "") {
    m_adapter = std::make_shared<CRecordingAdapter>(m_creator, pages);
    const std::string definition = R"({"type": "gameLabAccordion", "name": "accordion", "layout_width": "wrap_content",
        "layout_height": "wrap_content", "layout_gravity": "center")" +
                                   keys + "}";
    m_stage->Lock();
    auto object = Add(definition);
    m_accordion = dynamic_cast<CGameLabSectionPagesAccordion*>(object.get());
    m_accordion->SetAdapter(m_adapter);
    m_accordion->SetCurrentPage(current);
    m_stage->UpdateLayout();
    m_stage->Unlock();
    return m_accordion;
  }
  void Frame(int64_t ms) {
    m_stage->Lock();
    m_stage->AdvanceTime(ms);
    m_stage->UpdateLayout();
    m_stage->Unlock();
  }
  // The stage point at the centre of a page's view.
  libvint::SPoint CentreOf(int32_t index) const {
    libvint::SRect bounds;
    m_accordion->GetStoredView(index)->GetBounds(nullptr, bounds);
    return {(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
  }
  static CTndVariant Point(const libvint::SPoint& at) {
    CTndVariant record;
    record.SetKey("xstage", at.x);
    record.SetKey("ystage", at.y);
    return record;
  }
  void Tap(const libvint::SPoint& at) {
    m_stage->Lock();
    m_accordion->OnTouchBegin(Point(at));
    m_accordion->OnTouchEnd(Point(at));
    m_stage->Unlock();
  }
  void Wheel(int32_t delta, int32_t deltaX) {
    CTndVariant record;
    record.SetKey("delta", delta);
    if (deltaX != 0) record.SetKey("deltaX", deltaX);
    m_stage->Lock();
    EXPECT_TRUE(m_accordion->OnMouseWheel(record));
    m_stage->Unlock();
  }
  // Runs an animation of `durationMs` to its end, checking that it is still
  // running with a millisecond left.
  void RunAnimation(int32_t durationMs) {
    Frame(0);
    Frame(durationMs - 1);
    Frame(0);
    EXPECT_TRUE(m_accordion->IsAnimating()) << "a millisecond before its end";
    Frame(1);
    Frame(0);
    EXPECT_FALSE(m_accordion->IsAnimating());
  }

  libvint_test::CFakeClock m_clock;
  std::shared_ptr<CPageChanges> m_changes = std::make_shared<CPageChanges>();
  std::shared_ptr<CRecordingAdapter> m_adapter;
  CGameLabSectionPagesAccordion* m_accordion = nullptr;
};

TEST_F(GameLabSectionPagesAccordionTest, MeasuresAndPlacesBookmarksByTheirDistance) {
  struct SCase {
    int32_t current;
    bool centred;
    int32_t width;
    int32_t pageX;
    std::vector<int32_t> centres;
    std::vector<float> scales;
  };
  // Pages 300 x 200, bookmarks 200 x 40, margin 2, factor 0.95: bookmark
  // extents 38, 36 and 34 at distances 1, 2 and 3.
  const SCase cases[] = {
      {2, true, 2 * 78 + 300, 78, {18, 57, -1, 399, 438}, {0.9025f, 0.95f, 1, 0.95f, 0.9025f}},
      {1, true, 2 * 114 + 300, 114, {93, -1, 435, 474, 511}, {0.95f, 1, 0.95f, 0.9025f, 0.857375f}},
      {1, false, 40 + 114 + 300, 38, {17, -1, 359, 398, 435}, {0.95f, 1, 0.95f, 0.9025f, 0.857375f}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "current " << c.current << (c.centred ? " centred" : " left"));
    Make(5, c.current, c.centred ? "" : R"(, "currentPageInCenter": false)");
    EXPECT_EQ(m_accordion->GetMeasuredWidth(), c.width);
    EXPECT_EQ(m_accordion->GetMeasuredHeight(), 200);
    for (int32_t i = 0; i < 5; ++i) {
      CDisplayObject& view = *m_accordion->GetStoredView(i);
      if (i == c.current) {
        EXPECT_EQ(view.GetX(), c.pageX);
        EXPECT_EQ(view.GetRotation(), 0.0f);
        EXPECT_EQ(view.GetWidth(), 300);
        continue;
      }
      EXPECT_EQ(view.GetX(), c.centres[static_cast<size_t>(i)]) << "bookmark " << i;
      EXPECT_EQ(view.GetY(), 100) << "on the centre line";
      EXPECT_FLOAT_EQ(view.GetScaleX(), c.scales[static_cast<size_t>(i)]) << "bookmark " << i;
      EXPECT_EQ(view.GetRotation(), -90.0f);
    }
    m_stage->Lock();
    m_stage->RemoveChildren();
    m_stage->Unlock();
  }
}

TEST_F(GameLabSectionPagesAccordionTest, TapsChangeThePageAtOnceOrAnimated) {
  Make(5, 2);
  Tap(CentreOf(3));
  EXPECT_EQ(m_accordion->GetCurrentPage(), 3);
  EXPECT_EQ(m_changes->Pages(1), std::vector<int32_t>{3});
  Frame(0);
  EXPECT_EQ(m_accordion->GetStoredView(3)->GetWidth(), 300) << "laid out whole at the next pass";

  // Animated: between neighbours over 1000 ms, further over 150 ms more per page passed over.
  struct SCase {
    int32_t from;
    int32_t to;
    int32_t durationMs;
    std::set<int32_t> intermediates;
  };
  const SCase cases[] = {{2, 3, 1000, {}}, {2, 0, 1150, {1}}, {0, 4, 1450, {1, 2, 3}}, {4, 1, 1300, {3, 2}}};
  size_t posted = 1;
  for (const SCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << " to " << c.to);
    m_stage->Lock();
    m_stage->RemoveChildren();
    m_stage->Unlock();
    Make(5, c.from, R"(, "animatePageChange": true)");
    std::vector<std::string> events;
    const auto record = [&events](libvint::IEvent* event) {
      const auto* pair = static_cast<const CTndVariant*>(event->GetData());
      events.push_back(std::string(event->GetType().c_str()) + " " + std::to_string(pair->GetVector()[0]->ToInt32()) +
                       "-" + std::to_string(pair->GetVector()[1]->ToInt32()));
    };
    const auto started = libvint::CEventListener::Create(kAccordionPageChangeStartedEvent, record);
    const auto finished = libvint::CEventListener::Create(kAccordionPageChangeFinishedEvent, record);
    m_accordion->AddEventListener(started);
    m_accordion->AddEventListener(finished);
    Tap(CentreOf(c.to));
    EXPECT_EQ(m_accordion->GetTargetPage(), c.to);
    EXPECT_EQ(m_accordion->GetCurrentPage(), c.from) << "not before the animation ends";
    RunAnimation(c.durationMs);
    EXPECT_EQ(m_accordion->GetCurrentPage(), c.to);
    EXPECT_EQ(m_accordion->GetTargetPage(), -1);
    EXPECT_EQ(m_changes->Pages(++posted).back(), c.to);
    EXPECT_EQ(m_adapter->intermediatesDone, c.intermediates) << "each page passed over runs its own step";
    const std::vector<std::string> expected = {
        "started " + std::to_string(c.from) + " left", "started " + std::to_string(c.to) + " target",
        "finished " + std::to_string(c.from) + " left", "finished " + std::to_string(c.to) + " target"};
    EXPECT_EQ(m_adapter->calls, expected);
    EXPECT_FLOAT_EQ(m_adapter->lastRatio, 1.0f);
    const std::string pair = std::to_string(c.from) + "-" + std::to_string(c.to);
    EXPECT_EQ(events, (std::vector<std::string>{std::string(kAccordionPageChangeStartedEvent) + " " + pair,
                                                std::string(kAccordionPageChangeFinishedEvent) + " " + pair}));
    Frame(0);
    EXPECT_EQ(m_accordion->GetStoredView(c.to)->GetRotation(), 0.0f) << "the page stands whole";
    EXPECT_EQ(m_accordion->GetStoredView(c.from)->GetRotation(), -90.0f) << "the page left is a bookmark";
  }
}

TEST_F(GameLabSectionPagesAccordionTest, DurationsBelowAMillisecondAndBadDividersAreSafe) {
  Make(
      5, 0,
      R"(, "durationAnimationPageChangeByBookmarkTouch": 0, "durationAnimationIntermediatePageChangeByBookmarkTouch": 0,
      "animationPageChangeByBookmarkTouchMainRatioDividerValue": 1.0)");
  m_stage->Lock();
  m_accordion->ChangePage(3, false);
  m_stage->Unlock();
  Frame(16);
  EXPECT_FALSE(m_accordion->IsAnimating()) << "finished in the frame that started it";
  EXPECT_EQ(m_accordion->GetCurrentPage(), 3);
  EXPECT_EQ(m_changes->Pages(1), std::vector<int32_t>{3});

  m_stage->Lock();
  m_stage->RemoveChildren();
  m_stage->Unlock();
  Make(3, 0, R"(, "durationAnimationPageChangeBySwipe": 0)");
  m_stage->Lock();
  m_accordion->ChangePage(1, true);
  m_stage->Unlock();
  Frame(16);
  EXPECT_EQ(m_accordion->GetCurrentPage(), 1);
}

TEST_F(GameLabSectionPagesAccordionTest, QuickSidewaysSwipesTurnOnePage) {
  struct SCase {
    const char* name;
    int32_t dx;
    int32_t dy;
    int32_t backBy;
    int64_t releaseAfterMs;
    int32_t expected;
  };
  // The stage is 800 x 600: the threshold is int(800 x 0.0122) = 9 pixels.
  const SCase cases[] = {
      {"left: next page", -30, 0, 0, 100, 3},
      {"right: previous page", 30, 0, 0, 100, 1},
      {"just past the threshold", -10, 0, 0, 100, 3},
      {"on the threshold", -9, 0, 0, 100, 2},
      {"too steep", -30, 15, 0, 100, 2},
      {"less than half as steep", -30, 14, 0, 100, 3},
      {"released at 699 ms", -30, 0, 0, 699, 3},
      {"released at 700 ms", -30, 0, 0, 700, 2},
      {"moved back by the threshold", -40, 0, 9, 100, 2},
      {"moved back less", -40, 0, 8, 100, 3},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    Make(5, 2);
    const libvint::SPoint start = CentreOf(2);
    m_stage->Lock();
    m_accordion->OnTouchBegin(Point(start));
    m_accordion->OnTouchMove(Point({start.x + c.dx, start.y + c.dy}));
    if (c.backBy != 0) {
      const int32_t back = c.dx < 0 ? c.backBy : -c.backBy;
      m_accordion->OnTouchMove(Point({start.x + c.dx - (c.dx < 0 ? -10 : 10), start.y}));
      m_accordion->OnTouchMove(Point({start.x + c.dx - (c.dx < 0 ? -10 : 10) + back, start.y}));
    }
    m_clock.AdvanceMs(c.releaseAfterMs);
    m_accordion->OnTouchEnd(Point({start.x + c.dx, start.y + c.dy}));
    m_stage->Unlock();
    if (c.expected != 2) {
      EXPECT_TRUE(m_accordion->IsAnimating());
      RunAnimation(1000);
      EXPECT_EQ(m_adapter->calls.front(), "swipe started 2 left");
      EXPECT_EQ(m_adapter->calls.back(), "swipe finished " + std::to_string(c.expected) + " target");
    } else {
      EXPECT_FALSE(m_accordion->IsAnimating());
    }
    EXPECT_EQ(m_accordion->GetCurrentPage(), c.expected);
    m_stage->Lock();
    m_stage->RemoveChildren();
    m_stage->Unlock();
  }
}

TEST_F(GameLabSectionPagesAccordionTest, NoSwipeWhenDisabledWithOnePageOrAChildScrolls) {
  const auto swipe = [&] {
    const libvint::SPoint start = CentreOf(m_accordion->GetCurrentPage());
    m_stage->Lock();
    m_accordion->OnTouchBegin(Point(start));
    m_accordion->OnTouchMove(Point({start.x - 30, start.y}));
    m_accordion->OnTouchEnd(Point({start.x - 30, start.y}));
    m_stage->Unlock();
    return m_accordion->IsAnimating();
  };
  Make(5, 2, R"(, "swipeEnabled": false)");
  EXPECT_FALSE(swipe()) << "swipes disabled";
  m_stage->Lock();
  m_stage->RemoveChildren();
  m_stage->Unlock();
  Make(1, 0);
  EXPECT_FALSE(swipe()) << "a single page";
  m_stage->Lock();
  m_stage->RemoveChildren();
  m_stage->Unlock();

  // A page that scrolls sideways keeps the drag.
  m_adapter = std::make_shared<CRecordingAdapter>(m_creator, 5);
  m_adapter->scrollingPages = true;
  m_stage->Lock();
  auto object = Add(R"({"type": "gameLabAccordion", "layout_width": "wrap_content", "layout_height": "wrap_content"})");
  m_accordion = dynamic_cast<CGameLabSectionPagesAccordion*>(object.get());
  m_accordion->SetAdapter(m_adapter);
  m_accordion->SetCurrentPage(2);
  m_stage->UpdateLayout();
  m_stage->Unlock();
  const libvint::SPoint start = CentreOf(2);
  m_stage->Lock();
  m_accordion->OnTouchBegin(Point(start));
  m_accordion->OnTouchMove(Point({start.x - 5, start.y}));
  m_accordion->OnTouchMove(Point({start.x - 30, start.y}));
  m_accordion->OnTouchEnd(Point({start.x - 30, start.y}));
  m_stage->Unlock();
  EXPECT_FALSE(m_accordion->IsAnimating()) << "the child claimed the gesture";
  EXPECT_EQ(m_accordion->GetCurrentPage(), 2);
}

TEST_F(GameLabSectionPagesAccordionTest, TheWheelStepsWithinTheFirstAndLastPage) {
  struct SCase {
    int32_t current;
    int32_t delta;
    int32_t deltaX;
    int32_t expected;
  };
  const SCase cases[] = {
      {2, -120, 0, 3}, {2, 120, 0, 1}, {2, 0, 120, 3}, {2, 120, -120, 1}, {4, -120, 0, 4}, {0, 120, 0, 0},
  };
  std::vector<int32_t> expectedPosts;
  size_t wheels = 0;
  for (const SCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.current << " delta " << c.delta << " deltaX " << c.deltaX);
    Make(5, c.current);
    Wheel(c.delta, c.deltaX);
    EXPECT_EQ(m_accordion->GetCurrentPage(), c.expected);
    if (c.expected != c.current) expectedPosts.push_back(c.expected);
    EXPECT_EQ(m_changes->Wheels(++wheels), wheels) << "the wheel is passed on every time";
    m_stage->Lock();
    m_stage->RemoveChildren();
    m_stage->Unlock();
  }
  EXPECT_EQ(m_changes->Pages(expectedPosts.size()), expectedPosts) << "posted only when the page changed";
}

TEST_F(GameLabSectionPagesAccordionTest, ChannelTablesSkipMalformedEntries) {
  CInspectableAccordion accordion;
  const std::vector<CInspectableAccordion::SEntry> entries = accordion.Parse(testing::ParseJson(R"([
      {"channel": 0, "range": [0.0, 0.5], "transition": "linear"},
      {"channel": 1, "range": [0.6, 0.4]},
      {"channel": -1, "range": [0.0, 1.0]},
      {"channel": 2, "range": [0.5]},
      {"channel": 3, "range": [0.0, 1.5]},
      {"channel": 4, "range": [0.2, 0.6], "transition": "noSuchTransition"},
      {"channel": "5", "range": [0.0, 1.0]},
      {"range": ["a", 1.0]},
      7
  ])"));
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].channel, 0);
  EXPECT_EQ(entries[1].channel, 4);
  EXPECT_FLOAT_EQ(entries[1].start, 0.2f);
  EXPECT_DOUBLE_EQ(entries[1].halfway, 0.5) << "an unknown transition is linear";
  EXPECT_EQ(entries[2].channel, 0) << "a channel that is no number counts as 0";
  EXPECT_EQ(accordion.Parse(testing::ParseJson("[]"), 2).size(), 2u) << "an empty array keeps the table";
}

TEST_F(GameLabSectionPagesAccordionTest, SetAdapterDuringAnAnimationFinishesItAndDetachesEveryPage) {
  Make(5, 0);
  const std::shared_ptr<CRecordingAdapter> first = m_adapter;
  m_stage->Lock();
  m_accordion->ChangePage(4, false);
  m_stage->Unlock();
  Frame(0);
  Frame(300);
  ASSERT_TRUE(m_accordion->IsAnimating());
  const auto second = std::make_shared<CRecordingAdapter>(m_creator, 3);
  m_stage->Lock();
  m_accordion->SetAdapter(second);
  m_stage->Unlock();
  EXPECT_FALSE(m_accordion->IsAnimating());
  EXPECT_EQ(first->calls.back(), "finished 4 target");
  EXPECT_EQ(first->lastRatio, 1.0f);
  std::vector<int32_t> detached = first->detached;
  std::sort(detached.begin(), detached.end());
  detached.erase(std::unique(detached.begin(), detached.end()), detached.end());
  EXPECT_EQ(detached, (std::vector<int32_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(m_accordion->GetCurrentPage(), -1);
  EXPECT_EQ(m_accordion->GetTargetPage(), -1);
  m_stage->Lock();
  m_accordion->SetCurrentPage(1);
  m_stage->UpdateLayout();
  m_stage->Unlock();
  EXPECT_EQ(m_accordion->GetNumChildren(), 3);
  EXPECT_EQ(m_accordion->GetMeasuredWidth(), 2 * 40 + 300);
}

}  // namespace
}  // namespace tndpokerlib
