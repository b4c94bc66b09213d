// cairn accounts: the account and proxy store through the standing objects 0, 1 and 2.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/authoring/library_session.h"
#include "cli/cairn_file.h"
#include "cli/cli_text.h"
#include "cli/code_source.h"
#include "cli/commands.h"
#include "cli/failure_report.h"
#include "cli/json_writer.h"
#include "cli/library_reader.h"
#include "cli/terminal.h"

namespace ltpk::cli {
namespace {

constexpr std::string_view kCommand = "accounts";

// Object 0 takes the commands on the whole store (load, add, remove). Objects 1 and 2 each hold
// one record at a time, an account or a proxy, on its way in or out.
constexpr int kStoreId = 0;
constexpr int kAccountId = 1;
constexpr int kProxyId = 2;
constexpr int kSelectAccount = 1304;  // GetStoreRecord selectors
constexpr int kSelectProxy = 2004;
constexpr int kMaxPort = 65535;

// The last field says whether a value follows: it is true for the options read with Value and
// false for those asked with Has.
constexpr CommandOption kOptions[] = {
    {"proxy", 0, false},         {"server", 0, true},       {"user", 0, true},    {"protocol", 0, true},
    {"port", 0, true},           {"password-file", 0, true}, {"no-password", 0, false}, {"json", 0, false},
};

constexpr Exclusion kExclusions[] = {
    {"password-file", "no-password", msg::kPasswordOptions},
    {"proxy", "protocol", msg::kProxyProtocol},
};

// Has no password: the listing does not read that property, so it cannot print one.
struct Account {
  std::string name, user, server, protocol;
  // 0 when the record gives no port; the listing then leaves the port out.
  int port = 0;
};

struct Proxy {
  std::string name, user;
  int port = 0;
};

// Loads the store and moves its records through the standing objects. It uses the session's
// operation table and handle without owning them, so the session has to outlive it.
class Store {
 public:
  explicit Store(const LibrarySession& session)
      : ops_(session.ops()), handle_(session.handle()), reader_(ops_, handle_) {
    // Done before any record is counted or changed. The outcome is not looked at here; before a
    // listing, RunAccounts asks GetFailureDetail for it.
    ops_.SetIntProperty(handle_, kStoreId, LTC_PROP_STORE_LOAD, 0);
  }

  std::vector<Account> Accounts() const {
    std::vector<Account> accounts;
    const int count = reader_.ChildCount(kStoreId, LTC_KIND_ACCOUNT);
    for (int n = 0; n < count; ++n) {
      // Puts record n into object 1, overwriting the one before, so the fields are read out before
      // the next round. Positions count from 0; the first refused one ends the list with the
      // records got so far.
      if (ops_.GetStoreRecord(handle_, kStoreId, kSelectAccount, n, kAccountId) != 1) break;
      Account account;
      account.name = reader_.Text(kAccountId, LTC_PROP_NAME).value_or("");
      account.user = reader_.Text(kAccountId, LTC_PROP_USER_NAME).value_or("");
      account.server = reader_.Text(kAccountId, LTC_PROP_SERVER_NAME).value_or("");
      account.protocol = ltclib::ValueName(LTC_PROP_PROTOCOL, reader_.Int(kAccountId, LTC_PROP_PROTOCOL).value_or(0));
      account.port = reader_.Int(kAccountId, LTC_PROP_PORT).value_or(0);
      accounts.push_back(std::move(account));
    }
    return accounts;
  }

  std::vector<Proxy> Proxies() const {
    std::vector<Proxy> proxies;
    const int count = reader_.ChildCount(kStoreId, LTC_KIND_PROXY);
    for (int n = 0; n < count; ++n) {
      if (ops_.GetStoreRecord(handle_, kStoreId, kSelectProxy, n, kProxyId) != 1) break;
      Proxy proxy;
      proxy.name = reader_.Text(kProxyId, LTC_PROP_NAME).value_or("");
      proxy.user = reader_.Text(kProxyId, LTC_PROP_USER_NAME).value_or("");
      proxy.port = reader_.Int(kProxyId, LTC_PROP_PORT).value_or(0);
      proxies.push_back(std::move(proxy));
    }
    return proxies;
  }

  // Each setter is one library operation; false when the library refused it.
  bool SetText(int id, int property, const std::string& cp932) {
    return ops_.SetTextProperty(handle_, id, property, cp932.c_str()) == 1;
  }
  bool SetInt(int id, int property, int value) { return ops_.SetIntProperty(handle_, id, property, value) == 1; }

 private:
  // Declared before reader_, which the constructor builds from ops_ and handle_: members are
  // initialised in the order they are declared.
  const LTCOperationTable& ops_;
  LTCHandle handle_;
  LibraryReader reader_;
};

int List(Store& store, bool json) {
  const std::vector<Account> accounts = store.Accounts();
  const std::vector<Proxy> proxies = store.Proxies();
  if (json) {
    // The whole object is built before anything is printed. With an empty store it still has both
    // keys, each with an empty array, where the plain form prints kNoAccounts.
    JsonWriter out;
    out.BeginObject();
    out.Key("accounts");
    out.BeginArray();
    for (const Account& a : accounts) {
      out.BeginObject();
      out.Field("name", a.name);
      out.Field("server", a.server);
      out.Field("protocol", a.protocol);
      if (a.port > 0) out.Field("port", a.port);
      out.Field("user", a.user);
      out.EndObject();
    }
    out.EndArray();
    out.Key("proxies");
    out.BeginArray();
    for (const Proxy& p : proxies) {
      out.BeginObject();
      out.Field("name", p.name);
      if (p.port > 0) out.Field("port", p.port);
      out.Field("user", p.user);
      out.EndObject();
    }
    out.EndArray();
    out.EndObject();
    std::fputs(out.Text().c_str(), stdout);
    return kExitOk;
  }
  if (accounts.empty() && proxies.empty()) {
    std::printf("%s\n", std::string(msg::kNoAccounts).c_str());
    return kExitOk;
  }
  for (const Account& a : accounts) {
    std::printf("account %s\n  server: %s\n  protocol: %s\n", a.name.c_str(), a.server.c_str(), a.protocol.c_str());
    if (a.port > 0) std::printf("  port: %d\n", a.port);
    std::printf("  user: %s\n", a.user.c_str());
  }
  for (const Proxy& p : proxies) {
    std::printf("proxy %s\n", p.name.c_str());
    if (p.port > 0) std::printf("  port: %d\n", p.port);
    std::printf("  user: %s\n", p.user.c_str());
  }
  return kExitOk;
}

// Only one to five digits reach stoi, which therefore neither throws nor overflows: the largest is
// 99999. Signs and spaces, which stoi would accept, are refused. "65535" gives 65535 and "00080"
// gives 80; "65536" and "0" fail the range.
std::optional<int> ParsePort(const std::string& text) {
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  const int port = std::stoi(text);
  if (port < 1 || port > kMaxPort) return std::nullopt;
  return port;
}

// The library's own message for a refused operation, then what it knows of
// the failure (the store file and why it could not be written).
int Refused(const std::string& message) {
  PrintError(message);
  PrintFailureDetail();
  return kExitFailure;
}

// Checks and converts every argument first, so a wrong one ends the command before the record is
// touched. The record is then put together in object 1 or 2 and added by telling object 0 that
// object's number.
int Add(Store& store, const Arguments& args, const std::string& name) {
  const bool proxy = args.Has("proxy");
  const std::optional<std::string> server = args.Value("server");
  if (!server || server->empty()) return UsageError(kCommand, msg::kNoServer);
  int protocol = LTC_CODE_FTP;
  if (const auto text = args.Value("protocol")) {
    // An account is reached by FTP or HTTP.
    const std::optional<int> named = ltclib::ValueNamed(LTC_PROP_PROTOCOL, *text);
    if (!named || *named == LTC_CODE_ATTACHMENT) return UsageError(kCommand, msg::Format(msg::kBadProtocol, *text));
    protocol = *named;
  }
  std::optional<int> port;
  if (const auto text = args.Value("port")) {
    port = ParsePort(*text);
    if (!port) return UsageError(kCommand, msg::Format(msg::kBadPort, *text));
  }

  const std::string user = args.Value("user").value_or("");
  const std::optional<std::string> nameText = Cp932(name), serverText = Cp932(*server), userText = Cp932(user);
  // Each conversion is paired with the text as typed, so the message can show the one that failed.
  for (const auto& [text, shown] : {std::pair{&nameText, &name}, {&serverText, &*server}, {&userText, &user}}) {
    if (!*text) {
      PrintError(msg::Format(msg::kNotUtf8, *shown));
      return kExitFailure;
    }
  }
  // Stays empty with --no-password, and an empty password is then stored.
  std::optional<Secret> password;
  if (!args.Has("no-password")) {
    std::string error;
    const std::optional<Secret> typed = ObtainPassword(args.Value("password-file"), name, &error);
    if (!typed) {
      PrintError(error);
      return kExitFailure;
    }
    password = Cp932Secret(*typed);
    if (!password) {
      PrintError(msg::Format(msg::kNotUtf8, "password"));
      return kExitFailure;
    }
  }

  const int id = proxy ? kProxyId : kAccountId;
  // The reset comes first, to clear what the object held; the && stops at the first refusal, so a
  // half-filled record is never added.
  bool set = store.SetText(id, LTC_PROP_RESET_RECORD, "") && store.SetText(id, LTC_PROP_NAME, *nameText) &&
             store.SetText(id, LTC_PROP_SERVER_NAME, *serverText) && store.SetText(id, LTC_PROP_USER_NAME, *userText) &&
             store.SetText(id, LTC_PROP_PASSWORD, password ? password->text : ltclib::SecretText());
  if (set && !proxy) set = store.SetInt(id, LTC_PROP_PROTOCOL, protocol);
  // Without --port the property is not set, and the record keeps what the reset left there.
  if (set && port) set = store.SetInt(id, LTC_PROP_PORT, *port);
  const bool added = set && store.SetInt(kStoreId, LTC_PROP_STORE_ADD, id);
  // Fetched before the reset below, which is a library operation too and could replace the
  // message.
  const std::string refusal = added ? std::string() : LastLibraryError();
  // The standing object does not keep the record (and its password) once it is stored.
  store.SetText(id, LTC_PROP_RESET_RECORD, "");
  if (!added) return Refused(refusal);
  return kExitOk;
}

// A record to remove is told by its kind and name alone: object 1 or 2 is reset, given the name,
// and its number sent to object 0.
int Remove(Store& store, const Arguments& args, const std::string& name) {
  const int id = args.Has("proxy") ? kProxyId : kAccountId;
  const std::optional<std::string> nameText = Cp932(name);
  if (!nameText) {
    PrintError(msg::Format(msg::kNotUtf8, name));
    return kExitFailure;
  }
  if (!store.SetText(id, LTC_PROP_RESET_RECORD, "") || !store.SetText(id, LTC_PROP_NAME, *nameText) ||
      !store.SetInt(kStoreId, LTC_PROP_STORE_REMOVE, id))
    return Refused(LastLibraryError());
  return kExitOk;
}

}  // namespace

// Settles the words before it opens a session, so a usage error never binds the library. |status|
// is what ParseCommand leaves when there is nothing to run, kExitOk unless it sets another.
int RunAccounts(std::span<const std::string> words) {
  int status = kExitOk;
  const std::optional<Arguments> args = ParseCommand(words, kOptions, kCommand, msg::kAccountsHelp, &status, kExclusions);
  if (!args) return status;
  const std::vector<std::string>& operands = args->operands();
  if (operands.empty()) return UsageError(kCommand, msg::kWrongOperands);
  const std::string& action = operands.front();
  const bool list = action == "list";
  if (!list && action != "add" && action != "remove")
    return UsageError(kCommand, msg::Format(msg::kUnknownCommand, action));
  // The action itself counts: "list" alone is one word, "add NAME" and "remove NAME" are two.
  if (operands.size() != (list ? 1u : 2u)) return UsageError(kCommand, msg::kWrongOperands);

  const std::unique_ptr<LibrarySession> session = OpenSession();
  if (!session) return kExitFailure;
  Store store(*session);
  if (list) {
    // The load reads nothing from a store it cannot read; the listing would be empty, not true.
    if (GetFailureDetail(nullptr) == 1) {
      PrintError(msg::kStoreUnreadable);
      PrintFailureDetail();
      return kExitFailure;
    }
    return List(store, args->Has("json"));
  }
  if (action == "add") return Add(store, *args, operands[1]);
  return Remove(store, *args, operands[1]);
}

}  // namespace ltpk::cli
