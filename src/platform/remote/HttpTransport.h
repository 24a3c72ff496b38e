// The HTTP client that fetches remote values lives in its own loadable module
// (libcarpark_net.so, with the TLS and compression libraries it pulls in), loaded the first
// time a fetch is made, so runs that never fetch map none of it. This is the module's
// whole interface: plain C, so the game and the module need not share a C++ library build.
#pragma once

#include <cstddef>
#include <string>

extern "C" {

/// Bumped whenever the table below changes shape; a module of another version is refused.
#define CARPARK_HTTP_API_VERSION 1

struct CarparkHttpApi {
  int version;
  /// A client for `origin` ("http://host:port" or "https://host"), with its connect and
  /// per-read time-outs in milliseconds. nullptr when the origin is not usable.
  void* (*open)(const char* origin, long connectMs, long readMs);
  /// One GET of `path`. `onHeaders` gets the status and the Retry-After header (empty when
  /// absent) before the body; `onData` each piece of the body. Either returning 0 ends the
  /// request. Returns 1 when the server answered, or 0 with a one-line reason in `error`.
  int (*get)(void* client, const char* path, void* context,
             int (*onHeaders)(void* context, int status, const char* retryAfter),
             int (*onData)(void* context, const char* data, size_t size), char* error,
             size_t errorSize);
  /// Ends a request under way on another thread (safe to call before it has started and
  /// more than once).
  void (*stop)(void* client);
  void (*close)(void* client);
};

/// What the module exports, by this name.
typedef const CarparkHttpApi* (*CarparkHttpApiEntry)(void);
}

namespace platform::remote {

/// The module's table, loaded on the first call from the folders moduleSearchDirs() names.
/// nullptr, with `error` set to one line, when it is missing or of another version; every
/// later call fails the same way without searching again.
const CarparkHttpApi* httpTransport(std::string& error);

}  // namespace platform::remote
