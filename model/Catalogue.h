#pragma once

#include <cstddef>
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

// Index of the first line equal to text as a whole line, or none.
[[nodiscard]] std::optional<std::size_t> FindLine(const TLayoutLines& lines, std::string_view text);

}  // namespace zellaro
