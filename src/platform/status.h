// Results of operations that can fail.
//
// Nothing in this program throws. A function that can fail returns a
// `status` (success or an error) or a `result<T>` (a value or an error).
// An error carries its kind, the Croatian message the user reads, and the
// context that goes into the error log (file, record number, step).
#pragma once

#include <cassert>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace platform {

enum class error_kind {
  none,
  not_found,      // a file, record, field or key that is not there
  duplicate_key,  // a unique order refused a second equal key
  locked,         // another process holds the lock or the file
  invalid_input,  // typed or passed value that cannot be taken
  damaged,        // a file whose bytes do not follow its format
  io,             // the operating system refused a read or write
  refused,        // a peer (server, outside program) said no
  unsupported,    // a format feature this program does not handle
};

class [[nodiscard]] status {
 public:
  status() = default;
  status(error_kind kind, std::string message, std::string context = {})
      : kind_(kind), message_(std::move(message)), context_(std::move(context)) {
    assert(kind != error_kind::none);
  }

  static status success() { return {}; }

  bool ok() const { return kind_ == error_kind::none; }
  error_kind kind() const { return kind_; }
  // What the user reads (Croatian, UTF-8).
  const std::string& message() const { return message_; }
  // What the error log gets beside the message: file, record, step.
  const std::string& context() const { return context_; }

  // Adds a piece of context in front of what is there ("promet.dbf: ...").
  status&& with_context(std::string_view more) && {
    if (!ok())
      context_ = context_.empty() ? std::string(more) : std::string(more) + ": " + context_;
    return std::move(*this);
  }

  // Message and context in one line, for logs and test traces.
  std::string describe() const {
    if (ok()) return "ok";
    return context_.empty() ? message_ : message_ + " [" + context_ + "]";
  }

 private:
  error_kind kind_ = error_kind::none;
  std::string message_;
  std::string context_;
};

template <class T>
class [[nodiscard]] result {
 public:
  result(T value) : v_(std::move(value)) {}
  result(status error) : v_(std::move(error)) { assert(!std::get<status>(v_).ok()); }
  result(error_kind kind, std::string message, std::string context = {})
      : v_(status(kind, std::move(message), std::move(context))) {}

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & {
    assert(ok());
    return std::get<0>(v_);
  }
  const T& value() const& {
    assert(ok());
    return std::get<0>(v_);
  }
  T&& value() && {
    assert(ok());
    return std::get<0>(std::move(v_));
  }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  // The error; success when the result holds a value.
  status error() const { return ok() ? status() : std::get<1>(v_); }

  T value_or(T fallback) const { return ok() ? std::get<0>(v_) : std::move(fallback); }

 private:
  std::variant<T, status> v_;
};

}  // namespace platform
