// Building a setting form's grid from the largest section (700 rows: the speed-dial names)
// over a working image, and painting it once: a fresh grid per run, offscreen. Aim: under
// 100 ms per build and paint.

#include "controls/grid/ZevGridCtrl.h"
#include "screens/FuncFormat.h"
#include "screens/SysDataGrid.h"
#include "tests/screens/ItemTestUtil.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

const char* const kName16 = "adb_spdname[DDB_SZSPDDIAL].m_asc[16]";

QApplication& App() {
  static int argc = 1;
  static char name[] = "grid_build_bench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// A section of 700 rows: the row number, the name, a check cell and two mapped columns.
void FillSection(FakeDocument& doc, int rows) {
  auto s = std::make_unique<CScreenSection>();
  auto add = [&](std::unique_ptr<CScreenItem> item, const char* caption, const char* db,
                 const char* type) {
    item->m_caption = caption;
    item->m_dbName = db;
    item->m_type = type;
    s->m_items.push_back(std::move(item));
  };
  add(std::make_unique<CScreenItem>(), "No.", "", "");
  add(std::make_unique<CEditItem>(), "Name", kName16, "");
  add(std::make_unique<CCheckItem>(), "Secret", "", "Secret");
  add(std::make_unique<CEditItem>(), "Number", "", "Number");
  add(std::make_unique<CEditItem>(), "Group", "", "Group");
  s->m_sortCols = 1;
  CEditItem writer;
  writer.m_dbName = kName16;
  for (int r = 0; r < rows; ++r) {
    s->m_rowCaptions.push_back(std::to_string(r));
    writer.SetText(nullptr, r, 1, "Name " + std::to_string(r));
    doc.mapperTexts[{"Secret", r}] = r % 3 ? "0" : "1";
    doc.mapperTexts[{"Number", r}] = std::to_string(4000000 + r);
    doc.mapperTexts[{"Group", r}] = std::to_string(r % 8);
  }
  doc.screens.m_sections["Speed Dial Names"] = std::move(s);
}

void BM_BuildAndPaintLargestSection(benchmark::State& state) {
  App();
  FakeDocument doc;
  FillSection(doc, static_cast<int>(state.range(0)));
  QWidget host;
  host.resize(800, 600);
  host.show();
  for (auto _ : state) {
    auto* ctrl = new CZevGridCtrl(&host);
    ctrl->setGeometry(0, 0, 780, 560);
    ctrl->InitNew();
    ctrl->show();
    {
      CSysDataGrid grid;
      grid.Attach(ctrl, ctrl);
      grid.Setup("Speed Dial Names", &doc, new CFuncFormat, nullptr, nullptr, nullptr);
      ctrl->repaint();
      benchmark::DoNotOptimize(grid.GetRows());
      grid.DestroyEditors();
    }
    delete ctrl;
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildAndPaintLargestSection)->Arg(100)->Arg(700)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
