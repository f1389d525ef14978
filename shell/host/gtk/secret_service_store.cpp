#include "host/gtk/secret_service_store.h"

#include <libsecret/secret.h>

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "host/gtk/gobject_ptr.h"

namespace gearloom {
namespace {

constexpr char kAccountAttribute[] = "account";
constexpr char kAccount[] = "remembered";
constexpr char kLabel[] = "Gearloom sign-in token";

const SecretSchema* tokenSchema() {
  static const SecretSchema schema = [] {
    SecretSchema s{};
    s.name = "com.gearloom.windows.Token";
    s.flags = SECRET_SCHEMA_NONE;
    s.attributes[0] = {kAccountAttribute, SECRET_SCHEMA_ATTRIBUTE_STRING};
    return s;
  }();
  return &schema;
}

// One request in flight, shared by its timer and libsecret's callback. The caller gets exactly one
// answer: libsecret's, or a failure when the time limit passes first. The limit also cancels the
// request, but libsecret does not always call back after cancelling a prompt, so the answer never
// waits for that.
template <typename Answer>
class Request {
 public:
  using Shared = std::shared_ptr<Request>;

  explicit Request(Answer done) : done_(std::move(done)) {}

  GCancellable* cancellable() const { return cancellable_.get(); }

  // Starts the time limit; the result is the user data for libsecret's callback.
  static gpointer start(Answer done, std::chrono::milliseconds timeLimit) {
    auto request = std::make_shared<Request>(std::move(done));
    request->timer_ = g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(timeLimit.count()),
                                         &onTimeLimit, hold(request), &release);
    return hold(request);
  }

  // Takes the request back in libsecret's callback and stops its timer.
  static Shared finish(gpointer held) {
    Shared request = std::move(*std::unique_ptr<Shared>(static_cast<Shared*>(held)));
    if (request->timer_ != 0) g_source_remove(std::exchange(request->timer_, 0));
    return request;
  }

  template <typename Outcome>
  void answer(Outcome&& outcome) {
    if (!done_) return;
    std::exchange(done_, nullptr)(std::forward<Outcome>(outcome));
  }

 private:
  static gpointer hold(const Shared& request) {
    return std::make_unique<Shared>(request).release();
  }
  static void release(gpointer held) {
    const std::unique_ptr<Shared> owned(static_cast<Shared*>(held));
  }

  static gboolean onTimeLimit(gpointer held) {
    Request& request = **static_cast<Shared*>(held);
    request.timer_ = 0;
    g_cancellable_cancel(request.cancellable_.get());
    // A store that waits on an unlock prompt did not take the copy; that is no absent store.
    if constexpr (std::is_same_v<Answer, SecretStore::StoreDone>) {
      request.answer(SecretStore::StoreOutcome::NotTaken);
    } else {
      request.answer(Failure{"the Secret Service did not answer in time"});
    }
    return G_SOURCE_REMOVE;
  }

  Answer done_;
  GPtr<GCancellable> cancellable_{g_cancellable_new()};
  guint timer_ = 0;
};

template <typename Answer>
GCancellable* cancellableOf(gpointer held) {
  return (*static_cast<typename Request<Answer>::Shared*>(held))->cancellable();
}

Failure secretServiceFailure(const GError* error) {
  if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
    return Failure{"the Secret Service did not answer in time"};
  }
  return Failure{std::string("the Secret Service failed: ") + error->message};
}

// No session bus, or none of its services keeps secrets: there is no store that could hold a copy.
bool noSecretServiceAnswers(const GError* error) {
  if (error->domain == G_IO_ERROR) return error->code != G_IO_ERROR_CANCELLED;
  return g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) ||
         g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER) ||
         g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_SPAWN_SERVICE_NOT_FOUND) ||
         g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_SPAWN_EXEC_FAILED) ||
         g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_SPAWN_CHILD_EXITED);
}

void onStoreAnswer(GObject*, GAsyncResult* result, gpointer held) {
  const auto request = Request<SecretStore::StoreDone>::finish(held);
  g_autoptr(GError) error = nullptr;
  secret_password_store_finish(result, &error);
  if (!error) return request->answer(SecretStore::StoreOutcome::Stored);
  request->answer(noSecretServiceAnswers(error) ? SecretStore::StoreOutcome::NoStore
                                                : SecretStore::StoreOutcome::NotTaken);
}

// Clearing removes unlocked copies only and says nothing of locked ones, so a search that does
// not unlock tells whether a copy is left.
void onLeftAfterClear(GObject*, GAsyncResult* result, gpointer held) {
  const auto request = Request<SecretStore::StatusDone>::finish(held);
  g_autoptr(GError) error = nullptr;
  GList* left = secret_password_search_finish(result, &error);
  const bool anyLeft = left != nullptr;
  g_list_free_full(left, g_object_unref);
  if (error) return request->answer(secretServiceFailure(error));
  if (anyLeft) return request->answer(Failure{"the keyring is locked and still holds the token"});
  request->answer(Done{});
}

void onClearAnswer(GObject*, GAsyncResult* result, gpointer held) {
  g_autoptr(GError) error = nullptr;
  secret_password_clear_finish(result, &error);
  if (error) {
    const auto request = Request<SecretStore::StatusDone>::finish(held);
    if (noSecretServiceAnswers(error)) return request->answer(Done{});
    return request->answer(secretServiceFailure(error));
  }
  secret_password_search(tokenSchema(), SECRET_SEARCH_ALL,
                         cancellableOf<SecretStore::StatusDone>(held), &onLeftAfterClear, held,
                         kAccountAttribute, kAccount, nullptr);
}

}  // namespace

SecretServiceStore::SecretServiceStore(std::chrono::milliseconds timeLimit)
    : timeLimit_(timeLimit) {}

void SecretServiceStore::lookup(LookupDone done) {
  const gpointer held = Request<LookupDone>::start(std::move(done), timeLimit_);
  secret_password_lookup(
      tokenSchema(), cancellableOf<LookupDone>(held),
      [](GObject*, GAsyncResult* result, gpointer held) {
        const auto request = Request<LookupDone>::finish(held);
        g_autoptr(GError) error = nullptr;
        const std::unique_ptr<gchar, decltype(&secret_password_free)> secret(
            secret_password_lookup_finish(result, &error), &secret_password_free);
        if (error) return request->answer(secretServiceFailure(error));
        request->answer(secret ? std::optional<std::string>(secret.get()) : std::nullopt);
      },
      held, kAccountAttribute, kAccount, nullptr);
}

void SecretServiceStore::store(std::string_view secret, StoreDone done) {
  const gpointer held = Request<StoreDone>::start(std::move(done), timeLimit_);
  const std::string text(secret);
  secret_password_store(tokenSchema(), SECRET_COLLECTION_DEFAULT, kLabel, text.c_str(),
                        cancellableOf<StoreDone>(held), &onStoreAnswer, held, kAccountAttribute,
                        kAccount, nullptr);
}

void SecretServiceStore::clear(StatusDone done) {
  const gpointer held = Request<StatusDone>::start(std::move(done), timeLimit_);
  secret_password_clear(tokenSchema(), cancellableOf<StatusDone>(held), &onClearAnswer, held,
                        kAccountAttribute, kAccount, nullptr);
}

}  // namespace gearloom
