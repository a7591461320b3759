#include "model/Catalogue.h"

#include <algorithm>
#include <string>

namespace zellaro {

TLayoutLines SplitLines(std::string_view text) {
  TLayoutLines lines;
  // The catalogue has over a thousand lines; growing by doubling would hold two buffers at once.
  lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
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

std::string Concat(std::initializer_list<std::string_view> pieces) {
  std::size_t size = 0;
  for (const std::string_view piece : pieces) {
    size += piece.size();
  }
  std::string text;
  text.reserve(size);
  for (const std::string_view piece : pieces) {
    text.append(piece);
  }
  return text;
}

std::string SizeHeader(int n) {
  return Concat({"#", std::to_string(n)});
}

std::string LayoutHeader(int n, int k) {
  return Concat({"[", std::to_string(n), "-", std::to_string(k)});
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

std::optional<int> DecimalNumber(std::string_view text, int limit) {
  if (text.empty()) {
    return std::nullopt;
  }
  int value = 0;
  for (const char c : text) {
    const int digit = CatalogueDigit(c);
    if (digit < 0 || value > (limit - digit) / 10) {
      return std::nullopt;
    }
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace zellaro
