/*
 * Builds addresses on the score server, sends requests as coroutines that wait for the answer, and
 * obtains the user id. EnsureUserId answers from storage when it can. Otherwise it queues the
 * callback in waiting_, and the first one queued starts the single request whose answer IdArrived
 * hands to the whole queue.
 */
#include "platform/services/ServerAccount.h"

#include <cctype>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace sh {

namespace {
// What /id/getID.php answers: a short token of letters and digits.
bool LooksLikeId(const std::string& text) {
  // A sentence or an HTML page sent as a successful answer fails on its first space or bracket, so
  // it is not stored as an id.
  if (text.empty() || text.size() > 64) return false;
  for (char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
  return true;
}
}  // namespace

std::string EscapeQuery(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned, so a byte above 127 shifts to an index from 0 to 15 and not to a negative one.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

ServerAccount::ServerAccount(std::string serverBase, Storage storage)
    : base_(std::move(serverBase)), storage_(std::move(storage)) {
  if (!base_.empty() && base_.back() != '/') base_ += '/';
}

std::string ServerAccount::UserId() const {
  return storage_.loadUserId ? storage_.loadUserId() : std::string();
}

std::string ServerAccount::Url(
    const std::string& path, const std::vector<std::pair<std::string, std::string>>& query) const {
  std::string url = base_ + path;
  char separator = '?';
  for (const auto& [name, value] : query) {
    url += separator;
    url += EscapeQuery(name) + "=" + EscapeQuery(value);
    separator = '&';
  }
  return url;
}

void ServerAccount::Send(WebRequest request, std::function<void(const WebResponse&)> done) {
  // A shorter connect limit from the caller is kept; the total limit is replaced in any case.
  request.connectTimeoutSeconds = std::min(request.connectTimeoutSeconds, kTimeoutSeconds);
  request.totalTimeoutSeconds = kTimeoutSeconds;
  StartCoroutine(CoSend(std::move(request), std::move(done)));
}

Routine ServerAccount::CoSend(WebRequest request, std::function<void(const WebResponse&)> done) {
  // op lives in the coroutine frame, so the reference held by arrived stays valid while the wait
  // is suspended.
  WebOperation op = Engine::Instance().web.Send(std::move(request));
  auto arrived = [&op] { return op.Done(); };
  co_await WaitUntil(arrived);
  if (done) done(op.Response());
}

void ServerAccount::EnsureUserId(IdCallback done) {
  const std::string id = UserId();
  if (!id.empty()) {
    done(id, "");
    return;
  }
  waiting_.push_back(std::move(done));
  if (waiting_.size() > 1) return;  // one request for everyone waiting
  Send(WebRequest::Get(base_ + "id/getID.php"),
       [this](const WebResponse& response) { IdArrived(response); });
}

void ServerAccount::IdArrived(const WebResponse& response) {
  std::string id;
  std::string error;
  if (response.Failed()) {
    error = response.error.empty() ? "no answer" : response.error;
  } else {
    id = response.body;
    while (!id.empty() && std::isspace(static_cast<unsigned char>(id.back()))) id.pop_back();
    if (!LooksLikeId(id)) {
      id.clear();
      error = "the server's user id answer is not an id";
    } else if (storage_.saveUserId) {
      storage_.saveUserId(id);
    }
  }
  if (!error.empty()) Log::Warning("No user id from the score server: {0}", error);
  // Moved out before the calls: after a failure a callback may call EnsureUserId again, which then
  // finds an empty queue and starts a new request instead of growing the vector being walked.
  std::vector<IdCallback> waiting = std::move(waiting_);
  waiting_.clear();
  for (IdCallback& callback : waiting) callback(id, error);
}

}  // namespace sh
