/*
 * Maps numbered properties onto the account and proxy records held by library objects, and turns
 * integer writes on a store object into commands for the shared AccountStore. The setters dispatch
 * on the entry's kind and raise on refusal, while the getters return false for a property they
 * don't offer. Setting a field changes just that object's record; it goes to the store when an add
 * command names the object's id. In the other direction, GetStoreRecordOperation copies a stored
 * record, picked by n, into a target object.
 */
#include "library/store_properties.h"

#include <cstring>

#include "library/account_store.h"
#include "library/ltclib.h"
#include "model/exceptions.h"
#include "library/value_codes.h"
#include "platform/failure_detail.h"
#include "platform/limits.h"

namespace ltc {
namespace {

// GetStoreRecord selectors.
constexpr int kSelectAccount = LTC_PROP_ACCOUNT_NAME;  // 1304
// Property numbers double as selectors: 2004 picks a proxy here, though as a property it is an
// account's text.
constexpr int kSelectProxy = LTC_PROP_TEXT_2004;            // 2004

[[noreturn]] void Raise(int index) { throw CLTCException(index); }

// A text a record may take; |refusal| otherwise.
std::string RecordText(const char* text, int refusal) {
  // The null test must come before strlen. A text of exactly kMaxTextBytes, not counting its
  // terminator, is still accepted.
  if (!text || std::strlen(text) > kMaxTextBytes) Raise(refusal);
  return text;
}

// Keeps the low 16 bits instead of refusing: 65537 becomes 1 and -1 becomes 65535.
std::uint16_t Port(int value) { return static_cast<std::uint16_t>(value & 0xFFFF); }

// These properties are actions, not stored values; load and discard ignore the value.
void RunStoreCommand(CLibrary& library, int property, int value) {
  AccountStore& store = AccountStore::Instance();
  switch (property) {
    case LTC_PROP_STORE_LOAD: store.Load(); return;
    case LTC_PROP_STORE_DISCARD: store.Discard(); return;
    case LTC_PROP_STORE_ADD:
    case LTC_PROP_STORE_REMOVE: {
      // The value names the object whose record is added or removed; other objects do nothing.
      const ObjectEntry& object = library.Entry(value);
      const bool add = property == LTC_PROP_STORE_ADD;
      // A failure to write the store keeps its detail (the file and why).
      ResetFailureDetail();
      if (object.kind == kKindAccount) {
        if (add) store.AddAccount(object.account());
        else store.RemoveAccount(object.account().name);
      } else if (object.kind == kKindProxy) {
        if (add) store.AddProxy(object.proxy());
        else store.RemoveProxy(object.proxy().name);
      }
      // Reached only when the store call returned normally; an exception skips this line, so the
      // detail recorded on the way out survives.
      ResetFailureDetail();
      return;
    }
    default: Raise(ltc_error::kBadProperty);
  }
}

void SetAccountInt(AccountRecord& account, int property, int value) {
  switch (property) {
    case LTC_PROP_RESET_RECORD: account.Reset(); return;
    case LTC_PROP_PROTOCOL: {
      // The code is checked before the assignment, so an unknown one raises and leaves the old
      // protocol in place.
      const std::optional<Protocol> protocol = ValueOfCode<Protocol>(value);
      if (!protocol) Raise(ltc_error::kBadValue);
      account.protocol = *protocol;
      return;
    }
    case LTC_PROP_PORT: account.port = Port(value); return;
    case LTC_PROP_NUMBER_2002: account.number2002 = value; return;
    case LTC_PROP_NUMBER_2003: account.number2003 = value; return;
    default: Raise(ltc_error::kAccountSet);
  }
}

void SetProxyInt(ProxyRecord& proxy, int property, int value) {
  switch (property) {
    case LTC_PROP_RESET_RECORD: proxy.Reset(); return;
    case LTC_PROP_PORT: proxy.port = Port(value); return;
    default: Raise(ltc_error::kAccountSet);
  }
}

void SetAccountText(AccountRecord& account, int property, const char* text) {
  // Runs before the property is looked at, so a null or overlong text is refused even for a reset,
  // whose text is otherwise ignored.
  std::string value = RecordText(text, ltc_error::kAccountSet);
  switch (property) {
    case LTC_PROP_RESET_RECORD: account.Reset(); return;
    case LTC_PROP_NAME: account.name = std::move(value); return;
    case LTC_PROP_PASSWORD: account.password = std::move(value); return;
    case LTC_PROP_SERVER_NAME: account.serverName = std::move(value); return;
    case LTC_PROP_USER_NAME: account.userName = std::move(value); return;
    case LTC_PROP_TEXT_2004: account.text2004 = std::move(value); return;
    default: Raise(ltc_error::kAccountSet);
  }
}

void SetProxyText(ProxyRecord& proxy, int property, const char* text) {
  std::string value = RecordText(text, ltc_error::kProxySet);
  switch (property) {
    case LTC_PROP_RESET_RECORD: proxy.Reset(); return;
    case LTC_PROP_NAME: proxy.name = std::move(value); return;
    case LTC_PROP_PASSWORD: proxy.password = std::move(value); return;
    case LTC_PROP_SERVER_NAME: proxy.serverName = std::move(value); return;
    case LTC_PROP_USER_NAME: proxy.userName = std::move(value); return;
    default: Raise(ltc_error::kProxySet);
  }
}

}  // namespace

void SetStoreIntProperty(CLibrary& library, ObjectEntry& entry, int property, int value) {
  switch (entry.kind) {
    case kKindStore: return RunStoreCommand(library, property, value);
    case kKindAccount: return SetAccountInt(entry.account(), property, value);
    case kKindProxy: return SetProxyInt(entry.proxy(), property, value);
    default: Raise(ltc_error::kNoProperties);
  }
}

void SetStoreTextProperty(CLibrary&, ObjectEntry& entry, int property, const char* text) {
  switch (entry.kind) {
    case kKindAccount: return SetAccountText(entry.account(), property, text);
    case kKindProxy: return SetProxyText(entry.proxy(), property, text);
    // The store takes integer commands only, so any text property on it is refused.
    case kKindStore: Raise(ltc_error::kBadProperty);
    default: Raise(ltc_error::kNoProperties);
  }
}

bool GetStoreIntProperty(const ObjectEntry& entry, int property, int* value) {
  // The optional keeps "not readable" apart from a real zero: an account with port 0 gives true
  // and 0.
  std::optional<int> result;
  if (entry.kind == kKindAccount) {
    const AccountRecord& account = entry.account();
    // The store file reader keeps any protocol number, so a record may hold one that the setter
    // would refuse.
    if (property == LTC_PROP_PROTOCOL) result = CodeOrValue(account.protocol);
    if (property == LTC_PROP_PORT) result = account.port;
    if (property == LTC_PROP_NUMBER_2002) result = account.number2002;
    if (property == LTC_PROP_NUMBER_2003) result = account.number2003;
  } else if (entry.kind == kKindProxy) {
    if (property == LTC_PROP_PORT) result = entry.proxy().port;
  }
  if (!result) return false;
  // A null pointer is allowed and just asks whether the property is readable.
  if (value) *value = *result;
  return true;
}

bool GetStoreTextProperty(const ObjectEntry& entry, int property, std::string* text) {
  // Points into the entry's record, so the text is copied only once the property is known to be
  // readable. Passwords are not among the choices, so asking for one returns false.
  const std::string* result = nullptr;
  if (entry.kind == kKindAccount) {
    const AccountRecord& account = entry.account();
    if (property == LTC_PROP_NAME) result = &account.name;
    if (property == LTC_PROP_SERVER_NAME) result = &account.serverName;
    if (property == LTC_PROP_USER_NAME) result = &account.userName;
    if (property == LTC_PROP_TEXT_2004) result = &account.text2004;
  } else if (entry.kind == kKindProxy) {
    if (property == LTC_PROP_NAME) result = &entry.proxy().name;
    if (property == LTC_PROP_USER_NAME) result = &entry.proxy().userName;
  }
  if (!result) return false;
  if (text) *text = *result;
  return true;
}

int StoreChildCount(int childKind) {
  const AccountStore& store = AccountStore::Instance();
  if (childKind == kKindAccount) return store.AccountCount();
  if (childKind == kKindProxy) return store.ProxyCount();
  // Differs from 0, which means a valid kind with no records in the store.
  return -1;
}

// Returns 1 when a record was copied. A first id that is not a store, an unknown selector and a
// copy the store declines all give 0.
int GetStoreRecordOperation(CLibrary& library, int storeId, int selector, int n, int targetId) {
  if (library.Entry(storeId).kind != kKindStore) return 0;
  ObjectEntry& target = library.Entry(targetId);
  AccountStore& store = AccountStore::Instance();
  if (selector == kSelectAccount) return store.CopyAccount(n, target.account()) ? 1 : 0;
  if (selector == kSelectProxy) return store.CopyProxy(n, target.proxy()) ? 1 : 0;
  return 0;
}

}  // namespace ltc
