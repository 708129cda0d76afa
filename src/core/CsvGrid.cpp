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

CsvGrid CsvGrid::Split(std::string_view text) {
  CsvGrid grid;
  size_t width = 0;
  size_t start = 0;
  while (true) {
    const size_t feed = text.find('\n', start);
    const std::string_view line = text.substr(start, feed == std::string_view::npos ? feed : feed - start);
    grid.rowStart_.push_back(grid.cells_.size());
    std::vector<std::string> cells = SplitLine(line);
    width = std::max(width, cells.size());
    for (std::string& cell : cells) grid.cells_.push_back(CollapseQuotes(cell));
    if (feed == std::string_view::npos) break;
    start = feed + 1;
  }
  grid.rowStart_.push_back(grid.cells_.size());  // the empty last row
  grid.rowStart_.push_back(grid.cells_.size());
  grid.columns_ = static_cast<int>(width) + 1;
  grid.rows_ = static_cast<int>(grid.rowStart_.size()) - 1;
  return grid;
}

int CsvGrid::RowLength(int row) const {
  if (row < 0 || row >= rows_) return 0;
  const auto r = static_cast<size_t>(row);
  return static_cast<int>(rowStart_[r + 1] - rowStart_[r]);
}

const std::string* CsvGrid::Cell(int column, int row) const {
  if (column < 0 || column >= RowLength(row)) return nullptr;
  return &cells_[rowStart_[static_cast<size_t>(row)] + static_cast<size_t>(column)];
}

}  // namespace pellmoor
