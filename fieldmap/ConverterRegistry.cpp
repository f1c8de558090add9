// Bindings of converter ids to the converter functions of the built families.

#include "fieldmap/ConverterRegistry.h"

namespace {

// Static storage lets Find return a reference even for an id outside the array; both pointers are
// null, so it looks like an unbound pair.
const ConverterBinding kNone{};

} // namespace

// Binding an id again replaces both functions, and an id from Conv::Count on is ignored.
void CConverterRegistry::Bind(Conv c, GetConverter get, SetConverter set) {
  const auto i = static_cast<std::size_t>(c);
  if (i < m_bindings.size())
    m_bindings[i] = ConverterBinding{get, set};
}

const ConverterBinding& CConverterRegistry::Find(Conv c) const {
  const auto i = static_cast<std::size_t>(c);
  return i < m_bindings.size() ? m_bindings[i] : kNone;
}

bool CConverterRegistry::IsBuilt(const KeyTest& t, KeySide side) const {
  const ConverterBinding& b = Find(t.conv);
  return side == KS_GET ? b.get != nullptr : b.set != nullptr;
}

const CConverterRegistry& BuiltConverters() {
  static const CConverterRegistry built = [] {
    CConverterRegistry r;
    BindConverterFamilies(r);
    return r;
  }();
  return built;
}

// Each direction is judged alone: an entry that serves both but has only a getter bound is listed
// for the set side only.
std::vector<const KeyTest*> NotBuiltEntries(KeySide side, const CConverterRegistry& r) {
  std::vector<const KeyTest*> out;
  for (const KeyTest& t : KeyTable())
    if (t.Serves(side) && !r.IsBuilt(t, side))
      out.push_back(&t);
  return out;
}
