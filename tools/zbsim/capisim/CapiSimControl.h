#pragma once
// libzbcapisim.so, a simulated ISDN controller: a shared library with the eight entry points of
// the COMMON-ISDN-API library of Linux (capi20_*), speaking CAPI 2.0 messages. A call to a
// number set to be answered carries its B channel to a device path (the device end of a zbsim
// pseudo-terminal in dialled mode), paced like a 64 kbit/s channel. Tests reach its settings
// and its log through the control entry points below, in the same loaded library.

#ifdef __cplusplus
extern "C" {
#endif

// Outcomes of a call to a number.
enum {
  ZBCAPISIM_ANSWER = 0,      // the call is answered; the B channel goes to the device path
  ZBCAPISIM_REJECT = 1,      // DISCONNECT_IND instead of CONNECT_ACTIVE_IND
  ZBCAPISIM_NEVER_ANSWER = 2 // nothing follows the CONNECT_CONF
};

// Back to the start: one controller, installed, registration accepted, no numbers, no refusals,
// 64 kbit/s, no call, empty queue and log.
void zbcapisim_reset(void);
// The result of capi20_isinstalled and of capi20_register.
void zbcapisim_set_installed(unsigned result);
void zbcapisim_set_register_result(unsigned result);
// The controller count of the profile; a controller that refuses every CONNECT_REQ.
void zbcapisim_set_controllers(int count);
void zbcapisim_refuse_controller(int controller);
// The outcome of a call to number (the digits after 0x81); device path for ZBCAPISIM_ANSWER
// (empty: data blocks are confirmed and dropped). Numbers not set are rejected.
void zbcapisim_set_number(const char* number, int outcome, const char* devicePath);
// The B channel's rate in bit/s; 0: as fast as the device goes.
void zbcapisim_set_rate(int bitsPerSecond);
// Actions: the remote side clears the call; the next n puts are refused as "queue full"; a
// DATA_B3_IND with these bytes is queued.
void zbcapisim_remote_clear(void);
void zbcapisim_refuse_puts(int n);
void zbcapisim_inject_data(const unsigned char* bytes, int size);
// The registration's parameters: logical connections, B3 blocks, B3 block size; 0 when none.
void zbcapisim_registration(unsigned* connections, unsigned* blocks, unsigned* blockSize);
// Whether a B channel is carried to a device now.
int zbcapisim_b_channel_open(void);
// Messages queued for the application and not yet got.
int zbcapisim_queued(void);
// How often the application has asked for a message (capi20_get_message), empty queue or not.
int zbcapisim_get_calls(void);

// The log of every message put (by the application) and got (by it), in order.
int zbcapisim_log_count(void);
// Entry i: *put 1 for a put, 0 for a get; *result the put's result (0 for a get); copies up
// to cap message bytes and returns the message's length (-1 for no such entry).
int zbcapisim_log_entry(int i, int* put, unsigned* result, unsigned char* message, int cap);
// The data bytes a DATA_B3_REQ or DATA_B3_IND entry carried: copies up to cap, returns the count.
int zbcapisim_log_data(int i, unsigned char* data, int cap);
void zbcapisim_clear_log(void);

#ifdef __cplusplus
}
#endif
