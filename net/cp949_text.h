#pragma once
// Where CP949 characters begin and end. A lead byte 0x81-0xFE takes the
// next byte as its trail, which may lie in the ASCII letters (0x41-0x5A,
// 0x61-0x7A), so a boundary is only known by scanning from the start.
#include <cstddef>
#include <cstdint>
#include <string_view>

// The bytes of the character that starts at `at`: 2 for a lead byte with a
// trail after it, else 1.
size_t Cp949CharSize(std::string_view text, size_t at);
// The longest prefix of at most `limit` bytes that ends on a character
// boundary.
size_t Cp949Cut(std::string_view text, size_t limit);
// Where the last character of the text begins; 0 for an empty text.
size_t Cp949LastCharStart(std::string_view text);
