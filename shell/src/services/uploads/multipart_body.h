#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace gearloom {

// A file part's content: the file on disk and its size when it was chosen.
struct FileContent {
  std::filesystem::path path;
  std::uint64_t size = 0;
  std::string fileName;
  std::string contentType;
};

// One field of a form, in the page's order: a text, or a file the member chose.
struct FormPart {
  std::string name;
  std::variant<std::string, FileContent> value;
};

// The bytes of a `multipart/form-data` body in order: framing and texts held here, file contents
// read from disk as the body goes out, so a large file is never copied into memory.
struct MultipartBody {
  using Piece = std::variant<std::string, FileContent>;

  std::string contentType;
  std::vector<Piece> pieces;
  // Known before sending, for the Content-Length.
  std::uint64_t length = 0;
};

// The body of `parts` framed by `boundary`, as a browser frames a form: names and file names
// with line breaks and quotes escaped, each file part typed (octet stream when the page gave no
// usable type).
MultipartBody multipartBody(const std::vector<FormPart>& parts, const std::string& boundary);

// A boundary no part is likely to contain: random letters and digits after a fixed prefix.
std::string randomBoundary();

}  // namespace gearloom
