/*
 * Lays out a multipart/form-data body as a list of pieces: runs of framing text between file
 * contents that are streamed later, with the total length summed along the way. Header values are
 * percent-escaped, file types are checked, and the boundary is built from random characters.
 */
#include "services/uploads/multipart_body.h"

#include <algorithm>
#include <random>
#include <string_view>
#include <utility>

namespace gearloom {
namespace {

// Line breaks and quotes cannot appear as they are inside a quoted header value.
std::string escapedHeaderValue(std::string_view value) {
  std::string escaped;
  escaped.reserve(value.size());
  for (const char c : value) {
    if (c == '\n') {
      escaped += "%0A";
    } else if (c == '\r') {
      escaped += "%0D";
    } else if (c == '"') {
      escaped += "%22";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

// A type the page gave is used only when it is a plain printable header value.
std::string contentTypeOf(std::string_view given) {
  const bool usable = !given.empty() && std::ranges::all_of(given, [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte < 0x7F;
  });
  return usable ? std::string(given) : "application/octet-stream";
}

}  // namespace

MultipartBody multipartBody(const std::vector<FormPart>& parts, const std::string& boundary) {
  MultipartBody body{.contentType = "multipart/form-data; boundary=" + boundary};
  std::string framing;
  // flush moves the framing gathered so far into its own piece, adds its size to length and leaves
  // framing empty for the next part.
  const auto flush = [&] {
    body.length += framing.size();
    body.pieces.emplace_back(std::exchange(framing, {}));
  };
  for (const FormPart& part : parts) {
    framing += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" +
               escapedHeaderValue(part.name) + "\"";
    if (const auto* text = std::get_if<std::string>(&part.value)) {
      // Text values go into the framing as they are, without escaping.
      framing += "\r\n\r\n" + *text + "\r\n";
      continue;
    }
    FileContent file = std::get<FileContent>(part.value);
    framing += "; filename=\"" + escapedHeaderValue(file.fileName) +
               "\"\r\nContent-Type: " + contentTypeOf(file.contentType) + "\r\n\r\n";
    flush();
    // A file counts by its size field; its bytes are not read here.
    body.length += file.size;
    body.pieces.emplace_back(std::move(file));
    // The line break that closes a file part starts the next framing piece, ahead of the next
    // boundary or the closing one.
    framing = "\r\n";
  }
  framing += "--" + boundary + "--\r\n";
  flush();
  return body;
}

std::string randomBoundary() {
  static constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
  std::string boundary = "----GearloomFormBoundary";
  for (int i = 0; i < 24; ++i) boundary += kAlphabet[pick(random)];
  return boundary;
}

}  // namespace gearloom
