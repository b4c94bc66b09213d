#pragma once
// Blowfish as stream stages: the bytes of CBlowfish::EncryptFile and DecryptFile
// without the files in between.
#include <cstdint>
#include <vector>

#include "archive/blowfish.h"
#include "archive/byte_sink.h"

namespace ltc {

// Gathers what is written into chunks of the cipher's size and hands each full
// chunk, and on Finish the rest, to the stage's Flush.
class CipherSink : public ByteSink {
 public:
  bool Write(const std::uint8_t* data, std::size_t size) override;
  // Flushes a last chunk left incomplete (its last block completed with zeros).
  bool Finish();

 protected:
  CipherSink(const CBlowfish& cipher, ByteSink& next);
  // Runs the cipher over the gathered bytes and passes them on.
  virtual bool Flush() = 0;

  const CBlowfish& cipher_;
  ByteSink& next_;
  std::vector<std::uint8_t> buffer_;
  std::size_t used_ = 0;
};

// Enciphers everything written, in whole blocks.
class EncryptingSink : public CipherSink {
 public:
  EncryptingSink(const CBlowfish& cipher, ByteSink& next) : CipherSink(cipher, next) {}

 private:
  bool Flush() override;
};

// Deciphers everything written and passes on at most |keep| bytes (all when 0),
// as DecryptFile does with its plain length.
class DecryptingSink : public CipherSink {
 public:
  DecryptingSink(const CBlowfish& cipher, ByteSink& next, std::uint32_t keep)
      : CipherSink(cipher, next), limited_(keep != 0), remaining_(keep) {}

 private:
  bool Flush() override;
  bool limited_;
  std::uint64_t remaining_;
};

}  // namespace ltc
