#pragma once
// What the grid tests share: the application object, a grid on a host window with its wrapper,
// and the stored property streams of the program's dialog templates.

#include "controls/grid/ZevGridCtrl.h"
#include "platform/component/ComponentHost.h"
#include "screens/ZevGrid.h"

#include "tests/support/QtApp.h"

#include <gtest/gtest.h>
#include <memory>

// A grid stream of the dialog templates: extent 238 × 291, stock mask 0x19, empty stock text,
// stock colours 0 and 0xC0C0C0, then the ten persisted properties.
inline std::vector<uint8_t> GridStream(std::vector<int32_t> props, uint8_t big, uint8_t wrap) {
  std::vector<uint8_t> b;
  auto put32 = [&b](uint32_t v) {
    for (int i = 0; i < 4; ++i)
      b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  put32(0);
  put32(0x00010000);
  put32(238);
  put32(291);
  put32(0x19);
  b.push_back(0);
  put32(0);
  put32(0xC0C0C0);
  for (int32_t p : props)
    put32(static_cast<uint32_t>(p));
  b.push_back(big);
  b.push_back(wrap);
  return b;
}

// The stream of most grids: 1 × 1, no fixed rows or columns, both scroll bars, no focus frame,
// free selection, column resizing.
inline std::vector<uint8_t> CommonGridStream() {
  return GridStream({1, 1, 0, 0, 3, 0, 0, 1}, 0, 0);
}

class GridTest : public ::testing::Test {
protected:
  void SetUp() override {
    zbtest::qtApp();
    host = std::make_unique<QWidget>();
    host->resize(640, 480);
    ctrl = new CZevGridCtrl(host.get());
    ctrl->setGeometry(0, 0, 400, 300);
    ASSERT_EQ(ctrl->InitNew(), 0);
    grid.Attach(ctrl, ctrl);
  }

  // A grid of rows × cols with the given fixed rows and columns, cell texts "r,c".
  void Fill(int rows, int cols, int fixedRows, int fixedCols) {
    grid.SetRows(rows);
    grid.SetCols(cols);
    grid.SetFixedRows(fixedRows);
    grid.SetFixedCols(fixedCols);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c)
        grid.SetTextMatrix(r, c, std::to_string(r) + "," + std::to_string(c));
  }

  // The texts of column c from row `from` on.
  std::vector<std::string> Column(int c, int from = 0) {
    std::vector<std::string> out;
    for (int r = from; r < grid.GetRows(); ++r)
      out.push_back(grid.GetTextMatrix(r, c));
    return out;
  }

  std::unique_ptr<QWidget> host;
  CZevGridCtrl* ctrl = nullptr;
  CZevGrid grid;
};
