#pragma once

#include <cassert>
#include <type_traits>
#include <utility>
#include <variant>

// The outcome of a repository call: either the value (Success) or the failure object of
// the resource's failure family (Failure). Failures are values, never exceptions.
template<typename T>
struct Success
{
    T value;
};

template<>
struct Success<void>
{
};

template<typename F>
struct Failure
{
    F failure;
};

template<typename T, typename F>
class Result
{
public:
    Result(Success<T> success) : _state(std::move(success)) {}
    Result(Failure<F> failure) : _state(std::move(failure)) {}

    static Result ok()
        requires std::is_void_v<T>
    {
        return Result(Success<void>{});
    }

    bool isSuccess() const { return std::holds_alternative<Success<T>>(_state); }
    bool isFailure() const { return !isSuccess(); }

    template<typename U = T>
        requires(!std::is_void_v<U>)
    const U &value() const
    {
        assert(isSuccess());
        return std::get<Success<T>>(_state).value;
    }

    template<typename U = T>
        requires(!std::is_void_v<U>)
    U &value()
    {
        assert(isSuccess());
        return std::get<Success<T>>(_state).value;
    }

    const F &failure() const
    {
        assert(isFailure());
        return std::get<Failure<F>>(_state).failure;
    }

private:
    std::variant<Success<T>, Failure<F>> _state;
};
