#pragma once
// File-to-file gzip compression through zlib's gzip file interface, behind the
// library's exported compfile and uncompfile. Both take CP932 paths, the file
// to be written first, and return 1 on success and 0 on failure; neither
// deletes anything (a half-written target stays for the caller to remove).

namespace ltc {

// Compresses |source| into a new gzip file |target| (one member, no name or time).
int CompressFile(const char* target, const char* source);

// Restores the gzip file |source| into |target|. Input without the gzip signature
// is copied unchanged. 0 when zlib reports damaged data, a wrong check value or
// a truncated stream.
int UncompressFile(const char* target, const char* source);

}  // namespace ltc
