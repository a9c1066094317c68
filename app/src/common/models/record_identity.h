#pragma once

#include <QHashFunctions>

#include <atomic>

// The identity of a record that screens pick and compare as "the very same record" (a
// section in the journal filter, a stage in a stage selection, the task behind a day task).
// Every record made by a reader, a constructor or a copyWith gets a new identity; copying
// the value keeps it, so a record handed from screen to screen stays the same record.
class RecordIdentity
{
public:
    RecordIdentity() : _value(next()) {}

    quint64 value() const { return _value; }
    friend bool operator==(const RecordIdentity &, const RecordIdentity &) = default;

private:
    static quint64 next()
    {
        static std::atomic<quint64> counter{0};
        return ++counter;
    }

    quint64 _value;
};

inline size_t qHash(const RecordIdentity &identity, size_t seed = 0)
{
    return ::qHash(identity.value(), seed);
}
