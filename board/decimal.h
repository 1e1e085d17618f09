#pragma once

#include <cstdint>
#include <string>

namespace board {

// `n` in decimal digits, as std::to_string writes it. The counts the game shows are short:
// std::to_string's table-driven formatting costs the browser game more code than they need.
std::string Decimal(std::int32_t n);

}  // namespace board
