// The CSV reader and the four table loaders on arbitrary text: every input either loads or gives a
// TableError; nothing else may escape, and the grid may never hold more than the text can describe.
#include <cstdlib>

#include "FuzzSupport.h"
#include "core/CsvGrid.h"
#include "core/DataTables.h"

using namespace pellmoor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const CsvGrid grid = CsvGrid::Split(fuzz::Text(data, size));
  std::size_t cells = 0;
  for (int row = 0; row < grid.Rows(); ++row) {
    const int length = grid.RowLength(row);
    if (length >= grid.Columns() || !grid.Cell(length - 1 < 0 ? 0 : length - 1, row) != !length ||
        grid.Cell(length, row))
      std::abort();
    cells += static_cast<std::size_t>(length);
  }
  // Every cell takes at least one byte of the text (a comma, a line break or its own characters).
  if (cells > size || grid.Cell(0, grid.Rows() - 1)) std::abort();
  try {
    (void)LoadMonsterData(grid);
  } catch (const TableError&) {
  }
  try {
    (void)LoadItemData(grid);
  } catch (const TableError&) {
  }
  try {
    (void)LoadCharacterData(grid);
  } catch (const TableError&) {
  }
  try {
    (void)LoadFoodData(grid);
  } catch (const TableError&) {
  }
  return 0;
}
