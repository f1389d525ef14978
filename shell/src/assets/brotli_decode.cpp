/*
 * Decodes a whole brotli stream in one call by driving the streaming decoder through a fixed 64
 * KiB stack buffer. Each round's output is appended to a growing vector until the decoder reports
 * the end, and every other outcome becomes a failure.
 */
#include "assets/brotli_decode.h"

#include <brotli/decode.h>

#include <memory>

namespace gearloom {
namespace {

struct DecoderDeleter {
  void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
};

}  // namespace

Result<std::vector<std::uint8_t>> brotliDecompress(std::span<const std::uint8_t> stream) {
  std::unique_ptr<BrotliDecoderState, DecoderDeleter> decoder(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
  if (!decoder) return Failure{"brotli decoder could not be created"};

  std::vector<std::uint8_t> output;
  std::uint8_t chunk[64 * 1024];
  std::size_t availableIn = stream.size();
  const std::uint8_t* nextIn = stream.data();
  for (;;) {
    std::size_t availableOut = sizeof chunk;
    std::uint8_t* nextOut = chunk;
    const BrotliDecoderResult state = BrotliDecoderDecompressStream(
        decoder.get(), &availableIn, &nextIn, &availableOut, &nextOut, nullptr);
    // Appended before the result is inspected, so output produced in the round that ends the
    // stream or hits an error is kept; nextOut marks how far the decoder filled the chunk.
    output.insert(output.end(), chunk, nextOut);
    switch (state) {
      case BROTLI_DECODER_RESULT_SUCCESS:
        // The stream ended but input remains, so data after a complete stream is refused rather
        // than ignored.
        if (availableIn != 0) return Failure{"brotli stream has trailing bytes"};
        return output;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
        continue;
      // All input was handed over at once, so a request for more means the stream stopped before
      // its end.
      case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
        return Failure{"brotli stream is truncated"};
      case BROTLI_DECODER_RESULT_ERROR:
        return Failure{std::string("brotli stream is corrupt: ") +
                       BrotliDecoderErrorString(BrotliDecoderGetErrorCode(decoder.get()))};
    }
  }
}

}  // namespace gearloom
