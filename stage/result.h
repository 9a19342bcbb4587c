// A small value-or-error type for the stage format library and its callers.
// Used wherever a stage operation can fail: the failure travels as a value to the one place that
// shows it.
#pragma once

#include <cassert>
#include <utility>
#include <variant>

namespace stage {

// Wraps an error so that Result<T, E> can be built from it even when T and E are alike.
template <typename E>
struct Failure {
    E error;
};

template <typename E>
Failure<E> Fail(E error) {
    return Failure<E>{std::move(error)};
}

// Holds either a value or an error. Reading the wrong side is a programming mistake (assert).
template <typename T, typename E>
class [[nodiscard]] Result {
  public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Failure<E> failure) : state_(std::in_place_index<1>, std::move(failure.error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & {
        assert(ok());
        return std::get<0>(state_);
    }
    const T& value() const& {
        assert(ok());
        return std::get<0>(state_);
    }
    T&& value() && {
        assert(ok());
        return std::get<0>(std::move(state_));
    }
    const E& error() const {
        assert(!ok());
        return std::get<1>(state_);
    }

    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

  private:
    std::variant<T, E> state_;
};

}  // namespace stage
