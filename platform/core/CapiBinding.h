#pragma once
// The binding to the COMMON-ISDN-API library of Linux (libcapi20): the library is opened with
// dlopen by name and its eight entry points are found by name. The function types are our own
// declarations of the library's entry points; results are CAPI's 16-bit codes (0 = success).

#include <string>
#include <sys/time.h>

namespace zb {

struct CapiEntryPoints {
  // 0 when CAPI is installed.
  unsigned (*isInstalled)() = nullptr;
  // Registers the application: logical connections, B3 data blocks, B3 block size; the
  // application id comes back in *applId.
  unsigned (*registerApp)(unsigned maxLogicalConnections, unsigned maxB3Blocks,
                          unsigned maxB3BlockSize, unsigned* applId) = nullptr;
  unsigned (*release)(unsigned applId) = nullptr;
  // Puts one message (its first word is its length).
  unsigned (*putMessage)(unsigned applId, unsigned char* message) = nullptr;
  // Gets the next message of the application's queue; it belongs to the library until the next
  // get.
  unsigned (*getMessage)(unsigned applId, unsigned char** message) = nullptr;
  // The 64-byte profile of a controller (0: the general profile; its first word is the count of
  // controllers).
  unsigned (*getProfile)(unsigned controller, unsigned char* buffer) = nullptr;
  // Four 32-bit version numbers into buffer; the result is not used.
  unsigned char* (*getVersion)(unsigned controller, unsigned char* buffer) = nullptr;
  // Waits until a message is queued or the time-out has passed (null: without limit).
  unsigned (*waitForMessage)(unsigned applId, struct timeval* timeout) = nullptr;
};

enum {
  CAPI_BIND_OK = 0,
  CAPI_BIND_NO_LIBRARY = -1, // the library cannot be opened
  CAPI_BIND_MISSING = -2     // an entry point is missing; the library was closed again
};

// Opens the library and binds all eight entry points. On success *handle holds the library's
// handle (for CloseCapiLibrary); on any failure nothing stays open.
int BindCapiLibrary(const std::string& name, CapiEntryPoints* entries, void** handle);
void CloseCapiLibrary(void* handle);

} // namespace zb
