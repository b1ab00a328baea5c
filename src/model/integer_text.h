#pragma once
// The integer text rule: how a text (an INI value, or a number the user typed) becomes a
// 32-bit signed integer. Leading spaces, one optional sign, then decimal digits or a
// hexadecimal prefix ("$", "x", "X", "0x", "0X") with hex digits, and nothing after the digits.
// Anything else, or a value out of range, yields `fallback`.

#include <cstdint>
#include <string_view>

std::int32_t IntegerFromText(std::string_view text, std::int32_t fallback);
