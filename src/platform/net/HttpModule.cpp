// The network module (libcarpark_net.so): the HTTP client behind remote values, built as
// a loadable module so that only runs that fetch map the client library and what it
// links (TLS, compression). Its interface is the C table of HttpTransport.h.
#include <httplib.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/remote/HttpTransport.h"

namespace {

void* openClient(const char* origin, long connectMs, long readMs) {
  auto client = std::make_unique<httplib::Client>(origin);
  if (!client->is_valid()) return nullptr;
  client->set_connection_timeout(connectMs / 1000, (connectMs % 1000) * 1000);
  client->set_read_timeout(readMs / 1000, (readMs % 1000) * 1000);
  client->set_write_timeout(readMs / 1000, (readMs % 1000) * 1000);
  return client.release();
}

int get(void* handle, const char* path, void* context, int (*onHeaders)(void*, int, const char*),
        int (*onData)(void*, const char*, size_t), char* error, size_t errorSize) {
  auto* client = static_cast<httplib::Client*>(handle);
  auto result = client->Get(
      path,
      [&](const httplib::Response& r) {
        return onHeaders(context, r.status, r.get_header_value("Retry-After").c_str()) != 0;
      },
      [&](const char* data, size_t n) { return onData(context, data, n) != 0; });
  if (result) return 1;
  if (error && errorSize > 0) {
    const std::string why = httplib::to_string(result.error());
    std::strncpy(error, why.c_str(), errorSize - 1);
    error[errorSize - 1] = '\0';
  }
  return 0;
}

void stopClient(void* handle) {
  static_cast<httplib::Client*>(handle)->stop();
}

void closeClient(void* handle) {
  delete static_cast<httplib::Client*>(handle);
}

const CarparkHttpApi kApi = {CARPARK_HTTP_API_VERSION, &openClient, &get, &stopClient,
                             &closeClient};

}  // namespace

extern "C" __attribute__((visibility("default"))) const CarparkHttpApi* carpark_http_api() {
  return &kApi;
}
