/*
 * Checks a list of "code=value" texts that can be reached by position or by numeric code. Setting
 * by code replaces, appends or deletes an entry, while Add appends raw text without requiring a
 * separator.
 */
#include "tef/tef_parametros.h"

#include <gtest/gtest.h>

#include "tef/tef_errors.h"

namespace {

TEST(TEFParametersTest, EntriesAreAddressedByTheirCodeInOrder) {
  TZOViTEFParametros parameters;
  parameters.SetValueInfo(40, "VENDA-1");
  parameters.SetValueInfo(37, "1050");
  // Replacing keeps the entry's place, so 40 stays ahead of 37: the order is that of first
  // insertion, not of the codes.
  parameters.SetValueInfo(40, "VENDA-2");
  EXPECT_EQ(parameters.Count(), 2);
  EXPECT_EQ(parameters.Strings(0), "40=VENDA-2");
  EXPECT_EQ(parameters.Strings(1), "37=1050");
  EXPECT_EQ(parameters.ValueInfo(37), "1050");
  EXPECT_EQ(parameters.ValueInfo(38), "");

  parameters.SetValueInfo(40, "");
  EXPECT_EQ(parameters.Count(), 1);
  EXPECT_EQ(parameters.Names(0), "37");
  // An empty value for a code that is not there adds nothing.
  parameters.SetValueInfo(41, "");
  EXPECT_EQ(parameters.Count(), 1);
}

TEST(TEFParametersTest, EntriesAreSplitAtTheirFirstEqualsSign) {
  TZOViTEFParametros parameters;
  parameters.Add("84=A=B");
  parameters.Add("no separator");
  parameters.Add("=orphan");
  struct Case {
    int index;
    const char* name;
    const char* value;
  };
  // Without a separator the whole text is the name; with a leading one the name is empty.
  const Case cases[] = {{0, "84", "A=B"}, {1, "no separator", ""}, {2, "", "orphan"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(parameters.Names(c.index), c.name);
    EXPECT_EQ(parameters.ValueFromIndex(c.index), c.value);
  }
  EXPECT_EQ(parameters.ValueInfo(84), "A=B");
  EXPECT_THROW(parameters.Strings(3), EZOViTEFErro);
  parameters.Clear();
  EXPECT_EQ(parameters.Count(), 0);
}

}  // namespace
