#pragma once
// The score server: the daily protocol and the desktop game services over HTTP, on a background
// thread. shieldhook-server runs one; the game can run one in-process on loopback.

#include <memory>
#include <string>

#include "server/Options.h"

namespace sh::server {

class Storage;

class Server {
 public:
  explicit Server(Options options);
  ~Server();  // stops the server if it still runs
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Opens the database, binds host:port and starts answering. False with `error` set when the
  // database or the address cannot be used.
  bool Start(std::string& error);
  // The bound port (the free one chosen for port 0); 0 before Start.
  int port() const;
  // Stops accepting, lets the requests in flight finish, closes the database. Idempotent.
  void Stop();
  Storage* storage();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sh::server
