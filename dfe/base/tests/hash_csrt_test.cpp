#include "dfe/base/hash_csrt.h"

#include <gtest/gtest.h>

namespace dfe {
namespace {

TEST(ObterHashCSRT, VetorConhecido) {
  EXPECT_EQ(ObterHashCSRT("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO", "41180678393592000146558900000006041028190697"),
            "aWv6LeEM4X6u4+qBI2OYZ8grigw=");
  // Accented characters are hashed as their Windows-1252 bytes.
  EXPECT_EQ(ObterHashCSRT("CSRTçã", "123"), "rrJTlpCyHiXP5F/Mi8W2jUKip5g=");
  EXPECT_EQ(ObterHashCSRT("", "").size(), 28u);
}

}  // namespace
}  // namespace dfe
