#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/variant.h"

namespace {

const std::string kLongText(100, 'x');

// A text element keeps its string object inside its own block; every change
// of value must leave a variant that owns what it holds, so these run under
// ASan in CI to catch a string freed twice, freed into the wrong place or
// read after its element went.
TEST(CTndTextElementTest, HoldsItsTextAndChangesItInPlaceOrForAnotherType) {
  for (const std::string& text : {std::string(), std::string("ok"), kLongText}) {
    TndVariantPtr element = TndMakeTextVariant(text.data(), text.size());
    EXPECT_EQ(element.use_count(), 1);
    ASSERT_EQ(element->GetType(), CTndVariant::TYPE_STRING);
    EXPECT_EQ(element->GetStringRef(), text);
    element->SetString(kLongText + "y");
    EXPECT_EQ(element->GetStringRef(), kLongText + "y");
    element->SetInt32(7);
    EXPECT_EQ(element->ToInt32(), 7);
    element->SetString("again");
    EXPECT_EQ(element->GetStringRef(), "again");
    element->SetKey("k", "v");
    EXPECT_EQ(element->GetMap().at("k")->GetStringRef(), "v");
    element->SetType(CTndVariant::TYPE_STRING);
    EXPECT_EQ(element->GetStringRef(), "");
    element->GetStringPtr()->append(text);
    EXPECT_EQ(element->GetStringRef(), text);
  }
}

TEST(CTndTextElementTest, CopiesAndMovesOutliveTheElement) {
  CTndVariant copied;
  CTndVariant moved;
  CTndVariant constructed;
  std::weak_ptr<CTndVariant> watcher;
  {
    TndVariantPtr element = TndMakeTextVariant(kLongText.data(), kLongText.size());
    watcher = element;
    copied = *element;
    constructed = CTndVariant(std::move(*TndMakeTextVariant("short", 5)));
    moved = std::move(*element);
    EXPECT_EQ(element->GetType(), CTndVariant::TYPE_EMPTY);
    element->SetString("reused");
    EXPECT_EQ(element->GetStringRef(), "reused");
  }
  EXPECT_TRUE(watcher.expired());
  EXPECT_EQ(copied.GetStringRef(), kLongText);
  EXPECT_EQ(moved.GetStringRef(), kLongText);
  EXPECT_EQ(constructed.GetStringRef(), "short");
}

TEST(CTndTextElementTest, TakesValuesFromOtherVariantsAndFromItsOwnElements) {
  TndVariantPtr element = TndMakeTextVariant("first", 5);
  CTndVariant plain(kLongText.c_str());
  element->MoveFrom(plain);
  EXPECT_EQ(element->GetStringRef(), kLongText);
  EXPECT_EQ(plain.GetType(), CTndVariant::TYPE_EMPTY);

  // The moved text lives in a block that the move itself frees.
  element->PushBack(std::move(*TndMakeTextVariant("inner", 5)));
  element->GetVectorPtr()->push_back(TndMakeTextVariant("text element", 12));
  element->MoveFrom(*element->GetVector()[1]);
  EXPECT_EQ(element->GetStringRef(), "text element");

  element->SetKey("k", "v");
  element->CopyFrom(*element->GetMap().at("k"));
  EXPECT_EQ(element->GetStringRef(), "v");
  element->DeepCopyFrom(*element);
  EXPECT_EQ(element->GetStringRef(), "v");
  EXPECT_TRUE(element->Equals(CTndVariant("v")));
}

}  // namespace
