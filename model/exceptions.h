#pragma once
// The library's two exception classes. Both are thrown by value and caught by
// reference; each carries the index of its message-table row.
#include <string>

namespace ltc {

class CException {
 public:
  virtual ~CException() = default;
  // The message in code page 932.
  virtual const std::string& Message() const = 0;
};

// Data layer: object ids, properties, the account and proxy store (rows 1 to 19).
class CLTCException : public CException {
 public:
  explicit CLTCException(int index) : index_(index) {}
  int index() const { return index_; }
  const std::string& Message() const override;
  // Row |index| of the table, empty for an index the table does not list.
  static const std::string& MessageFor(int index);

 private:
  int index_;
};

// File-format layer: the DOM wrapper, the writer and reader, the archive (rows 0 to 44).
class CUAException : public CException {
 public:
  explicit CUAException(int index) : index_(index) {}
  int index() const { return index_; }
  const std::string& Message() const override;
  // Row |index| for 0 to 43, row 44 for any other index.
  static const std::string& MessageFor(int index);

 private:
  int index_;
};

// Rows that the code names.
namespace ltc_error {
inline constexpr int kBadId = 1;
inline constexpr int kNoProperties = 2;
inline constexpr int kBadProperty = 3;
inline constexpr int kBadValue = 4;
inline constexpr int kBadSaveKind = 5;
inline constexpr int kBadTask = 7;
inline constexpr int kBadSource = 8;
inline constexpr int kBadFileList = 9;
inline constexpr int kBadFile = 10;
inline constexpr int kBadAttachment = 11;
inline constexpr int kBadBrowse = 12;
inline constexpr int kBadCode = 13;
inline constexpr int kAccountSet = 14;
inline constexpr int kAccountAdd = 15;
inline constexpr int kAccountRemove = 16;
inline constexpr int kProxySet = 17;
inline constexpr int kProxyAdd = 18;
inline constexpr int kProxyRemove = 19;
}  // namespace ltc_error

namespace ua_error {
inline constexpr int kBadCairn = 0;
inline constexpr int kSaveFailed = 1;
inline constexpr int kNoTask = 2;
inline constexpr int kNoSource = 3;
inline constexpr int kNoFileList = 4;
inline constexpr int kBadSchema = 5;
inline constexpr int kBadAttachment = 24;
inline constexpr int kBadArchive = 39;
inline constexpr int kCodeNeeded = 40;
inline constexpr int kUserCancelled = 43;
}  // namespace ua_error

}  // namespace ltc
