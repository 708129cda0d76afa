/*
 * Pins down how CsvGrid turns text into cells, first for a single line through SplitLine and then
 * for a whole text through Split and Cell. SplitLine gives the bare list of cells, with doubled
 * quotes still doubled. The grid reduces those quotes to one, adds a spare column and row at the
 * end, and answers null wherever a line has no cell. The last test bounds the memory a lopsided
 * text may take.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CsvGrid.h"
#include "support/AllocCounter.h"

namespace pellmoor {
namespace {

using Cells = std::vector<std::string>;

struct LineCase {
  const char* what;
  std::string line;
  Cells cells;
};

class SplitLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(SplitLineTest, GivesTheCellsOfTheLine) {
  const LineCase& c = GetParam();
  EXPECT_EQ(CsvGrid::SplitLine(c.line), c.cells) << c.what;
}

// The odd rows follow from what ends a cell. In "a""b the first quote of the pair closes the cell
// a, and the rest, "b, has no closing quote and so stays a plain cell with its quote. A carriage
// return outside quotes ends a cell and adds an empty one, so a\rb gives three.
INSTANTIATE_TEST_SUITE_P(
    Rules, SplitLineTest,
    testing::Values(
        LineCase{"plain cells", "1000,Slime,1", {"1000", "Slime", "1"}},
        LineCase{"two commas leave an empty cell", "a,,b", {"a", "", "b"}},
        LineCase{"a trailing comma adds no cell", "a,b,", {"a", "b"}},
        LineCase{"a leading comma is an empty cell", ",a", {"", "a"}},
        LineCase{"an empty line has no cells", "", {}},
        LineCase{"a lone carriage return is one empty cell", "\r", {""}},
        LineCase{"a carriage return at the end adds an empty cell", "a,b\r", {"a", "b", ""}},
        LineCase{"a comma before the carriage return still adds one", "a,\r", {"a", ""}},
        LineCase{"a carriage return inside splits the line", "a\rb", {"a", "", "b"}},
        LineCase{"a quoted cell keeps its comma", "\"Slime, Big\",2", {"Slime, Big", "2"}},
        LineCase{"doubled quotes stay doubled in the line", "\"say \"\"hi\"\"\",x", {"say \"\"hi\"\"", "x"}},
        LineCase{"blanks are part of plain cells", " 12 , a", {" 12 ", " a"}},
        LineCase{"an empty quoted pair is a plain cell", "\"\",a", {"\"\"", "a"}},
        LineCase{"a quote inside a plain cell is kept", "a\"b,c", {"a\"b", "c"}},
        LineCase{"an unclosed quote is a plain cell", "\"ab,c", {"\"ab", "c"}},
        LineCase{"an unclosed quote closes on the last doubled quote", "\"a\"\"b", {"a", "\"b"}},
        LineCase{"text after a closing quote starts a new cell", "\"a\"b,c", {"a", "b", "c"}},
        LineCase{"a quoted cell may hold a carriage return", "\"a\rb\",c", {"a\rb", "c"}}));

// Cell takes the column first, then the row. Columns() is the widest line plus one, here 2 + 1,
// and Rows() the number of lines plus one, here 3 + 1. RowUpperBound() is the last row index,
// which equals the number of lines.
TEST(CsvGridSplit, ThreeLinesGiveThreeRowsAndAnEmptyLastRowAndColumn) {
  const CsvGrid grid = CsvGrid::Split("1,a\n2,b\n3,c");
  EXPECT_EQ(grid.Columns(), 3);
  EXPECT_EQ(grid.Rows(), 4);
  EXPECT_EQ(grid.RowUpperBound(), 3);
  ASSERT_NE(grid.Cell(1, 2), nullptr);
  EXPECT_EQ(*grid.Cell(1, 2), "c");
  for (int row = 0; row < 4; ++row) EXPECT_EQ(grid.Cell(2, row), nullptr) << "last column, row " << row;
  for (int column = 0; column < 3; ++column) EXPECT_EQ(grid.Cell(column, 3), nullptr) << "last row";
}

TEST(CsvGridSplit, AFinalLineFeedAddsARowWithoutCells) {
  // The text after the last line feed counts as a fourth, empty line. It raises the bound to 4,
  // which a loader going by RowUpperBound() meets as a row without cells.
  const CsvGrid grid = CsvGrid::Split("1,a\n2,b\n3,c\n");
  EXPECT_EQ(grid.RowUpperBound(), 4);
  EXPECT_EQ(grid.Columns(), 3);
  EXPECT_EQ(grid.Cell(0, 3), nullptr);
}

TEST(CsvGridSplit, AShortLineLeavesItsMissingCellsEmpty) {
  // The first line has four cells, so the grid has 4 + 1 columns; the shorter lines answer null
  // from where they end.
  const CsvGrid grid = CsvGrid::Split("1,a,b,c\n2\n3,x");
  EXPECT_EQ(grid.Columns(), 5);
  ASSERT_NE(grid.Cell(0, 1), nullptr);
  EXPECT_EQ(*grid.Cell(0, 1), "2");
  EXPECT_EQ(grid.Cell(1, 1), nullptr);
  EXPECT_EQ(grid.Cell(3, 2), nullptr);
  ASSERT_NE(grid.Cell(3, 0), nullptr);
  EXPECT_EQ(*grid.Cell(3, 0), "c");
}

TEST(CsvGridSplit, CarriageReturnsAddAnEmptyCellButNeverEnterOne) {
  const CsvGrid grid = CsvGrid::Split("1,a\r\n2,b\r\n3,c");
  EXPECT_EQ(grid.Columns(), 4);  // widest line: 1, a and the empty cell of the carriage return
  EXPECT_EQ(grid.RowUpperBound(), 3);
  ASSERT_NE(grid.Cell(1, 0), nullptr);
  EXPECT_EQ(*grid.Cell(1, 0), "a");
  ASSERT_NE(grid.Cell(2, 0), nullptr);
  // An empty cell is an empty string, while a missing one is null; callers have to tell the two
  // apart.
  EXPECT_EQ(*grid.Cell(2, 0), "");
  EXPECT_EQ(grid.Cell(2, 2), nullptr);  // the last line has no carriage return
}

TEST(CsvGridSplit, DoubledQuotesBecomeOneInTheGrid) {
  const CsvGrid grid = CsvGrid::Split("\"say \"\"hi\"\"\",\"a,b\"");
  ASSERT_NE(grid.Cell(0, 0), nullptr);
  EXPECT_EQ(*grid.Cell(0, 0), "say \"hi\"");
  EXPECT_EQ(*grid.Cell(1, 0), "a,b");
}

TEST(CsvGridSplit, AnEmptyTextIsOneLineWithoutCells) {
  // No cells and one line, each plus one, give a single spare column.
  const CsvGrid grid = CsvGrid::Split("");
  EXPECT_EQ(grid.RowUpperBound(), 1);
  EXPECT_EQ(grid.Columns(), 1);
  EXPECT_EQ(grid.Cell(0, 0), nullptr);
}

// Indexes that are negative or too large answer null just like a missing cell, so one null check
// covers both.
TEST(CsvGridSplit, CellsOutsideTheGridHoldNoString) {
  const CsvGrid grid = CsvGrid::Split("a");
  EXPECT_EQ(grid.Cell(-1, 0), nullptr);
  EXPECT_EQ(grid.Cell(0, -1), nullptr);
  EXPECT_EQ(grid.Cell(7, 0), nullptr);
  EXPECT_EQ(grid.Cell(0, 7), nullptr);
}

// A wide line and many short ones: a grid sized widest line x lines would hold 8 K x 8 K cells (2.5 GB)
// for 16 KB of text. What the reader allocates must grow with the text, not with that product.
TEST(CsvGridSplit, MemoryGrowsWithTheTextNotWithWidthTimesLines) {
  // The first line has 8192 commas and so 8192 empty cells, as a trailing comma adds none. The
  // 8192 line feeds make 8193 lines.
  const std::string text = std::string(8 * 1024, ',') + std::string(8 * 1024, '\n');
  const alloc::Ceiling ceiling(64 * 1024 * 1024);
  // Opened after the text is built, so the text's own memory is not counted.
  const alloc::Scope scope;
  const CsvGrid grid = CsvGrid::Split(text);
  // For 16384 characters the limit is 3,276,800 bytes, far below one byte for each of the
  // 67,108,864 cells of the full product.
  EXPECT_LT(scope.AllocatedBytes(), 200 * text.size());
  EXPECT_EQ(grid.Columns(), 8 * 1024 + 1);
  EXPECT_EQ(grid.RowUpperBound(), 8 * 1024 + 1);
  ASSERT_NE(grid.Cell(8 * 1024 - 1, 0), nullptr);
  EXPECT_EQ(*grid.Cell(8 * 1024 - 1, 0), "");
  EXPECT_EQ(grid.Cell(8 * 1024, 0), nullptr);
  EXPECT_EQ(grid.Cell(0, 1), nullptr);
}

}  // namespace
}  // namespace pellmoor
