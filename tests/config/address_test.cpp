// Address texts and their keys.
#include <gtest/gtest.h>

#include "config/address.h"

namespace {

// Wildcards is passed on to MakeAddressKey. Key is compared only if Valid is true, so the rejected
// cases leave it empty.
struct AddressCase {
  const char* Text;
  bool Wildcards;
  bool Valid;
  const char* Key;
};

class AddressKeyCase : public ::testing::TestWithParam<AddressCase> {};

TEST_P(AddressKeyCase, GivesItsKey) {
  const AddressCase& c = GetParam();
  // A starting value that matches no expected key, so a case whose key is empty, such as *, passes
  // only if the call really cleared the string.
  std::string key = "untouched";
  EXPECT_EQ(tx::MakeAddressKey(c.Text, c.Wildcards, key), c.Valid) << c.Text;
  if (c.Valid) {
    EXPECT_EQ(key, c.Key) << c.Text;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AddressKeyCase,
    ::testing::Values(
        AddressCase{"2:280/1.0", false, true, "2    280  1    0    "},
        AddressCase{"2:280/1", false, true, "2    280  1    0    "},
        AddressCase{"2:280", false, true, "2    280  0    0    "},
        AddressCase{"65535:65535/65535.65535", false, true, "65535655356553565535"},
        AddressCase{"002:0280/01", false, true, "2    280  1    0    "},
        AddressCase{"2:280/1", true, true, "2    280  1    "},
        AddressCase{"2:280/*", true, true, "2    280  "},
        AddressCase{"2:*", true, true, "2    "},
        AddressCase{"2:*/5", true, true, "2    "},
        AddressCase{"*", true, true, ""},
        AddressCase{"", true, true, ""},
        AddressCase{"2:28?/1.0", true, true, "2    28?  1    0    "},
        AddressCase{"2:28*/1.0", true, true, "2    28???1    0    "},
        AddressCase{"2:?/1", true, true, "2    "},
        AddressCase{"2:280/1.*", true, true, "2    280  1    "},
        AddressCase{"65536:1/1", false, false, ""},
        AddressCase{"2:280/1", false, true, "2    280  1    0    "},
        AddressCase{"*", false, false, ""},
        AddressCase{"2:280/?", false, false, ""},
        AddressCase{"", false, false, ""},
        AddressCase{"280/1", true, false, ""},
        AddressCase{":280/1", true, false, ""},
        AddressCase{"2:280/1.0.1", true, false, ""},
        AddressCase{"2:280/1@fidonet", true, false, ""},
        AddressCase{"2:280/1 ", true, false, ""},
        AddressCase{"2:280,1", true, false, ""},
        AddressCase{"2:2*0/1", true, false, ""},
        AddressCase{"2:?????\?/1", true, false, ""}));

// The key's length decides the form: 20 characters give a full address, while 15, 10, 5 and 0 put
// a * in place of the first missing part.
TEST(AddressKeyText, KeysReadBackAsAddresses) {
  EXPECT_EQ(tx::AddressKeyToText("2    280  1    0    "), "2:280/1.0");
  EXPECT_EQ(tx::AddressKeyToText("2    280  1    "), "2:280/1.*");
  EXPECT_EQ(tx::AddressKeyToText("2    280  "), "2:280/*");
  EXPECT_EQ(tx::AddressKeyToText("2    "), "2:*");
  EXPECT_EQ(tx::AddressKeyToText(""), "*");
  EXPECT_EQ(tx::AddressKeyToText("2    28?  1    0    "), "2:28?/1.0");
}

// Keys are compared, not texts, because several texts can share one key: 2:280/1 and 2:280/1.*
// both end after the node.
TEST(AddressKeyText, TextOfAKeyGivesTheSameKey) {
  for (const char* text : {"2:280/1.5", "1:*", "2:280/*", "3:6?\?/4.*", "*"}) {
    std::string key, again;
    ASSERT_TRUE(tx::MakeAddressKey(text, true, key)) << text;
    ASSERT_TRUE(tx::MakeAddressKey(tx::AddressKeyToText(key), true, again)) << text;
    EXPECT_EQ(again, key) << text;
  }
}

}  // namespace
