/*
 * Passes the items' text reads, text writes and port queries on to the bound field mapper and
 * returns its codes unchanged.
 */
#include "screens/model/ScreenDocumentBinding.h"

#include "fieldmap/FieldMapper.h"

int CScreenDocumentBinding::MapperGetText(std::string_view key, int row, std::string& text) {
  return m_mapper.GetText(key, row, text);
}

int CScreenDocumentBinding::MapperSetText(std::string_view key, int row, const std::string& text) {
  return m_mapper.SetText(key, row, text);
}

int CScreenDocumentBinding::IsPortSelectable(int row) {
  return m_mapper.IsPortSelectable(row);
}
