/*
 * Tests multipartBody and randomBoundary. multipartBody turns an ordered list of named form
 * fields, text or file, into a multipart/form-data body. The body is a sequence of framing strings
 * and file references, with its total length known before sending. The framed helper flattens the
 * pieces into one string, writing each file as its path in angle brackets, so a whole body can be
 * compared as text.
 */
#include "services/uploads/multipart_body.h"

#include <gtest/gtest.h>

#include <set>

namespace gearloom {
namespace {

// The body as it goes out, with each file's content shown by a stand-in naming its path.
std::string framed(const MultipartBody& body) {
  std::string text;
  for (const auto& piece : body.pieces) {
    // A piece is either framing text or a FileContent referring to a file.
    if (const auto* framing = std::get_if<std::string>(&piece)) {
      text += *framing;
    } else {
      text.append("<").append(std::get<FileContent>(piece).path.string()).append(">");
    }
  }
  return text;
}

FileContent fileAt(std::string path, std::uint64_t size, std::string name, std::string type) {
  return {.path = std::move(path),
          .size = size,
          .fileName = std::move(name),
          .contentType = std::move(type)};
}

TEST(MultipartBodyTest, FramesTextsAndFilesInTheFormsOrderWithTheirLengthKnownBeforehand) {
  const MultipartBody body = multipartBody(
      {{"title", std::string("底盘")},
       {"file_structure", fileAt("/home/m/chassis.bin", 3'000'000, "chassis.bin", "")},
       {"intro", std::string("two\r\nlines")},
       {"files", fileAt("/home/m/proof.png", 10, "proof.png", "image/png")}},
      "XyZ");
  EXPECT_EQ(body.contentType, "multipart/form-data; boundary=XyZ");
  EXPECT_EQ(framed(body),
            "--XyZ\r\nContent-Disposition: form-data; name=\"title\"\r\n\r\n底盘\r\n"
            "--XyZ\r\nContent-Disposition: form-data; name=\"file_structure\"; "
            "filename=\"chassis.bin\"\r\nContent-Type: application/octet-stream\r\n\r\n"
            "</home/m/chassis.bin>\r\n"
            "--XyZ\r\nContent-Disposition: form-data; name=\"intro\"\r\n\r\ntwo\r\nlines\r\n"
            "--XyZ\r\nContent-Disposition: form-data; name=\"files\"; filename=\"proof.png\"\r\n"
            "Content-Type: image/png\r\n\r\n</home/m/proof.png>\r\n"
            "--XyZ--\r\n");
  std::uint64_t framingBytes = 0;
  for (const auto& piece : body.pieces) {
    if (const auto* framing = std::get_if<std::string>(&piece)) framingBytes += framing->size();
  }
  // The length counts every framing byte plus each file's declared size, here 3,000,000 and 10.
  EXPECT_EQ(body.length, framingBytes + 3'000'000 + 10);
}

TEST(MultipartBodyTest, AFormWithoutPartsIsItsClosingLineAlone) {
  const MultipartBody body = multipartBody({}, "b");
  EXPECT_EQ(framed(body), "--b--\r\n");
  // The closing line "--b--\r\n" is 7 bytes.
  EXPECT_EQ(body.length, 7u);
}

TEST(MultipartBodyTest, HeaderValuesCannotBreakOutOfTheirQuotesOrLines) {
  struct Case {
    std::string name;
    std::string fileName;
    std::string type;
    std::string expected;
  };
  // Quotes, CR and LF in names and file names are percent-encoded, while non-ASCII file names pass
  // through. A content type carrying a line break or non-ASCII characters is replaced by
  // application/octet-stream.
  const Case cases[] = {
      {"a\"b", "x\r\ny.png", "image/png",
       "name=\"a%22b\"; filename=\"x%0D%0Ay.png\"\r\nContent-Type: image/png\r\n"},
      {"n", "q\".bin", "text/plain\r\nX-Evil: 1",
       "name=\"n\"; filename=\"q%22.bin\"\r\n"
       "Content-Type: application/octet-stream\r\n"},
      {"n", "名字.png", "图/片",
       "name=\"n\"; filename=\"名字.png\"\r\n"
       "Content-Type: application/octet-stream\r\n"},
  };
  for (const Case& c : cases) {
    const MultipartBody body = multipartBody({{c.name, fileAt("/f", 1, c.fileName, c.type)}}, "B");
    EXPECT_EQ(framed(body),
              "--B\r\nContent-Disposition: form-data; " + c.expected + "\r\n</f>\r\n--B--\r\n")
        << c.fileName;
  }
}

TEST(MultipartBodyTest, BoundariesDifferAndHoldOnlyLettersDigitsAndDashes) {
  std::set<std::string> seen;
  // Twenty draws must all differ, each with at least 40 characters, drawn only from letters,
  // digits and dashes.
  for (int i = 0; i < 20; ++i) {
    const std::string boundary = randomBoundary();
    EXPECT_GE(boundary.size(), 40u);
    EXPECT_EQ(boundary.find_first_not_of(
                  "-ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"),
              std::string::npos)
        << boundary;
    seen.insert(boundary);
  }
  EXPECT_EQ(seen.size(), 20u);
}

}  // namespace
}  // namespace gearloom
