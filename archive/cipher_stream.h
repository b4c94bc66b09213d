#pragma once
// Blowfish as stream stages: the bytes of CBlowfish::EncryptFile and DecryptFile
// without the files in between.
#include <cstdint>
#include <vector>

#include "archive/blowfish.h"
#include "archive/byte_sink.h"

namespace ltc {

// Enciphers everything written, in whole blocks; Finish fills the last block with zeros.
class EncryptingSink : public ByteSink {
 public:
  EncryptingSink(const CBlowfish& cipher, ByteSink& next);
  bool Write(const std::uint8_t* data, std::size_t size) override;
  bool Finish();

 private:
  bool Flush();
  const CBlowfish& cipher_;
  ByteSink& next_;
  std::vector<std::uint8_t> buffer_;
  std::size_t used_ = 0;
};

// Deciphers everything written and passes on at most |keep| bytes (all when 0),
// as DecryptFile does with its plain length.
class DecryptingSink : public ByteSink {
 public:
  DecryptingSink(const CBlowfish& cipher, ByteSink& next, std::uint32_t keep);
  bool Write(const std::uint8_t* data, std::size_t size) override;
  // Deciphers a last block left incomplete (completed with zeros) and passes it on.
  bool Finish();

 private:
  bool Flush();
  const CBlowfish& cipher_;
  ByteSink& next_;
  std::vector<std::uint8_t> buffer_;
  std::size_t used_ = 0;
  bool limited_;
  std::uint64_t remaining_;
};

}  // namespace ltc
