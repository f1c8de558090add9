#pragma once
// The share of the screen document that binds the items to a working image, its field mapper
// and the screen description. The application's document derives from it and adds the labels
// of the language file, the mapper's extension lists and the main frame's hidden display mode.

#include "screens/model/ScreenDocument.h"

class CFieldMapper;

class CScreenDocumentBinding : public IScreenDocument {
public:
  // All three are the document's members; not owned.
  CScreenDocumentBinding(CSysData& work, CFieldMapper& mapper, CScreenDefs& screens)
      : m_work(work), m_mapper(mapper), m_screens(screens) {}

  CSysData& WorkData() override { return m_work; }
  int MapperGetText(std::string_view key, int row, std::string& text) override;
  int MapperSetText(std::string_view key, int row, const std::string& text) override;
  CScreenDefs& Screens() override { return m_screens; }
  int IsPortSelectable(int row) override;

protected:
  CSysData& m_work;
  CFieldMapper& m_mapper;
  CScreenDefs& m_screens;
};
