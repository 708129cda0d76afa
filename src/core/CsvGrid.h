// The reader of the game's comma-separated tables: a text becomes a grid of cells indexed [column, row].
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pellmoor {

class CsvGrid {
 public:
  // The cells of one line. At each position the first rule that fits wins, then one comma after it is
  // consumed: an empty cell before a comma, carriage return or line feed; a quoted cell (the text between
  // the quotes, doubled quotes kept doubled); a plain cell up to the next comma or line break. So "a,b,"
  // gives two cells, an empty line none, and a carriage return at the end adds one empty cell.
  static std::vector<std::string> SplitLine(std::string_view line);

  // Splits the text at every line feed into L lines; W is the most cells any line has. The grid has
  // W + 1 columns and L + 1 rows: the last column, the last row and the cells past the end of a shorter
  // line hold no string. Doubled quotes in a cell become single ones.
  static CsvGrid Split(std::string_view text);

  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  // The number of records a loader reads: the last row index, which equals the number of lines.
  int RowUpperBound() const { return rows_ - 1; }

  // The cell's text, or nullptr when the cell holds no string (also outside the grid).
  const std::string* Cell(int column, int row) const;
  // How many cells of a row hold a string: those from column 0 up to the end of its line.
  int RowLength(int row) const;

 private:
  CsvGrid() = default;

  int columns_ = 0;
  int rows_ = 0;
  // Only the cells the lines have, row after row, so memory follows the text and not the widest line
  // times the number of lines (a long line of commas over many empty lines would take gigabytes).
  std::vector<std::string> cells_;
  std::vector<std::size_t> rowStart_;  // rows_ + 1 offsets into cells_; the last row is always empty
};

}  // namespace pellmoor
