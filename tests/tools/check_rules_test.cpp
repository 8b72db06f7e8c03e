#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/tools/run_program.h"

namespace {

struct SRuleCase {
  const char* name;
  const char* file;
  // The function body's lines; the first is line 3 of the file.
  const char* code;
  bool passes;
};

class CheckRulesTest : public testing::Test {
 protected:
  int Run(const std::string& root) const {
    return RunProgram(TND_CHECK_RULES_PATH, {root}, m_temp.Path() + "stderr.txt");
  }
  std::string Errors() const {
    std::ifstream in(m_temp.Path() + "stderr.txt");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Each case is a tree of its own holding one source.
  void Judge(const std::vector<SRuleCase>& cases) {
    for (const SRuleCase& c : cases) {
      SCOPED_TRACE(c.name);
      CTempDir tree;
      tree.WriteFile(c.file, std::string("#include \"x.h\"\n\n") + c.code + "\n");
      ASSERT_EQ(Run(tree.Path()), c.passes ? 0 : 1) << Errors();
      if (!c.passes) {
        EXPECT_NE(Errors().find(std::string(c.file) + ":3:"), std::string::npos) << Errors();
      }
    }
  }

  CTempDir m_temp;
};

TEST_F(CheckRulesTest, TheRealTreePasses) { EXPECT_EQ(Run(TND_SOURCE_ROOT), 0) << Errors(); }

TEST_F(CheckRulesTest, OnlyTheLogCallWritesToTheClientLog) {
  Judge({
      {"a direct write", "tndpokerlib/services/x.cpp", "void F() { CClientLog::GetInstance()->Write(\"[F] x\"); }",
       false},
      {"a write through a kept pointer", "app/lobby/x.cpp",
       "void F() { CClientLog* log = CClientLog::GetInstance(); log->Write(\"[F] x\"); }", false},
      {"the static writer", "libvint/display/x.cpp", "void F() { CClientLog::WriteLine(\"[F] x\"); }", false},
      {"the log call", "tndpokerlib/services/x.cpp", "void F() { libvint::TndEngineLog(\"[F] x\"); }", true},
      {"flushing at the end of a run", "app/main.cpp", "void F() { CClientLog::GetInstance()->Flush(); }", true},
      {"shutting down", "app/main.cpp", "void F() { CClientLog::GetInstance()->Shutdown(); }", true},
      {"its path constant", "app/x.cpp", "const char* F() { return CClientLog::kLogPath; }", true},
      {"named in a comment and a string", "app/x.cpp",
       "// CClientLog::GetInstance()->Write(line);\nconst char* F() { return \"CClientLog::Write\"; }", true},
      {"the client log itself", "foundation/client_log.cpp", "void F() { CClientLog::WriteLine(\"x\"); }", true},
      {"the engine's sink", "libvint/core/libvint_logger.cpp", "void F() { CClientLog::GetInstance()->Write(\"x\"); }",
       true},
      {"a test", "tests/app/x_test.cpp", "void F() { CClientLog::GetInstance()->Write(\"x\"); }", true},
      {"the one listed function, before the engine", "app/shell/program_icon.cpp",
       "bool TalmirRegisterProgramIcon() {\n  CClientLog::GetInstance()->Write(\"x\");\n  return false;\n}", true},
      {"another function of that file", "app/shell/program_icon.cpp",
       "bool LoadIcon() { CClientLog::GetInstance()->Write(\"x\"); }", false},
  });
}

TEST_F(CheckRulesTest, TheAssetsManagerComesFromItsAccessor) {
  Judge({
      {"a dynamic cast", "tndpokerlib/table/x.cpp",
       "auto* F(libvint::CBoss* b) { return dynamic_cast<libvint::CAssetsManager*>(b->GetAssetsManager()); }", false},
      {"a static cast inside the engine", "libvint/display/x.cpp",
       "auto* F(CBoss* b) { return static_cast<CAssetsManager*>(b->GetAssetsManager()); }", false},
      {"a cast to a const one", "app/x.cpp",
       "auto* F(IAssetsManager* a) { return reinterpret_cast<const libvint::CAssetsManager*>(a); }", false},
      {"a shared pointer cast", "tndpokerlib/x.cpp",
       "auto F(std::shared_ptr<IAssetsManager> a) { return std::dynamic_pointer_cast<CAssetsManager>(a); }", false},
      {"a C cast", "app/x.cpp", "auto* F(IAssetsManager* a) { return (libvint::CAssetsManager*)a; }", false},
      {"the accessor", "app/x.cpp", "auto* F() { return libvint::TndFindAssetsManager(); }", true},
      {"a cast to another class", "app/x.cpp", "auto* F(IObject* o) { return dynamic_cast<CAssetsView*>(o); }", true},
      {"the accessor's own file", "libvint/media/assets_lookup.cpp",
       "CAssetsManager* F(CBoss* b) { return dynamic_cast<CAssetsManager*>(b->GetAssetsManager()); }", true},
  });
}

TEST_F(CheckRulesTest, StoreTablesComeTypedFromTheOneFindTable) {
  Judge({
      {"a raw lookup", "app/shell/x.cpp", "bool F(ITndPokerAppDB* s, void** t) { return s->QueryTable(kGuid, t); }",
       false},
      {"a raw lookup on a reference", "app/shell/x.cpp",
       "bool F(ITndPokerAppDB& s, void** t) { return s.QueryTable(kGuid, t); }", false},
      {"a private copy under another name", "tndpokerlib/services/x.cpp",
       "template <class T> T* Query(ITndPokerAppDB* s, const char* g) { void* f; s->QueryTable(g, &f); return (T*)f; }",
       false},
      {"a private FindTable", "tndpokerlib/popups/x.cpp",
       "TTable* FindTable(ITndPokerAppDB* store, const char* guid) { return nullptr; }", false},
      {"a FindTable member defined outside its class", "app/lobby/x.cpp",
       "bool CLobby::FindTable(const char* guid) { return false; }", false},
      {"the public one called", "tndpokerlib/popups/x.cpp",
       "auto* F(ITndPokerAppDB* s) { return FindTable<ITndPokerDBBalanceTable>(s, kBalanceTableGuid); }", true},
      {"the public one called qualified", "app/shell/x.cpp",
       "auto* F(ITndPokerAppDB* s) { return tndpokerlib::FindTable<ITndAppConfig>(s, kGuid); }", true},
      {"another object's FindTable called", "tndpokerlib/tiling/x.cpp",
       "auto F(ITndPokerTablesManager* m) { return m->FindTable(m_id); }", true},
      {"a fake store answering lookups", "bench/x.cpp",
       "bool QueryTable(const char* guid, void** out) override { return false; }", true},
      {"the store's FindTable", "tndpokerlib/data/ipoker_app_db.h",
       "TTable* FindTable(ITndPokerAppDB* store, const char* guid) {\n  store->QueryTable(guid, &found);\n}", true},
      {"the tables manager's lookup by instance", "tndpokerlib/services/ipoker_tables_manager.h",
       "  std::shared_ptr<ITndPokerTable> FindTable(const TTndString<char>& instanceId) {", true},
  });
}

TEST_F(CheckRulesTest, RecordMembersAreReadByTheOneReader) {
  Judge({
      {"a local lookup", "libvint/display/x.cpp",
       "const CTndVariant* Find(const CTndVariant& record, const char* key) { return nullptr; }", false},
      {"a local member reader", "tndpokerlib/table/x.cpp",
       "const CTndVariant& Member(const CTndVariant& data, const char* key) { return data; }", false},
      {"a local typed reader over an object", "app/lobby/x.cpp",
       "static int32_t Int32Member(const CTndObject& record, const char* key, int32_t fallback) { return 0; }", false},
      {"the reader called", "tndpokerlib/table/x.cpp",
       "const CTndVariant* F(const CTndVariant& r) { return TndRecord::MemberPointer(r, \"a\"); }", true},
      {"another name", "tndpokerlib/table/x.cpp", "int64_t IntegerOf(const CTndVariant& value) { return 0; }", true},
      {"a reader of another kind of record", "libvint/display/x.cpp",
       "const SNode* Find(const SNode& tree, const char* key) { return nullptr; }", true},
      {"the reader itself", "foundation/record_members.cpp",
       "const CTndVariant& Member(const CTndVariant& record, const char* key) { return record; }", true},
  });
}

// Each case is a tree of its own: a header overriding AdvanceTime, and
// perhaps a source beside it.
TEST_F(CheckRulesTest, ADisplayObjectThatStepsItselfSaysSoInItsOwnFiles) {
  struct SCase {
    const char* name;
    const char* header;
    const char* source;
    const char* sourceCode;
    bool passes;
  };
  const SCase cases[] = {
      {"no word of it", "libvint/widgets/x.h", nullptr, "", false},
      {"said in its source", "libvint/widgets/x.h", "libvint/widgets/x.cpp", "CX::CX() { AdvanceEachFrame(); }", true},
      {"said in a source of its own split", "tndpokerlib/controls/x.h", "tndpokerlib/controls/x_geometry.cpp",
       "CX::CX() { AdvanceEachFrame(); }", true},
      {"said only in another class's file", "libvint/widgets/x.h", "libvint/widgets/y.cpp",
       "CY::CY() { AdvanceEachFrame(); }", false},
      {"said only in a comment", "libvint/widgets/x.h", "libvint/widgets/x.cpp", "// AdvanceEachFrame();", false},
      {"an animateable the juggler steps", "libvint/animation/tween.h", nullptr, "", true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CTempDir tree;
    tree.WriteFile(c.header, "#pragma once\n\n  void AdvanceTime(int64_t elapsedMs) override;\n");
    if (c.source != nullptr) tree.WriteFile(c.source, std::string("#include \"x.h\"\n\n") + c.sourceCode + "\n");
    ASSERT_EQ(Run(tree.Path()), c.passes ? 0 : 1) << Errors();
    if (!c.passes) EXPECT_NE(Errors().find(std::string(c.header) + ":3:"), std::string::npos) << Errors();
  }
}

}  // namespace
