/*
 * Turns a form's choice of key tables into mark and check calls on the document's field mapper.
 * Without a document or a mapper nothing is marked and the check returns 0, which reads as no
 * failure.
 */
#include "forms/base/KeyTableGuard.h"

#include "fieldmap/FieldMapper.h"
#include "screens/model/PC470Doc.h"

void MarkKeyTables(CPC470Doc* doc, KeyTables tables) {
  if (doc == nullptr || doc->m_mapper == nullptr)
    return;
  CFieldMapper& m = *doc->m_mapper;
  switch (tables) {
  case KeyTables::CoKeys:
    m.MarkCoKeys();
    break;
  case KeyTables::PfKeys:
    m.MarkPfKeys();
    break;
  case KeyTables::DssConsoles:
    m.MarkDssKeys();
    m.MarkDssPfKeys();
    break;
  }
}

int CheckKeyTables(CPC470Doc* doc, KeyTables tables) {
  if (doc == nullptr || doc->m_mapper == nullptr)
    return 0;
  CFieldMapper& m = *doc->m_mapper;
  switch (tables) {
  case KeyTables::CoKeys:
    return m.CheckCoKeys();
  case KeyTables::PfKeys:
    return m.CheckPfKeys();
  case KeyTables::DssConsoles:
    if (const int code = m.CheckDssPairs(); code != 0)
      return code;
    if (const int code = m.CheckDssKeys(); code != 0)
      return code;
    return m.CheckDssPfKeys();
  }
  // Reached only by a value that is none of the enumerators; it counts as passed.
  return 0;
}
