#include "core/CsvGrid.h"

#include <algorithm>

namespace pellmoor {

namespace {

bool IsCellBreak(char c) { return c == ',' || c == '\r' || c == '\n'; }

// The quoted rule at `start` (a double quote): one or more pieces, each a character other than a quote or
// a pair of quotes, then the closing quote. The longest such cell wins; when the line ends before a lone
// closing quote, the cell closes on the first quote of the last pair instead (what a backtracking matcher
// finds). Sets `contentEnd` to the position of the closing quote.
bool MatchQuoted(std::string_view line, size_t start, size_t& contentEnd) {
  size_t pos = start + 1;
  size_t pieces = 0;
  size_t lastPair = std::string_view::npos;
  while (pos < line.size()) {
    if (line[pos] != '"') {
      ++pos;
      ++pieces;
      continue;
    }
    if (pos + 1 < line.size() && line[pos + 1] == '"') {
      if (pieces > 0) lastPair = pos;
      pos += 2;
      ++pieces;
      continue;
    }
    if (pieces == 0) return false;
    contentEnd = pos;
    return true;
  }
  if (lastPair == std::string_view::npos) return false;
  contentEnd = lastPair;
  return true;
}

std::string CollapseQuotes(std::string_view cell) {
  std::string out;
  out.reserve(cell.size());
  for (size_t i = 0; i < cell.size(); ++i) {
    out.push_back(cell[i]);
    if (cell[i] == '"' && i + 1 < cell.size() && cell[i + 1] == '"') ++i;
  }
  return out;
}

}  // namespace

std::vector<std::string> CsvGrid::SplitLine(std::string_view line) {
  std::vector<std::string> cells;
  const size_t n = line.size();
  size_t pos = 0;
  while (pos < n) {
    const char c = line[pos];
    if (IsCellBreak(c)) {
      // An empty cell. Before a comma the comma is consumed; before a line break nothing is, and the
      // scan moves on by one character, so a break yields exactly one empty cell.
      cells.emplace_back();
      ++pos;
      continue;
    }
    size_t end = 0;
    if (c == '"' && MatchQuoted(line, pos, end)) {
      cells.emplace_back(line.substr(pos + 1, end - pos - 1));
      pos = end + 1;
    } else {
      end = pos;
      while (end < n && !IsCellBreak(line[end])) ++end;
      cells.emplace_back(line.substr(pos, end - pos));
      pos = end;
    }
    if (pos < n && line[pos] == ',') ++pos;
  }
  return cells;
}

CsvGrid::CsvGrid(int columns, int rows)
    : columns_(columns), rows_(rows), cells_(static_cast<size_t>(columns) * static_cast<size_t>(rows)) {}

CsvGrid CsvGrid::Split(std::string_view text) {
  std::vector<std::vector<std::string>> lines;
  size_t start = 0;
  while (true) {
    const size_t feed = text.find('\n', start);
    const std::string_view line = text.substr(start, feed == std::string_view::npos ? feed : feed - start);
    lines.push_back(SplitLine(line));
    if (feed == std::string_view::npos) break;
    start = feed + 1;
  }
  size_t width = 0;
  for (const auto& cells : lines) width = std::max(width, cells.size());

  CsvGrid grid(static_cast<int>(width) + 1, static_cast<int>(lines.size()) + 1);
  for (size_t y = 0; y < lines.size(); ++y) {
    for (size_t x = 0; x < lines[y].size(); ++x) {
      grid.cells_[y * grid.columns_ + x] = CollapseQuotes(lines[y][x]);
    }
  }
  return grid;
}

const std::string* CsvGrid::Cell(int column, int row) const {
  if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return nullptr;
  const auto& cell = cells_[static_cast<size_t>(row) * columns_ + column];
  return cell ? &*cell : nullptr;
}

}  // namespace pellmoor
