#include "host/gtk/form_stream.h"

#include <cstring>
#include <memory>
#include <string>

namespace gearloom {
namespace {

// Where the stream stands in the body, and the file being read.
struct FormReading {
  MultipartBody body;
  std::size_t piece = 0;
  std::uint64_t offset = 0;
  GPtr<GInputStream> file;
};

}  // namespace
}  // namespace gearloom

extern "C" {

struct GearloomFormStream {
  GInputStream parent;
  gearloom::FormReading* reading;
};

struct GearloomFormStreamClass {
  GInputStreamClass parent;
};

G_DEFINE_TYPE(GearloomFormStream, gearloom_form_stream, G_TYPE_INPUT_STREAM)
}

namespace gearloom {
namespace {

GearloomFormStream* asFormStream(GInputStream* stream) {
  return G_TYPE_CHECK_INSTANCE_CAST(stream, gearloom_form_stream_get_type(), GearloomFormStream);
}

// Copies from the framing text at the current offset; the count copied.
gsize readText(FormReading& reading, const std::string& text, guint8* buffer, gsize count) {
  const gsize size = std::min<std::uint64_t>(count, text.size() - reading.offset);
  std::memcpy(buffer, text.data() + reading.offset, size);
  return size;
}

// Reads from the file at the current offset, opening it first; -1 with `error` set on failure.
gssize readFile(FormReading& reading, const FileContent& file, guint8* buffer, gsize count,
                GCancellable* cancellable, GError** error) {
  if (!reading.file) {
    GPtr<GFile> handle(g_file_new_for_path(file.path.c_str()));
    reading.file.reset(G_INPUT_STREAM(g_file_read(handle.get(), cancellable, error)));
    if (!reading.file) return -1;
  }
  const gsize wanted = std::min<std::uint64_t>(count, file.size - reading.offset);
  const gssize read = g_input_stream_read(reading.file.get(), buffer, wanted, cancellable, error);
  if (read == 0) {
    g_set_error(error, G_IO_ERROR, G_IO_ERROR_PARTIAL_INPUT, "%s ended before its %llu bytes",
                file.path.c_str(), static_cast<unsigned long long>(file.size));
    return -1;
  }
  return read;
}

gssize readForm(GInputStream* stream, void* buffer, gsize count, GCancellable* cancellable,
                GError** error) {
  FormReading& reading = *asFormStream(stream)->reading;
  auto* out = static_cast<guint8*>(buffer);
  gsize filled = 0;
  while (filled < count && reading.piece < reading.body.pieces.size()) {
    const auto& piece = reading.body.pieces[reading.piece];
    const std::uint64_t length = std::holds_alternative<std::string>(piece)
                                     ? std::get<std::string>(piece).size()
                                     : std::get<FileContent>(piece).size;
    if (reading.offset == length) {
      ++reading.piece;
      reading.offset = 0;
      reading.file.reset();
      continue;
    }
    gssize read = 0;
    if (const auto* text = std::get_if<std::string>(&piece)) {
      read = static_cast<gssize>(readText(reading, *text, out + filled, count - filled));
    } else {
      read = readFile(reading, std::get<FileContent>(piece), out + filled, count - filled,
                      cancellable, error);
      if (read < 0 && filled == 0) return -1;
      // What was read goes out first; the next read meets the failure again.
      if (read < 0) {
        g_clear_error(error);
        break;
      }
    }
    reading.offset += static_cast<std::uint64_t>(read);
    filled += static_cast<gsize>(read);
  }
  return static_cast<gssize>(filled);
}

// Local files are read at once on the event loop: a piece from the disk cache costs less than
// handing each one to a worker thread, which is what a stream without its own asynchronous read
// would do.
void readFormAsync(GInputStream* stream, void* buffer, gsize count, int, GCancellable* cancellable,
                   GAsyncReadyCallback callback, gpointer data) {
  GPtr<GTask> task(g_task_new(stream, cancellable, callback, data));
  if (g_task_return_error_if_cancelled(task.get())) return;
  GError* error = nullptr;
  const gssize read = readForm(stream, buffer, count, cancellable, &error);
  if (read < 0) return g_task_return_error(task.get(), error);
  g_task_return_int(task.get(), read);
}

gssize readFormFinish(GInputStream*, GAsyncResult* result, GError** error) {
  return g_task_propagate_int(G_TASK(result), error);
}

gboolean closeForm(GInputStream* stream, GCancellable*, GError**) {
  asFormStream(stream)->reading->file.reset();
  return TRUE;
}

}  // namespace

GPtr<GInputStream> formStream(MultipartBody body) {
  GPtr<GInputStream> stream(G_INPUT_STREAM(g_object_new(gearloom_form_stream_get_type(), nullptr)));
  asFormStream(stream.get())->reading =
      std::make_unique<FormReading>(FormReading{.body = std::move(body)}).release();
  return stream;
}

}  // namespace gearloom

extern "C" {

static void gearloom_form_stream_finalize(GObject* object) {
  const std::unique_ptr<gearloom::FormReading> reading(
      G_TYPE_CHECK_INSTANCE_CAST(object, gearloom_form_stream_get_type(), GearloomFormStream)
          ->reading);
  G_OBJECT_CLASS(gearloom_form_stream_parent_class)->finalize(object);
}

static void gearloom_form_stream_class_init(GearloomFormStreamClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = gearloom_form_stream_finalize;
  GInputStreamClass* stream = G_INPUT_STREAM_CLASS(klass);
  stream->read_fn = gearloom::readForm;
  stream->read_async = gearloom::readFormAsync;
  stream->read_finish = gearloom::readFormFinish;
  stream->close_fn = gearloom::closeForm;
}

static void gearloom_form_stream_init(GearloomFormStream* self) {
  self->reading = nullptr;
}
}
