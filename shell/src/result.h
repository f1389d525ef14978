#pragma once

#include <string>
#include <utility>
#include <variant>

namespace gearloom {

// The error text of a failed operation; commands hand it to the page unchanged.
struct Failure {
  std::string message;
};

// A value or the text of why there is none. Commands and services return this instead of throwing,
// so nothing unwinds through the C callbacks of the host.
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  const T& value() const& { return std::get<0>(state_); }
  T& value() & { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  const T& operator*() const& { return value(); }
  const T* operator->() const { return &value(); }

  const std::string& error() const { return std::get<1>(state_).message; }
  Failure failure() const { return std::get<1>(state_); }

 private:
  std::variant<T, Failure> state_;
};

// The value of an operation that succeeds with nothing to say.
struct Done {};
using Status = Result<Done>;

}  // namespace gearloom
