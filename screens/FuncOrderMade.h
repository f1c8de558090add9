#pragma once
// A second column function class the program keeps though nothing creates one: no fields and
// no behaviour of its own, known by its class name.

#include "screens/ColumnFuncGrid.h"

class CFuncOrderMade : public CColumnFunc {
public:
  const char* ClassName() const override { return "CFuncOrderMade"; }
  void BuildGrid(const std::string&) override {}
  void MoveByKey(int) override {}
  void TrackCursor(const QPoint&) override {}
};

// Whether f is a CFuncOrderMade (never for the column function of a form's grid).
inline bool IsFuncOrderMade(const CColumnFunc* f) {
  return f != nullptr && std::string(f->ClassName()) == "CFuncOrderMade";
}
