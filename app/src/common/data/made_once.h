#pragma once

#include "common/data/result.h"

#include <QCoroTask>
#include <QList>
#include <QStringList>

#include <optional>
#include <utility>

// A creation whose answer was lost (a reply past the time-out, a lost connection, a failing
// server) may have been made all the same, and the user's retry would make it a second time;
// the backend offers no key that makes a creation safe to send twice. So after such a failure
// the list the creation adds to is read: the one entry of it that was not listed before the
// request and matches what was sent is the entry made. Nothing when the list cannot be read,
// or when no entry or more than one fits: then nothing tells which one the creation made, and
// its failure stands.
template<typename Entry, typename Failure, typename Matches>
QCoro::Task<std::optional<Entry>> findTheOneMade(QCoro::Task<Result<QList<Entry>, Failure>> reading,
                                                 QStringList listedBefore, Matches matches)
{
    const Result<QList<Entry>, Failure> after = co_await std::move(reading);
    if (after.isFailure())
        co_return std::nullopt;
    std::optional<Entry> made;
    for (const Entry &entry : after.value()) {
        if (listedBefore.contains(entry.id) || !matches(entry))
            continue;
        if (made)
            co_return std::nullopt;
        made = entry;
    }
    co_return made;
}
