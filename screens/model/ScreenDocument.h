#pragma once
// What the screen items need of the system data document and its main frame: the working
// image, the field mapper's keys, the labels of the language file, the screen description and
// the hidden display mode. The application's document implements it and installs itself with
// SetScreenDocument when it is created; tests install a document of their own.

#include <string>
#include <string_view>
#include <vector>

class CSysData;
class CScreenDefs;

class IScreenDocument {
public:
  virtual ~IScreenDocument() = default;

  // The working image (CPC470Doc::m_workData).
  virtual CSysData& WorkData() = 0;
  // The field mapper (CPC470Doc::m_mapper): the text of the field bound to key at row, and the
  // store of text into it. 0, or a message number (21001, 21002, 20000 + code; 20099 for an
  // unknown key). On an error text is not meaningful.
  virtual int MapperGetText(std::string_view key, int row, std::string& text) = 0;
  virtual int MapperSetText(std::string_view key, int row, const std::string& text) = 0;
  // Appends the entries ("<extension number>:<name>") of the mapper's extension list named
  // list: "DssExtension", "HurryExtension", "VMExtension", "PhantomExtension",
  // "FloatingExtension"; any other name appends nothing.
  virtual void ListExtensions(std::string_view list, std::vector<std::string>& out) = 0;
  // The text of key in the language section named by title (CPC470Doc::GetLabel): the key
  // itself when there is no such text.
  virtual std::string GetLabel(const std::string& key, const std::string& title) = 0;
  // The screen description (CPC470Doc::m_screens).
  virtual CScreenDefs& Screens() = 0;
  // The main frame's hidden display mode (CMainFrame::m_bUnmaskCells).
  virtual bool UnmaskCells() = 0;
  // The field mapper's port test (CFieldMapper::IsPortSelectable) for a grid row: 1 when the
  // row's port may be chosen. A document without a mapper lets every row be chosen.
  virtual int IsPortSelectable(int /*row*/) { return 1; }
};

// The document the items use (null until one is installed).
IScreenDocument* ScreenDocument();
// Installs doc (not owned); null removes it.
void SetScreenDocument(IScreenDocument* doc);
