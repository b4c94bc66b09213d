#pragma once
// Why a question to a server failed without the server's answer: each text once,
// in English, marked for a program's catalogue, which translates it whole. The
// system's reason, where there is one, goes beside it (ProbeFailure).
#include <string_view>

#include "platform/marked_text.h"

namespace ltc::source_message {

inline constexpr std::string_view kNoSetUp = N_("the network library cannot be set up");
inline constexpr std::string_view kNotAsked = N_("the network library refused the request");
inline constexpr std::string_view kNoHost = N_("the server's name does not resolve");
inline constexpr std::string_view kNoProxyHost = N_("the proxy's name does not resolve");
inline constexpr std::string_view kNotConnected = N_("no connection could be opened");
inline constexpr std::string_view kConnectionBroken = N_("the connection broke off");
inline constexpr std::string_view kNoAnswer = N_("the server closed the connection without an answer");
inline constexpr std::string_view kAnswerCut = N_("the answer ended early");
inline constexpr std::string_view kTimedOut = N_("no answer within the time allowed");
inline constexpr std::string_view kSecureFailed = N_("no secure connection (TLS) could be made");
inline constexpr std::string_view kNotTrusted = N_("the server's certificate is not trusted");
inline constexpr std::string_view kProtocol = N_("a redirect names a URL that is not http, https, ftp or ftps");
inline constexpr std::string_view kBadUrl = N_("the URL is not valid");
inline constexpr std::string_view kNotUnderstood = N_("the server's answer is not understood");
inline constexpr std::string_view kListingTooLong = N_("the folder's listing is too long to read");
inline constexpr std::string_view kLoginRefused = N_("the login was refused");
inline constexpr std::string_view kRequestRefused = N_("the server refused the request");
inline constexpr std::string_view kNoMemory = N_("out of memory");
inline constexpr std::string_view kFailed = N_("the request failed");

}  // namespace ltc::source_message
