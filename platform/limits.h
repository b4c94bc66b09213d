#pragma once
// Every fixed size of the library in one place.
#include <cstddef>

namespace ltc {

inline constexpr std::size_t kMaxTextBytes = 260;      // paths and text fields, CP932 bytes
inline constexpr std::size_t kMaxDomTextUnits = 259;   // UTF-16 units a DOM text may hold
inline constexpr std::size_t kCodeBytes = 16;          // encryption code buffer
inline constexpr std::size_t kFileNameBytes = 255;     // a file name in its file-system form (UTF-8)
inline constexpr std::size_t kLastErrorBytes = 256;    // process-wide last-error text
inline constexpr std::size_t kSettingBytes = 256;      // buffer a stored setting is read into
inline constexpr std::size_t kArchiveCopyBytes = 16384; // archive copies
inline constexpr std::size_t kArchiveReadBytes = 65536; // read ahead of one archive reader, at most
inline constexpr std::size_t kArchiveReadPageBytes = 4096; // an archive reader's reads are whole pages of this
inline constexpr std::size_t kArchiveWriteBytes = 1 << 20; // writes gathered for the archive a save writes
inline constexpr std::size_t kArchiveWriteBuffers = 4;     // of them in flight to a save's writing thread
inline constexpr std::size_t kDescriptorSinkBytes = 65536; // writes gathered for one unpacked file
inline constexpr std::size_t kGzipChunkBytes = 8192;    // compression chunks
inline constexpr std::size_t kCipherChunkBytes = 32768; // file encryption chunks
inline constexpr std::size_t kStoreKeyBytes = 16;       // the account store's cipher key
inline constexpr std::size_t kStoreLineBytes = 8192;    // longest store-file line read; longer ones are damaged
inline constexpr std::size_t kSmallFileBytes = 4 << 20;   // the settings file and the store are read up to this size; larger ones are refused
inline constexpr std::size_t kArchiveMaxTasks = 64;          // task count an archive may hold
inline constexpr std::size_t kArchiveMaxFirstIndex = 512;    // largest task-table value read
inline constexpr std::size_t kArchiveNameLimit = 16384;      // attachment names are shorter
inline constexpr std::size_t kMaxXmlAttributes = 256;       // attributes a start tag may hold (a Cairn's have a few)
inline constexpr std::size_t kProgressStepBytes = 1 << 20;   // bytes between progress reports
inline constexpr std::size_t kDeflateBlockBytes = 256 * 1024; // input of one parallel deflate block
inline constexpr std::size_t kCipherBlockBytes = 256 * 1024;  // one parallel cipher job (whole 8-byte units)
inline constexpr std::size_t kCarryWindowBytes = 4 << 20;    // source archive read ahead at once when records are carried
inline constexpr std::size_t kCheckBatchBytes = 1 << 20;     // carried records checked by one worker at a time
inline constexpr std::size_t kBlocksPerThread = 2;            // blocks in flight per worker thread
inline constexpr std::size_t kFilesPerBatch = 256;            // small files a save's worker packs in one job
inline constexpr std::size_t kRecordsPerThread = 8;           // small records of an extraction in flight per worker
inline constexpr std::size_t kStagingFolders = 16;            // private folders for an extraction's files beyond its descriptors
inline constexpr unsigned kMaxArchiveThreads = 32;            // worker threads of one archive stream
inline constexpr std::size_t kStageBufferBytes = 256 * 1024;  // one buffer between two stream threads
inline constexpr std::size_t kStageBuffers = 16;              // buffers in flight between two stream threads (slack for one woken late)
inline constexpr std::size_t kWritebackStepBytes = 8 << 20;   // bytes written between requests to start their disk writes
inline constexpr std::size_t kFreeSpaceStepBytes = 1 << 20;     // bytes restored between looks at the free space
inline constexpr std::size_t kFreeSpaceReserveBytes = 4 << 20;  // free space an extraction never cuts into
inline constexpr std::size_t kLongestGzipHeaderBytes = 1 << 18; // a gzip member header the fast inflater takes

}  // namespace ltc
