#pragma once
// What the grid framework tests share: the application object, a grid control on a host
// window, a fake document over a real working image, and a model/language folder of their own
// (Message.txt, systemdata.txt).

#include "tests/support/QtApp.h"
#include "shell/AppPaths.h"
#include "controls/grid/ZevGridCtrl.h"
#include "screens/FuncFormat.h"
#include "screens/SysDataGrid.h"
#include "tests/support/TempFolder.h"
#include "tests/screens/ItemTestUtil.h"

#include <QApplication>
#include <QLabel>
#include <gtest/gtest.h>
#include <memory>

using zbtest::TempFolder;


// A grid control of the size of a form's grid on its own host window.
inline CZevGridCtrl* NewGridCtrl(QWidget* host, QRect rect) {
  auto* ctrl = new CZevGridCtrl(host);
  ctrl->setGeometry(rect);
  ctrl->InitNew();
  return ctrl;
}

template <class T>
T& AddItem(CScreenSection& s, const std::string& caption, const std::string& db = "",
           const std::string& type = "") {
  auto item = std::make_unique<T>();
  item->m_caption = caption;
  item->m_dbName = db;
  item->m_type = type;
  T& ref = *item;
  s.m_items.push_back(std::move(item));
  return ref;
}

class GridFixture : public ::testing::Test {
protected:
  void SetUp() override {
    zbtest::qtApp();
    folder.write("M/L/Message.txt", "20301\t\tThis item cannot be set in this row.\r\n");
    AppPaths().Set(folder.path(), "M", "L");
    host = std::make_unique<QWidget>();
    host->resize(700, 500);
    ctrl = NewGridCtrl(host.get(), QRect(0, 40, 600, 300));
    grid = std::make_unique<CSysDataGrid>();
    grid->Attach(ctrl, ctrl);
    host->show();
  }
  void TearDown() override {
    grid.reset();
    host.reset();
  }

  CScreenSection& NewSection(const std::string& title) {
    auto s = std::make_unique<CScreenSection>();
    CScreenSection& ref = *s;
    doc.screens.m_sections[title] = std::move(s);
    return ref;
  }

  // Sets the grid up on the section; the function stays reachable as func.
  void Setup(const std::string& title, CMyGrid* h1 = nullptr, CMyGrid* h2 = nullptr,
             QLabel* desc = nullptr) {
    func = new CFuncFormat;
    grid->Setup(title, &doc, func, h1, h2, desc);
  }

  std::string Cell(int controlRow, int col) { return grid->GetTextMatrix(controlRow, col); }
  uint32_t Back(int controlRow, int col) {
    grid->SetRow(controlRow);
    grid->SetCol(col);
    return grid->GetCellBackColor();
  }
  uint32_t Fore(int controlRow, int col) {
    grid->SetRow(controlRow);
    grid->SetCol(col);
    return grid->GetCellForeColor();
  }
  zb::PictureRef Pict(int controlRow, int col) {
    grid->SetRow(controlRow);
    grid->SetCol(col);
    return grid->GetCellPicture();
  }

  TempFolder folder;
  FakeDocument doc;
  std::unique_ptr<QWidget> host;
  CZevGridCtrl* ctrl = nullptr;
  std::unique_ptr<CSysDataGrid> grid;
  CFuncFormat* func = nullptr;
};
