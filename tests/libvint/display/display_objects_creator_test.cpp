#include "libvint/display/display_objects_creator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/defparser/definition_parser2.h"
#include "libvint/display/display_object.h"
#include "tests/libvint/display/definition_text.h"

namespace {

using libvint::CDisplayObject;
using libvint::CDisplayObjectsCreator;
using libvint::IDisplayObject;

using display_test::Definition;

// The names of the tree's objects in depth-first order, children in brackets.
std::string Shape(const IDisplayObject& object) {
  std::string shape = object.GetName();
  if (object.GetNumChildren() == 0) return shape;
  shape += "[";
  for (int32_t index = 0; index < object.GetNumChildren(); ++index) {
    if (index > 0) shape += " ";
    shape += Shape(*object.GetChildAt(index));
  }
  return shape + "]";
}

// A registry with "group" and a "named" type whose objects take the record's "name".
class CDisplayObjectsCreatorTest : public testing::Test {
 protected:
  CDisplayObjectsCreatorTest() {
    m_creator.RegisterBuiltInTypes();
    m_creator.RegisterCreator("named", [](const CTndVariant& record) {
      auto object = std::make_shared<CDisplayObject>();
      CTndVariant* name = nullptr;
      if (record.TryGet("name", &name)) object->SetName(name->GetStringRef());
      return object;
    });
  }

  CDisplayObjectsCreator m_creator;
};

TEST_F(CDisplayObjectsCreatorTest, BuiltInGroupIsAPlainDisplayObject) {
  EXPECT_TRUE(m_creator.HasCreator("group"));
  const std::shared_ptr<CDisplayObject> group = m_creator.CreateFromDefinition(Definition("{type: group}"));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->GetNumChildren(), 0);
  EXPECT_EQ(group->GetSharedPtr().get(), static_cast<IDisplayObject*>(group.get()));
}

TEST_F(CDisplayObjectsCreatorTest, BuildsNestedChildrenInDefinitionOrder) {
  const std::shared_ptr<CDisplayObject> root = m_creator.CreateFromDefinition(Definition(R"(
    { type: named, name: root, children: [
        { type: named, name: header, children: [ { type: named, name: title } ] },
        { type: named, name: body },
        { type: named, name: footer } ] })"));
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(Shape(*root), "root[header[title] body footer]");
  EXPECT_EQ(root->GetChildAt(0)->GetParent(), root.get());
}

// Every built-in type reads the display-object keys, whatever its own
// definition reading adds.
TEST_F(CDisplayObjectsCreatorTest, EveryBuiltInTypeReadsTheLookKeys) {
  for (const char* type : {"group", "framelayout", "quad", "image", "text", "quadmulticolor"}) {
    SCOPED_TRACE(type);
    const std::string text =
        std::string("{ type: ") + type + ", visible: false, touchable: true, alpha: 0.5, color: [64, 1, 2, 3] }";
    const std::shared_ptr<CDisplayObject> object = m_creator.CreateFromDefinition(Definition(text.c_str()));
    ASSERT_NE(object, nullptr);
    EXPECT_FALSE(object->IsVisible());
    EXPECT_TRUE(object->IsTouchable());
    EXPECT_FLOAT_EQ(object->GetAlpha(), 0.5f);
    EXPECT_EQ(object->GetColor(), 0x40010203u);
  }
}

TEST_F(CDisplayObjectsCreatorTest, ChildrenThatCannotBeMadeAreSkipped) {
  const std::shared_ptr<CDisplayObject> root = m_creator.CreateFromDefinition(Definition(R"(
    { type: named, name: root, children: [
        { type: named, name: a }, { type: unknown, name: b }, { name: c }, 7,
        { type: named, name: d } ] })"));
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(Shape(*root), "root[a d]");
}

TEST_F(CDisplayObjectsCreatorTest, RecordsWithoutAKnownTypeMakeNothing) {
  const char* const definitions[] = {"{type: unknown}", "{type: Group}", "{name: x}", "{type: 5}", "[{type: group}]"};
  for (const char* definition : definitions) {
    SCOPED_TRACE(definition);
    EXPECT_EQ(m_creator.CreateFromDefinition(Definition(definition)), nullptr);
  }
}

TEST_F(CDisplayObjectsCreatorTest, FailingCreatorMakesNothingAndChildrenAreNotBuilt) {
  int madeChildren = 0;
  m_creator.RegisterCreator("broken", [](const CTndVariant&) { return nullptr; });
  m_creator.RegisterCreator("counted", [&madeChildren](const CTndVariant&) {
    ++madeChildren;
    return std::make_shared<CDisplayObject>();
  });
  EXPECT_EQ(m_creator.CreateFromDefinition(Definition("{type: broken, children: [{type: counted}]}")), nullptr);
  EXPECT_EQ(madeChildren, 0);
}

TEST_F(CDisplayObjectsCreatorTest, RegistrationRefusesEmptyNamesAndCreatorsAndReplacesOldOnes) {
  EXPECT_FALSE(m_creator.RegisterCreator("", [](const CTndVariant&) { return std::make_shared<CDisplayObject>(); }));
  EXPECT_FALSE(m_creator.RegisterCreator("empty", {}));
  EXPECT_FALSE(m_creator.HasCreator("empty"));
  EXPECT_TRUE(m_creator.RegisterCreator("named", [](const CTndVariant&) {
    auto object = std::make_shared<CDisplayObject>();
    object->SetName("replaced");
    return object;
  }));
  EXPECT_EQ(m_creator.CreateFromDefinition(Definition("{type: named, name: x}"))->GetName(), "replaced");
}

TEST_F(CDisplayObjectsCreatorTest, CreateChildrenAppendsToAnExistingParent) {
  auto parent = std::make_shared<CDisplayObject>();
  parent->SetName("parent");
  parent->AddChild(m_creator.CreateFromDefinition(Definition("{type: named, name: old}")));
  m_creator.CreateChildren(parent.get(), Definition("[{type: named, name: x}, {type: named, name: y}]"));
  EXPECT_EQ(Shape(*parent), "parent[old x y]");
  m_creator.CreateChildren(parent.get(), Definition("{type: named, name: z}"));
  m_creator.CreateChildren(nullptr, Definition("[{type: named, name: z}]"));
  EXPECT_EQ(parent->GetNumChildren(), 3);
}

TEST_F(CDisplayObjectsCreatorTest, CreatorMayBuildThroughTheRegistryWhileOthersRegister) {
  // A creator that fills its object from a nested definition of its own.
  m_creator.RegisterCreator("composite", [this](const CTndVariant&) {
    auto object = std::make_shared<CDisplayObject>();
    object->SetName("composite");
    m_creator.CreateChildren(object.get(), Definition("[{type: named, name: part}]"));
    return object;
  });
  std::thread registrar([this] {
    for (int index = 0; index < 200; ++index) {
      m_creator.RegisterCreator("extra" + std::to_string(index),
                                [](const CTndVariant&) { return std::make_shared<CDisplayObject>(); });
    }
  });
  for (int index = 0; index < 200; ++index) {
    const std::shared_ptr<CDisplayObject> made = m_creator.CreateFromDefinition(Definition("{type: composite}"));
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(Shape(*made), "composite[part]");
  }
  registrar.join();
  EXPECT_TRUE(m_creator.HasCreator("extra199"));
}

}  // namespace
