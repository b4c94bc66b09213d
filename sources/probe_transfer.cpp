// One probe's request through libcurl, and the reading of its answer.
#include "sources/probe_transfer.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "sources/source_messages.h"
#include "sources/source_url.h"
#include "sources/trace_mask.h"

namespace ltc {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

// Returns a view into the caller's buffer, so it lives no longer than that.
std::string_view WithoutLineEnd(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  return line;
}

// An FTP reply's last line: three digits and a space.
bool IsFinalReplyLine(std::string_view line) {
  // "550 No such file" passes; "550-No such file", a line with more to follow, does not.
  return line.size() >= 4 && std::isdigit(static_cast<unsigned char>(line[0])) &&
         std::isdigit(static_cast<unsigned char>(line[1])) && std::isdigit(static_cast<unsigned char>(line[2])) &&
         line[3] == ' ';
}

}  // namespace

// The passwords are gathered here so that Trace can mask them in every line it passes on.
ProbeTransfer::ProbeTransfer(const Probe& probe, std::size_t number, const ProbeSettings& settings)
    : probe_(probe), number_(number), settings_(settings), url_(probe.url) {
  if (probe.login) secrets_.push_back(probe.login->password);
  if (settings.proxy && settings.proxy->login) secrets_.push_back(settings.proxy->login->password);
}

// Builds each request on a new easy handle, so that no account, range or method set for the last
// one carries over. What describes a single answer is cleared, while url_, rangeGet_ and result_
// survive: they hold what Finish decided for the next attempt. The old handle must already be out
// of the multi handle.
bool ProbeTransfer::Prepare() {
  easy_.reset(curl_easy_init());
  if (!easy_) return false;
  headers_.reset();
  body_.clear();
  statusLine_.clear();
  rangeTotal_ = -1;
  bodyCut_ = false;
  discarded_ = 0;
  CURL* const e = easy_.get();
  const long timeout = settings_.timeoutSeconds;
  bool set = curl_easy_setopt(e, CURLOPT_URL, url_.c_str()) == CURLE_OK;
  // A redirect may name any URL: only these are followed.
  set = set && curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,ftp,ftps") == CURLE_OK;
  // ReadFinished gets back from a finished handle to its transfer through this pointer. The
  // callbacks hold the same address, so the object must not move while a request is running.
  curl_easy_setopt(e, CURLOPT_PRIVATE, this);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_TIMEOUT, timeout);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, timeout);
  // Without this the file time read at the end would stay -1.
  curl_easy_setopt(e, CURLOPT_FILETIME, 1L);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &ProbeTransfer::OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &ProbeTransfer::OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
  if (settings_.trace) {
    curl_easy_setopt(e, CURLOPT_DEBUGFUNCTION, &ProbeTransfer::OnTrace);
    curl_easy_setopt(e, CURLOPT_DEBUGDATA, this);
    curl_easy_setopt(e, CURLOPT_VERBOSE, 1L);
  }
  // The account goes to its own server only, never to one a redirect names.
  if (probe_.login && ServerOf(url_) == ServerOf(probe_.url)) {
    curl_easy_setopt(e, CURLOPT_USERNAME, probe_.login->user.c_str());
    curl_easy_setopt(e, CURLOPT_PASSWORD, probe_.login->password.c_str());
  }
  if (settings_.proxy) {
    // libcurl copies string options, so this local may go once it is set.
    const std::string proxy = ProxyUrl(*settings_.proxy);
    curl_easy_setopt(e, CURLOPT_PROXY, proxy.c_str());
    // Overrides no_proxy from the environment, so that no server is reached around the given
    // proxy.
    curl_easy_setopt(e, CURLOPT_NOPROXY, "");
    if (settings_.proxy->login) {
      curl_easy_setopt(e, CURLOPT_PROXYUSERNAME, settings_.proxy->login->user.c_str());
      curl_easy_setopt(e, CURLOPT_PROXYPASSWORD, settings_.proxy->login->password.c_str());
    }
  }
  switch (probe_.kind) {
    case ProbeKind::kHttp:
      curl_easy_setopt(e, CURLOPT_USERAGENT, settings_.userAgent.c_str());
      // HEAD is the first choice. After a server has refused it, a GET for byte 0 alone brings the
      // same headers at little cost.
      if (rangeGet_) {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(e, CURLOPT_RANGE, "0-0");
      } else {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
      }
      break;
    case ProbeKind::kFtp: curl_easy_setopt(e, CURLOPT_NOBODY, 1L); break;
    // Asks for bare names, one to a line, which FinishFtp can split without knowing the server's
    // listing format.
    case ProbeKind::kFtpList: curl_easy_setopt(e, CURLOPT_DIRLISTONLY, 1L); break;
  }
  // False when the URL or the protocol list was not accepted; the probe then ends as not asked
  // instead of running without that limit.
  return set;
}

std::size_t ProbeTransfer::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
  auto& t = *static_cast<ProbeTransfer*>(self);
  const std::size_t bytes = size * count;
  // The data has no terminating zero, hence the view with a length. An overlong line is read only
  // up to the limit, but the full byte count is returned, since any other number would make
  // libcurl abort the transfer.
  const std::string_view line = WithoutLineEnd(std::string_view(data, std::min(bytes, kMaxHeaderLineBytes)));
  if (t.probe_.kind == ProbeKind::kHttp) {
    // One request can bring several header blocks, such as a proxy's reply before the server's.
    // Each status line replaces the last and forgets the earlier block's range. "HTTP/1.1 404 Not
    // Found" leaves "404 Not Found".
    if (StartsWithNoCase(line, "HTTP/")) {
      const std::size_t space = line.find(' ');
      t.statusLine_ = space == std::string_view::npos ? std::string() : std::string(line.substr(space + 1));
      t.rangeTotal_ = -1;
    } else if (StartsWithNoCase(line, "Content-Range:")) {
      const std::size_t slash = line.rfind('/');
      if (slash != std::string_view::npos && slash + 1 < line.size() &&
          std::isdigit(static_cast<unsigned char>(line[slash + 1])))
        t.rangeTotal_ = std::strtoll(std::string(line.substr(slash + 1)).c_str(), nullptr, 10);
    }
  } else if (IsFinalReplyLine(line)) {
    // Each final reply replaces the one before, so a failure is told with the server's last words.
    t.statusLine_ = line;
  }
  return bytes;
}

std::size_t ProbeTransfer::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
  auto& t = *static_cast<ProbeTransfer*>(self);
  const std::size_t bytes = size * count;
  if (t.probe_.kind == ProbeKind::kFtpList) {
    // Taking fewer bytes than offered makes libcurl end with CURLE_WRITE_ERROR. As bodyCut_ stays
    // false here, Finish lets Fail report the listing as too long rather than use part of it.
    if (t.body_.size() + bytes > kMaxListingBytes) return 0;
    t.body_.append(data, bytes);
    return bytes;
  }
  // The FTP facts libcurl writes as text, byte 0, a short error page: dropped. A
  // longer body (a server that ignores the range) is cut off; its headers already
  // say what is wanted.
  t.discarded_ += bytes;
  if (t.discarded_ <= kMaxDiscardedBytes) return bytes;
  // Marks the coming write error as intended, so that Finish treats the answer as complete.
  t.bodyCut_ = true;
  return 0;
}

int ProbeTransfer::OnTrace(CURL*, curl_infotype type, char* data, std::size_t size, void* self) {
  auto& t = *static_cast<ProbeTransfer*>(self);
  char direction = 0;
  // Only libcurl's notes and the headers are traced; bodies and raw TLS data are passed over.
  switch (type) {
    case CURLINFO_TEXT: direction = '*'; break;
    case CURLINFO_HEADER_IN: direction = '<'; break;
    case CURLINFO_HEADER_OUT: direction = '>'; break;
    default: return 0;
  }
  t.Trace(direction, std::string_view(data, size));
  return 0;
}

void ProbeTransfer::Trace(char direction, std::string_view text) {
  while (!text.empty()) {
    // One call may bring several lines. Without a line feed, find gives npos and the minimum takes
    // all that is left. For "ab" the end is 2, and the cap below removes 2 characters, not 3.
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = WithoutLineEnd(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
    if (line.empty()) continue;
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on a
    // literal + std::string temporary.
    std::string traced = "[";
    // Probes are numbered from 1 in the trace, so index 0 appears as "[1] > HEAD / HTTP/1.1".
    traced += std::to_string(number_ + 1);
    traced += "] ";
    traced += direction;
    traced += ' ';
    traced += MaskTraceLine(line, secrets_);
    settings_.trace(traced);
  }
}

// Reads the ended request and says whether the probe is done or must be asked again. On kAgain the
// caller has to run Prepare once more, as the changed URL or method takes effect only there.
ProbeTransfer::Next ProbeTransfer::Finish(CURLcode code) {
  if (code == CURLE_WRITE_ERROR && bodyCut_) code = CURLE_OK;
  long status = 0;
  curl_easy_getinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &status);
  // Stored before the error check because Fail uses it to tell a refusal from a request that got
  // no reply.
  result_.status = static_cast<int>(status);
  if (code != CURLE_OK) {
    Fail(code);
    return Next::kDone;
  }
  if (probe_.kind == ProbeKind::kHttp) return FinishHttp();
  FinishFtp();
  return Next::kDone;
}

ProbeTransfer::Next ProbeTransfer::FinishHttp() {
  const int status = result_.status;
  if (status >= 300 && status < 400) {
    char* location = nullptr;
    // libcurl is not told to follow redirects; it only reports the next URL, already made
    // absolute. Following them here lets Prepare decide anew whether the account may be sent. A
    // 3xx answer without a location, such as 304, falls through and counts as refused.
    curl_easy_getinfo(easy_.get(), CURLINFO_REDIRECT_URL, &location);
    if (location) {
      // The check comes before the new URL is recorded, so redirects never holds more than
      // kMaxRedirects entries.
      if (result_.redirects.size() >= static_cast<std::size_t>(kMaxRedirects)) {
        result_.outcome = ProbeOutcome::kTooManyRedirects;
        result_.statusLine = statusLine_;
        return Next::kDone;
      }
      // The text belongs to the easy handle, which Prepare will replace, so it is copied now.
      url_ = location;
      result_.redirects.push_back(url_);
      return Next::kAgain;
    }
  }
  // The server does not support HEAD, so the same URL is asked with a GET. The flag is never
  // cleared: a second 405 counts as refused instead of looping, and later redirects use GET too.
  if ((status == 405 || status == 501) && !rangeGet_) {
    rangeGet_ = true;
    return Next::kAgain;
  }
  if (status >= 200 && status < 300) {
    result_.outcome = ProbeOutcome::kOk;
    curl_off_t length = -1;
    curl_easy_getinfo(easy_.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    // A 206 answer's own length is that of the one byte sent, so the size comes from
    // Content-Range. A server that ignores the range answers 200 with the whole file's length.
    // Either way -1 means unknown.
    result_.size = rangeGet_ && status == 206 ? rangeTotal_ : static_cast<long long>(length);
    curl_off_t time = -1;
    curl_easy_getinfo(easy_.get(), CURLINFO_FILETIME_T, &time);
    result_.time = static_cast<long long>(time);
    return Next::kDone;
  }
  result_.outcome = ProbeOutcome::kRefused;
  // With no reason text to show, the number alone is given, such as "404".
  result_.statusLine = statusLine_.empty() ? std::to_string(status) : statusLine_;
  return Next::kDone;
}

void ProbeTransfer::FinishFtp() {
  result_.outcome = ProbeOutcome::kOk;
  if (probe_.kind == ProbeKind::kFtpList) {
    std::string_view rest = body_;
    while (!rest.empty()) {
      const std::size_t end = std::min(rest.find('\n'), rest.size());
      const std::string_view line = WithoutLineEnd(rest.substr(0, end));
      rest.remove_prefix(std::min(end + 1, rest.size()));
      // A last name without a line end still counts; blank lines do not.
      if (!line.empty()) result_.names.emplace_back(line);
    }
    return;
  }
  // Stays -1 when the server did not tell the size; the time below works the same way.
  curl_off_t length = -1;
  curl_easy_getinfo(easy_.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  result_.size = static_cast<long long>(length);
  curl_off_t time = -1;
  curl_easy_getinfo(easy_.get(), CURLINFO_FILETIME_T, &time);
  result_.time = static_cast<long long>(time);
}

// Turns libcurl's code into an outcome and a message. Codes not listed keep the general failure
// set here.
void ProbeTransfer::Fail(CURLcode code) {
  namespace message = source_message;
  ProbeOutcome outcome = ProbeOutcome::kFailed;
  std::string_view text = message::kFailed;
  bool systemCause = false;  // the system's errno says why
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT: outcome = ProbeOutcome::kTimedOut, text = message::kTimedOut; break;
    case CURLE_COULDNT_RESOLVE_HOST: outcome = ProbeOutcome::kNoHost, text = message::kNoHost; break;
    case CURLE_COULDNT_RESOLVE_PROXY: outcome = ProbeOutcome::kProxyFailed, text = message::kNoProxyHost; break;
    // Through a proxy, the only connection made is the proxy's.
    case CURLE_COULDNT_CONNECT:
      outcome = settings_.proxy ? ProbeOutcome::kProxyFailed : ProbeOutcome::kNoConnection;
      text = message::kNotConnected;
      systemCause = true;
      break;
    case CURLE_GOT_NOTHING: outcome = ProbeOutcome::kNoConnection, text = message::kNoAnswer; break;
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
      outcome = ProbeOutcome::kNoConnection, text = message::kConnectionBroken, systemCause = true;
      break;
    case CURLE_PARTIAL_FILE: outcome = ProbeOutcome::kNoConnection, text = message::kAnswerCut; break;
    case CURLE_LOGIN_DENIED: outcome = ProbeOutcome::kLoginRefused, text = message::kLoginRefused; break;
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_FTP_COULDNT_RETR_FILE:
    case CURLE_FTP_COULDNT_SET_TYPE:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_PORT_FAILED:
    case CURLE_QUOTE_ERROR:
      // A status means the server did reply and refused. Without one the outcome stays kFailed,
      // though the message is the same.
      if (result_.status != 0) outcome = ProbeOutcome::kRefused;
      text = message::kRequestRefused;
      break;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CERTPROBLEM:
      text = message::kSecureFailed;
      break;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
      text = message::kNotTrusted;
      break;
    case CURLE_UNSUPPORTED_PROTOCOL: text = message::kProtocol; break;
    case CURLE_URL_MALFORMAT: text = message::kBadUrl; break;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_BAD_CONTENT_ENCODING:
      text = message::kNotUnderstood;
      break;
    case CURLE_WRITE_ERROR:
      // An HTTP or plain FTP body cut off on purpose never gets here, because Finish has already
      // turned its code into success.
      if (probe_.kind == ProbeKind::kFtpList) text = message::kListingTooLong;
      break;
    case CURLE_OUT_OF_MEMORY: text = message::kNoMemory; break;
    default: break;
  }
  result_.outcome = outcome;
  // Only refusals quote the server; for other failures a status line left from an earlier reply
  // would mislead.
  if (outcome == ProbeOutcome::kRefused || outcome == ProbeOutcome::kLoginRefused) result_.statusLine = statusLine_;
  long systemError = 0;
  // Read only for connection errors, where the errno explains the failure; for the rest it stays
  // 0.
  if (systemCause) curl_easy_getinfo(easy_.get(), CURLINFO_OS_ERRNO, &systemError);
  result_.failure = ProbeFailure{text, static_cast<int>(systemError)};
}

void ProbeTransfer::Stop() {
  result_ = ProbeResult{};
  result_.outcome = ProbeOutcome::kStopped;
}

}  // namespace ltc
