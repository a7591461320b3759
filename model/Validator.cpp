/*
 * Reads a catalogue once from front to back and collects messages for the rules it breaks. Blocks
 * come in ascending board size; in a block the size header, the layout count, the layouts and a
 * closing "[" follow one another. Peek looks at the next line and Take consumes it, both through
 * the shared position pos_, so the order of calls decides what a line is checked as. A layout's
 * wall and cage lines are gathered first and then compared in CheckContent. Faults that leave the
 * next lines readable are recorded and reading goes on; others end the run with the messages so
 * far.
 */
#include "model/Validator.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <string_view>

#include "model/GameState.h"

namespace zellaro {

namespace {

constexpr std::string_view kAllowedCharacters = "0123456789#[-";

std::string CellText(int x, int y) {
  return Concat({"(", std::to_string(x), ",", std::to_string(y), ")"});
}

enum class NumberFault { kNone, kNotNumber, kLeadingZero };

// A decimal number without sign or leading zero; values past `limit` are clamped to limit + 1 so
// that a huge count never overflows.
NumberFault ParseNumber(std::string_view text, long limit, long& value) {
  // value is written only when the result is kNone. A caller that starts it at 0 and goes on after
  // kLeadingZero still sees 0, so a layout count of "05" also fails the test for at least 1.
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return CatalogueDigit(c) >= 0; })) {
    return NumberFault::kNotNumber;
  }
  if (text.size() > 1 && text.front() == '0') {
    return NumberFault::kLeadingZero;
  }
  // Nine digits fit even a 32-bit long, so longer texts are clamped without being parsed: with
  // limit 200, "1234567890" gives 201.
  if (text.size() > 9) {
    value = limit + 1;
    return NumberFault::kNone;
  }
  long parsed = 0;
  // The result needs no check, because the text is known to be one to nine digits here.
  std::from_chars(text.data(), text.data() + text.size(), parsed);
  value = std::min(parsed, limit + 1);
  return NumberFault::kNone;
}

class CatalogueChecker {
 public:
  // Keeps a reference, not a copy, so the lines must outlive the checker.
  explicit CatalogueChecker(const TLayoutLines& lines) : lines_(lines) {}

  std::vector<std::string> Run() {
    for (int n = kMinBoardSize; n <= kMaxBoardSize; ++n) {
      // A block that returns false leaves pos_ at a place where the next size header can't be
      // expected, so the remaining sizes are not tried.
      if (!CheckBlock(n)) {
        return messages_;
      }
    }
    if (pos_ < lines_.size()) {
      Fault("#8", Concat({"extra lines after the closing \"[\" of the last block (line ",
                          std::to_string(pos_ + 1), ")"}));
    }
    return messages_;
  }

 private:
  void Fault(const std::string& where, const std::string& rule) { messages_.push_back(where + ": " + rule); }

  // The pointer refers into lines_ itself and stays usable after Take has moved pos_ on;
  // CheckBlock relies on that for countLine.
  const std::string* Peek() const { return pos_ < lines_.size() ? &lines_[pos_] : nullptr; }

  // Consumes the next line (the caller has peeked it) and checks its characters.
  const std::string& Take(const std::string& where) {
    const std::string& line = lines_[pos_];
    // Advancing first turns pos_ into the 1-based number of the line just taken, as the messages
    // below print it. Code that only peeked has to print pos_ + 1.
    ++pos_;
    if (line.empty()) {
      Fault(where, Concat({"line ", std::to_string(pos_), " is empty"}));
    }
    for (const char c : line) {
      if (kAllowedCharacters.find(c) == std::string_view::npos) {
        Fault(where,
              Concat({"line ", std::to_string(pos_), " holds a character other than digits and \"#[-\""}));
        // One message per line is enough, however many bad characters it holds.
        break;
      }
    }
    return line;
  }

  // False when the structure is broken so badly that reading on would only repeat the fault.
  bool CheckBlock(int n) {
    const std::string block = SizeHeader(n);
    const std::string* header = Peek();
    if (header == nullptr || *header != block) {
      Fault(block, Concat({"expected size header \"", block, "\" at line ", std::to_string(pos_ + 1),
                           " (blocks 3..8 in ascending order)"}));
      return false;
    }
    Take(block);
    const std::string* countLine = Peek();
    if (countLine == nullptr) {
      Fault(block, "layout count line missing");
      return false;
    }
    Take(block);
    long m = 0;
    // A layout takes at least its header line, so a count above the number of lines can't be met.
    // The bound also keeps a huge count from sizing the seen table below.
    const long limit = static_cast<long>(lines_.size());
    switch (ParseNumber(*countLine, limit, m)) {
      case NumberFault::kNotNumber:
        Fault(block, "layout count \"" + *countLine + "\" is not a number");
        return false;
      case NumberFault::kLeadingZero:
        Fault(block, "layout count \"" + *countLine + "\" has a leading zero");
        break;
      case NumberFault::kNone: break;
    }
    if (m < 1) {
      Fault(block, "layout count must be at least 1");
      return false;
    }
    if (m > limit) {
      Fault(block, "layout count " + *countLine + " exceeds what the catalogue could hold");
      return false;
    }
    // Indexed by layout number, with slot 0 unused; it counts how often a header 1..m turned up.
    std::vector<int> seen(static_cast<std::size_t>(m) + 1, 0);
    int layouts = 0;
    while (true) {
      const std::string* line = Peek();
      if (line == nullptr) {
        Fault(block, "missing closing \"[\" at the end of the catalogue");
        return false;
      }
      // Only the bare "[" closes a block; a longer line starting with "[" goes to CheckLayout as a
      // header.
      if (*line == "[") {
        Take(block);
        break;
      }
      if (!line->starts_with('[')) {
        Fault(block, Concat({"line ", std::to_string(pos_ + 1), " \"", *line,
                             "\" is neither a layout header nor the closing \"[\""}));
        return false;
      }
      if (!CheckLayout(n, static_cast<int>(m), block, seen)) {
        return false;
      }
      // Counts headers whatever their number. With a count of 3 and layouts 1, 2, 2 the totals
      // agree, and it is the seen table that reports 2 as repeated and 3 as missing.
      ++layouts;
    }
    for (std::size_t k = 1; k < seen.size(); ++k) {
      if (seen[k] == 0) {
        Fault(block, Concat({"layout [", std::to_string(n), "-", std::to_string(k), "] missing"}));
      }
    }
    if (layouts != m) {
      Fault(block,
            Concat({"layout count ", std::to_string(m), " but ", std::to_string(layouts), " layouts"}));
    }
    return true;
  }

  // Takes the header, then 2n wall lines, then cage lines up to the next line starting with "[",
  // which it leaves for CheckBlock. Returns false only when the header can't be read or a "#" line
  // turns up among the cages; faults in the content don't stop the block.
  bool CheckLayout(int n, int m, const std::string& block, std::vector<int>& seen) {
    const std::string& header = Take(block);
    const std::string prefix = Concat({"[", std::to_string(n), "-"});
    if (!header.starts_with(prefix)) {
      Fault(block, Concat({"layout header \"", header, "\" is not of the form \"", prefix, "k\""}));
      return false;
    }
    long k = 0;
    const std::string_view numberText = std::string_view(header).substr(prefix.size());
    // The stored header has no closing bracket: the line "[4-3" becomes "[4-3]" in messages.
    const std::string where = header + "]";
    switch (ParseNumber(numberText, m, k)) {
      case NumberFault::kNotNumber:
        Fault(block, Concat({"layout header \"", header, "\" is not of the form \"", prefix, "k\""}));
        return false;
      case NumberFault::kLeadingZero: Fault(where, "layout number has a leading zero"); break;
      case NumberFault::kNone: break;
    }
    // A number beyond m arrives clamped to m + 1 and fails here, before it can index seen.
    // Comparing with exactly 2 reports a header once even if it occurs three times.
    if (k < 1 || k > m) {
      Fault(where, Concat({"layout number out of range 1..", std::to_string(m)}));
    } else if (++seen[static_cast<std::size_t>(k)] == 2) {
      Fault(where, "layout header appears more than once");
    }

    const int lineCount = 2 * n;
    std::vector<std::string> wallLines;
    for (int i = 0; i < lineCount; ++i) {
      const std::string* line = Peek();
      // Wall and cage lines are both bare digits, so this catches a shortage only when a header or
      // the end comes too early. With one wall line left out and cages following, the first cage
      // line is read as a wall line.
      if (line == nullptr || line->starts_with('[') || line->starts_with('#')) {
        Fault(where, Concat({"has ", std::to_string(i), " wall lines, needs ", std::to_string(lineCount)}));
        SkipCageLines(where);
        return true;
      }
      wallLines.push_back(Take(where));
    }
    std::vector<std::string> cageLines;
    while (const std::string* line = Peek()) {
      if (line->starts_with('[')) {
        break;
      }
      if (line->starts_with('#')) {
        Fault(block, "missing closing \"[\" before \"" + *line + "\"");
        return false;
      }
      cageLines.push_back(Take(where));
    }
    CheckContent(n, where, wallLines, cageLines);
    return true;
  }

  void SkipCageLines(const std::string& where) {
    while (const std::string* line = Peek()) {
      if (line->starts_with('[') || line->starts_with('#')) {
        return;
      }
      Take(where);
    }
  }

  // Reads one wall line into walls[i][d]; false when the line is malformed.
  bool CheckWallLine(int n, const std::string& where, const std::string& name, const std::string& line,
                     TGrid& walls, int i) {
    // A lone "0" stands for a line without inner walls.
    if (line == "0") {
      return true;
    }
    // An empty line makes the walls unreadable but gets no message here, since Take has already
    // reported it.
    bool good = !line.empty();
    for (const char c : line) {
      const int digit = CatalogueDigit(c);
      if (digit == 0) {
        Fault(where, name + " \"" + line + "\" mixes \"0\" with other digits");
        // Digit d is the wall between cells d and d + 1 of the line, so n itself, the board's
        // edge, is not allowed. On a board of 6, "25" sets walls between 2 and 3 and between 5 and
        // 6.
        good = false;
      } else if (digit < 0 || digit >= n) {
        Fault(where, name + " \"" + line + "\" holds wall digit outside 1.." + std::to_string(n - 1));
        good = false;
      } else if (At(walls, i, digit) != 0) {
        Fault(where, name + " \"" + line + "\" repeats wall digit " + std::string(1, c));
        good = false;
      } else {
        At(walls, i, digit) = 1;
      }
    }
    return good;
  }

  // Checks one cage line's shape; on success fills cells and returns true.
  bool CheckCageLine(int n, const std::string& where, const std::string& line, std::vector<TCell>& cells) {
    const std::string name = Concat({"cage line \"", line, "\""});
    // Two digits make a cell, x before y. Rejecting the empty line here is also what lets
    // cells.front() below be called.
    if (line.empty() || line.size() % 2 != 0 || line.size() > 2 * static_cast<std::size_t>(kMaxCageCells)) {
      Fault(where, name + " must hold 2, 4, 6 or 8 digits (1 to 4 cells)");
      return false;
    }
    for (std::size_t i = 0; i < line.size(); i += 2) {
      const int x = CatalogueDigit(line[i]);
      const int y = CatalogueDigit(line[i + 1]);
      if (x < 1 || x > n || y < 1 || y > n) {
        Fault(where, name + " has a cell off the board (digits must be 1.." + std::to_string(n) + ")");
        // Returning false may leave cells partly filled; CheckContent then drops the whole line.
        return false;
      }
      const TCell cell{x, y};
      if (std::find(cells.begin(), cells.end(), cell) != cells.end()) {
        Fault(where, name + " repeats cell " + CellText(x, y));
        return false;
      }
      cells.push_back(cell);
    }
    const TCell clue = cells.front();
    // Lying right of or below the first cell already implies being connected and having the clue
    // cell on top, so two-cell cages skip the general checks. A wrong shape is reported but still
    // returns true, because its cells count for the coverage.
    if (cells.size() == 2) {
      const TCell second = cells[1];
      const bool right = second.X == clue.X + 1 && second.Y == clue.Y;
      const bool below = second.X == clue.X && second.Y == clue.Y + 1;
      if (!right && !below) {
        Fault(where, name + ": the second cell of a two-cell cage must lie right of or below the first");
      }
      return true;
    }
    for (const TCell& cell : cells) {
      // "211222" passes, as its clue (2,1) lies above the others; "122122" fails, because (2,1)
      // lies above its clue (1,2).
      if (cell.Y < clue.Y || (cell.Y == clue.Y && cell.X < clue.X)) {
        Fault(where, name + ": the clue cell (first pair) must be the topmost, then leftmost cell");
        break;
      }
    }
    // Flood fill from the clue cell over the cage's own cells.
    std::vector<bool> reached(cells.size(), false);
    reached[0] = true;
    // Passes repeat until one adds nothing, so the order of the cells doesn't matter. In "112133"
    // cell (2,1) is reached from (1,1), but (3,3) is at distance 3 from that cell and 4 from the
    // clue, and stays unreached.
    for (bool grew = true; grew;) {
      grew = false;
      for (std::size_t a = 0; a < cells.size(); ++a) {
        for (std::size_t b = 0; b < cells.size(); ++b) {
          const int distance = std::abs(cells[a].X - cells[b].X) + std::abs(cells[a].Y - cells[b].Y);
          if (reached[a] && !reached[b] && distance == 1) {
            reached[b] = true;
            grew = true;
          }
        }
      }
    }
    if (std::find(reached.begin(), reached.end(), false) != reached.end()) {
      Fault(where, name + " is not orthogonally connected");
    }
    return true;
  }

  // Expects exactly 2n wall lines, rows first and then columns; CheckLayout calls it only with
  // that many.
  void CheckContent(int n, const std::string& where, const std::vector<std::string>& wallLines,
                    const std::vector<std::string>& cageLines) {
    TGrid rightWalls{};   // [y][x], as the row lines give them
    TGrid bottomWalls{};  // [x][y], as the column lines give them
    bool wallsReadable = true;
    for (int i = 1; i <= n; ++i) {
      // The &= has no short circuit, so later lines are still checked and reported after a bad
      // one.
      wallsReadable &= CheckWallLine(n, where, Concat({"row wall line ", std::to_string(i)}),
                                     wallLines[static_cast<std::size_t>(i - 1)], rightWalls, i);
    }
    for (int i = 1; i <= n; ++i) {
      wallsReadable &= CheckWallLine(n, where, Concat({"column wall line ", std::to_string(i)}),
                                     wallLines[static_cast<std::size_t>(n + i - 1)], bottomWalls, i);
    }

    if (cageLines.size() > static_cast<std::size_t>(kMaxCages)) {
      Fault(where, Concat({"has ", std::to_string(cageLines.size()), " cages, at most ",
                           std::to_string(kMaxCages), " fit the cage table"}));
    }
    // Holds the 1-based number of the cage line covering a cell, 0 for none. On an overlap the
    // first cage keeps the cell.
    TGrid owner{};
    bool coverageExact = true;
    int cageNumber = 0;
    for (const std::string& line : cageLines) {
      ++cageNumber;
      std::vector<TCell> cells;
      if (!CheckCageLine(n, where, line, cells)) {
        coverageExact = false;
        continue;
      }
      for (const TCell& cell : cells) {
        int& slot = At(owner, cell);
        if (slot != 0) {
          Fault(where, Concat({"cell ", CellText(cell.X, cell.Y), " lies in more than one cage"}));
          coverageExact = false;
        } else {
          slot = cageNumber;
        }
      }
    }
    for (int y = 1; y <= n; ++y) {
      for (int x = 1; x <= n; ++x) {
        if (At(owner, x, y) == 0) {
          Fault(where, Concat({"cell ", CellText(x, y), " lies in no cage"}));
          coverageExact = false;
        }
      }
    }
    // Comparing walls with cages makes sense only if both were read completely; otherwise one bad
    // line would bring a string of follow-up messages.
    if (!wallsReadable || !coverageExact) {
      return;
    }
    for (int y = 1; y <= n; ++y) {
      for (int x = 1; x < n; ++x) {
        const bool apart = At(owner, x, y) != At(owner, x + 1, y);
        const bool wall = At(rightWalls, y, x) != 0;
        if (apart != wall) {
          Fault(where, std::string(wall ? "wall" : "no wall") + " right of cell " + CellText(x, y) +
                           ": walls must outline the cages");
        }
      }
    }
    for (int x = 1; x <= n; ++x) {
      for (int y = 1; y < n; ++y) {
        const bool apart = At(owner, x, y) != At(owner, x, y + 1);
        const bool wall = At(bottomWalls, x, y) != 0;
        if (apart != wall) {
          Fault(where, std::string(wall ? "wall" : "no wall") + " below cell " + CellText(x, y) +
                           ": walls must outline the cages");
        }
      }
    }
  }

  const TLayoutLines& lines_;
  std::size_t pos_ = 0;
  std::vector<std::string> messages_;
};

}  // namespace

std::vector<std::string> ValidateCatalogue(const TLayoutLines& lines) {
  return CatalogueChecker(lines).Run();
}

}  // namespace zellaro
