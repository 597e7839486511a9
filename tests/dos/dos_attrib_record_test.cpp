// The user.DOSATTRIB values of the Samba versions: read and written.

#include <gtest/gtest.h>

#include "dos/dos_attributes.hpp"

namespace vk::dos {
namespace {

using std::string_literals::operator""s;

TEST(DosAttribRecord, ReadsEveryForm) {
  struct Case {
    std::string value;
    std::optional<std::uint32_t> attributes;
  };
  const std::vector<Case> cases = {
      {"0x20"s, 0x20},                                                // bare text, no NUL
      {"0x22\0"s, 0x22},                                              // bare text with its NUL
      {"0x21\0\0\xff\xff"s, 0x21},                                    // the compatibility record
      {"\0\0\1\0\1\0\0\0\x27\0\0\0"s + std::string(32, '\0'), 0x27},  // version 1
      {"0x20\0\0\3\0\3\0\0\0\1\0\0\0\x20\0\0\0"s + std::string(36, '\0'), 0x20},
      {"\0\0\4\0\4\0\0\0\1\0\0\0\x06\0\0\0"s + std::string(16, '\0'), 0x06},
      {"\0\0\5\0\5\0\0\0\1\0\0\0\x02\0\0\0"s + std::string(8, '\0'), 0x02},
      {"\0\0\4\0\4\0\0\0\0\0\0\0\x06\0\0\0"s, std::nullopt},  // attributes marked not valid
      {"\0\0\4\0\5\0\0\0\1\0\0\0\x06\0\0\0"s, std::nullopt},  // level differs from version
      {"\0\0\6\0\6\0\0\0\1\0\0\0\x06\0\0\0"s, std::nullopt},  // unknown version
      {"\0\0\4\0\4\0\0\0\1\0"s, std::nullopt},                // cut short
      {"0x"s, std::nullopt},
      {"0x2g"s, std::nullopt},
      {"0x12345678901234567"s, std::nullopt},
      {"hello"s, std::nullopt},
      {""s, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto read = ParseDosAttrib(c.value);
    ASSERT_EQ(read.has_value(), c.attributes.has_value()) << c.value.size();
    if (read) {
      EXPECT_EQ(read->attributes, *c.attributes) << c.value.size();
    }
  }
}

TEST(DosAttribRecord, WritesANewRecordOrPatchesTheOldOne) {
  EXPECT_EQ(EncodeDosAttrib(0x21, ""),
            "\0\0\4\0\4\0\0\0\1\0\0\0\x21\0\0\0"s + std::string(16, '\0'));
  EXPECT_EQ(EncodeDosAttrib(0x21, "0x20"), EncodeDosAttrib(0x21, ""));  // bare text: a new record
  // A version 5 record with the normal bit (80h): only R, H, S, D and A change.
  const std::string v5 = "\0\0\5\0\5\0\0\0\1\0\0\0\xa0\0\0\0"s + "\1\2\3\4\5\6\7\x08"s;
  std::string expected = v5;
  expected[12] = '\x82';
  EXPECT_EQ(EncodeDosAttrib(0x02, v5), expected);
}

}  // namespace
}  // namespace vk::dos
