// The ISDN client's decoding of the messages it gets from the CAPI library, on arbitrary bytes:
// a message is accepted only when its stated length lies within the bytes, and the same bytes cut
// to that length decode the same.

#include "link/CapiMessage.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CapiMessage m;
  if (!DecodeCapiMessage(data, size, &m))
    return 0;
  if (m.length < CAPI_HEADER_LEN || m.length > size)
    std::abort();
  // Only the stated length is read: a copy of exactly that many bytes decodes the same.
  const std::vector<uint8_t> exact(data, data + m.length);
  CapiMessage again;
  if (!DecodeCapiMessage(exact.data(), exact.size(), &again))
    std::abort();
  if (again.command != m.command || again.address != m.address || again.info != m.info ||
      again.dataHandle != m.dataHandle || again.dataLength != m.dataLength ||
      again.dataPointer != m.dataPointer || !again.data.empty() || !m.data.empty())
    std::abort();
  return 0;
}
