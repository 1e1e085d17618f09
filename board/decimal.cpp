#include "board/decimal.h"

namespace board {

std::string Decimal(std::int32_t n) {
  // Worked in unsigned: the most negative value has no positive counterpart.
  std::uint32_t rest = n < 0 ? 0U - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + rest % 10));
    rest /= 10;
  } while (rest != 0);
  if (n < 0) digits.insert(digits.begin(), '-');
  return digits;
}

}  // namespace board
