#pragma once
// Binding a family's member converters in the registry: adapters from the registry's calling
// form (ConvArgs) to members that take one index argument (a) or two (a, b).

#include "fieldmap/ConverterRegistry.h"
#include "fieldmap/FieldMapper.h"

namespace conv {

using Get1 = int (CFieldMapper::*)(const CSysData&, int, char*);
using Set1 = int (CFieldMapper::*)(int, const char*);
using Get2 = int (CFieldMapper::*)(const CSysData&, int, int, char*);
using Set2 = int (CFieldMapper::*)(int, int, const char*);

template <Get1 G, Set1 S> void Bind1(CConverterRegistry& r, Conv c) {
  r.Bind(
      c,
      [](CFieldMapper& m, const CSysData& img, const ConvArgs& a, char* t) {
        return (m.*G)(img, a.a, t);
      },
      [](CFieldMapper& m, const ConvArgs& a, const char* t) { return (m.*S)(a.a, t); });
}

template <Get2 G, Set2 S> void Bind2(CConverterRegistry& r, Conv c) {
  r.Bind(
      c,
      [](CFieldMapper& m, const CSysData& img, const ConvArgs& a, char* t) {
        return (m.*G)(img, a.a, a.b, t);
      },
      [](CFieldMapper& m, const ConvArgs& a, const char* t) { return (m.*S)(a.a, a.b, t); });
}

} // namespace conv
