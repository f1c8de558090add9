// The profile file on arbitrary bytes. Promise: merged into an empty profile and saved, it reads
// back with the same sections, keys and values.

#include "FuzzSupport.h"
#include "platform/core/Profile.h"

#include <unistd.h>

namespace {

std::string Dump(const zb::Profile& p) {
  std::string out;
  for (const std::string& s : p.sections()) {
    out += "[" + s + "]\n";
    for (const std::string& k : p.keys(s))
      out += k + "=" + p.getString(s, k) + "\n";
  }
  return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zbfuzz::Scratch();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string inPath = zbfuzz::WriteFile("in.ini", data, size);
  const std::string mergedPath = zbfuzz::ScratchFile("merged.ini");
  ::unlink(mergedPath.c_str());
  zb::Profile in(inPath);
  if (in.loadResult() != zb::PROFILE_OK)
    return 0;
  zb::Profile merged(mergedPath);
  if (merged.merge(in) != zb::PROFILE_OK)
    return 0;
  ZB_FUZZ_CHECK(Dump(merged) == Dump(in));
  zb::Profile reread(mergedPath);
  ZB_FUZZ_CHECK(reread.loadResult() == zb::PROFILE_OK);
  ZB_FUZZ_CHECK(Dump(reread) == Dump(merged));
  return 0;
}
