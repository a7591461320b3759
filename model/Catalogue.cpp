#include "model/Catalogue.h"

#include <algorithm>

namespace zellaro {

TLayoutLines SplitLines(std::string_view text) {
  TLayoutLines lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    lines.emplace_back(line);
    if (end == std::string_view::npos) {
      break;
    }
    text.remove_prefix(end + 1);
  }
  return lines;
}

TLayoutLines LoadCatalogue() {
  return SplitLines(EmbeddedCatalogueText());
}

std::optional<std::size_t> FindLine(const TLayoutLines& lines, std::string_view text) {
  const auto it = std::find(lines.begin(), lines.end(), text);
  if (it == lines.end()) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(it - lines.begin());
}

}  // namespace zellaro
