// Binds the converters of the numbering entries and of the jack-port, ISDN-port and floating
// numbers into the field mapper. The get side reads the image the mapper hands over; the set
// side writes the working image and reads the committed one for its clash checks.

#include "fieldmap/ConverterRegistry.h"
#include "fieldmap/ExtNumbers.h"
#include "fieldmap/FieldMapper.h"

namespace {

// A get converter of this family on the image the mapper hands over.
template <int (*Get)(const CSysData&, int, char*)>
int GetFromImage(CFieldMapper&, const CSysData& image, const ConvArgs& a, char* text) {
  return Get(image, a.a, text);
}

// A set converter of this family: the working image it writes and the committed image its
// checks read; 99 while the mapper has no committed image.
template <int (*Set)(CSysData&, const CSysData&, int, std::string_view)>
int SetWithBothImages(CFieldMapper& m, const ConvArgs& a, const char* text) {
  if (m.m_pWorkData == nullptr || m.m_pSysData == nullptr) {
    return 99;
  }
  return Set(*m.m_pWorkData, *m.m_pSysData, a.a, text);
}

} // namespace

void BindExtNumberingConverters(CConverterRegistry& r) {
  r.Bind(Conv::LeadingDigits, &GetFromImage<GetLeadingDigits>,
         &SetWithBothImages<SetLeadingDigits>);
  r.Bind(Conv::JackStationNo, &GetFromImage<GetJackStationNo>,
         &SetWithBothImages<SetJackStationNo>);
  r.Bind(Conv::IsdnStationNo, &GetFromImage<GetIsdnStationNo>,
         &SetWithBothImages<SetIsdnStationNo>);
  r.Bind(Conv::FloatStationNo, &GetFromImage<GetFloatStationNo>,
         &SetWithBothImages<SetFloatStationNo>);
}
