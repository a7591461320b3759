#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zellaro {

using TLayoutLines = std::vector<std::string>;

// The catalogue text carried in the binary.
[[nodiscard]] std::string_view EmbeddedCatalogueText();

// Splits text into lines (LF or CRLF); a final line break adds no empty line.
[[nodiscard]] TLayoutLines SplitLines(std::string_view text);

// The built-in catalogue as LayoutLines.
[[nodiscard]] TLayoutLines LoadCatalogue();

// Value of a catalogue digit, or -1 for any character that is not a decimal digit.
[[nodiscard]] constexpr int CatalogueDigit(char c) {
  return c >= '0' && c <= '9' ? c - '0' : -1;
}

// The number a text of decimal digits alone holds, leading zeros and all, or none: for an empty
// text, any other character, or a number above limit. Smaller in the browser's program than
// std::from_chars, whose sign and bases nothing here needs.
[[nodiscard]] std::optional<int> DecimalNumber(std::string_view text, int limit);

// The header line of the block of size n ("#4") and of its layout k ("[4-11").
[[nodiscard]] std::string SizeHeader(int n);
[[nodiscard]] std::string LayoutHeader(int n, int k);

// Joins pieces into one string. Built by appending: GCC 12 at -O3 reports a false -Wrestrict
// inside chains of std::string operator+.
[[nodiscard]] std::string Concat(std::initializer_list<std::string_view> pieces);

// Index of the first line equal to text as a whole line, or none.
[[nodiscard]] std::optional<std::size_t> FindLine(const TLayoutLines& lines, std::string_view text);

}  // namespace zellaro
