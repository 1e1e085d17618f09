/*
 * Checks that board::Decimal writes any int32 exactly as std::to_string does: zero, one and
 * several digits, negatives and both ends of the range.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "board/decimal.h"

namespace {

TEST(Decimal, WritesWhatToStringWrites) {
  // The minimum is included because its magnitude has no positive int32, so negating it overflows.
  const std::int32_t cases[] = {0,
                                1,
                                9,
                                10,
                                15,
                                255,
                                1000,
                                -1,
                                -40,
                                std::numeric_limits<std::int32_t>::max(),
                                std::numeric_limits<std::int32_t>::min()};
  for (const std::int32_t n : cases) EXPECT_EQ(board::Decimal(n), std::to_string(n)) << n;
}

}  // namespace
