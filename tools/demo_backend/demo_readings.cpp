/*
 * Computes a sensor reading from the seed, the sensor, the indicator and the time, and stores
 * nothing, so the same arguments give the same value in whatever order they are asked for. value()
 * takes the indicator's profile, places the local time on a daily curve, adds a drift per day and
 * a smooth noise, and rounds. offsetSeconds() turns a text offset into the seconds value() takes.
 */
#include "demo_readings.h"

#include <QHash>
#include <QRegularExpression>

#include <cmath>
#include <numbers>

namespace demo_readings {

namespace {

struct Profile {
    // The values at the low and high points of the daily curve. Night may be above day, as for
    // humidity, which turns the curve over.
    double night;
    double day;
    // In the indicator's own unit. The day's drift adds up to twice this and the smooth noise
    // once, so 0.4 allows about 1.2 either way.
    double noise;
    int decimals;
    bool followsLight; // zero in the dark, a bell over the daylight hours
};

Profile profileOf(const QString &indicator)
{
    static const QHash<QString, Profile> profiles{
        {QStringLiteral("air_temperature"), {17.5, 26.0, 0.4, 1, false}},
        {QStringLiteral("air_temperature_outside"), {9.0, 19.0, 0.6, 1, false}},
        {QStringLiteral("substrate_temperature"), {18.0, 22.0, 0.2, 1, false}},
        {QStringLiteral("leaf_surface_temperature"), {17.0, 27.0, 0.4, 1, false}},
        {QStringLiteral("solution_temperature"), {19.0, 21.0, 0.1, 1, false}},
        {QStringLiteral("water_temperature"), {16.0, 18.0, 0.1, 1, false}},
        {QStringLiteral("air_humidity"), {82.0, 58.0, 1.5, 1, false}},
        {QStringLiteral("air_humidity_outside"), {88.0, 62.0, 2.0, 1, false}},
        {QStringLiteral("substrate_humidity"), {62.0, 54.0, 1.0, 1, false}},
        {QStringLiteral("co2_concentration"), {640.0, 430.0, 15.0, 0, false}},
        {QStringLiteral("illuminance"), {0.0, 38000.0, 1500.0, 0, true}},
        {QStringLiteral("irradiance"), {0.0, 620.0, 25.0, 0, true}},
        {QStringLiteral("ppfd"), {0.0, 650.0, 25.0, 0, true}},
        {QStringLiteral("solution_ph"), {5.9, 5.9, 0.05, 2, false}},
        {QStringLiteral("solution_ec"), {1.8, 1.8, 0.04, 2, false}},
        {QStringLiteral("substrate_ph"), {6.3, 6.3, 0.05, 2, false}},
        {QStringLiteral("substrate_ec"), {2.1, 2.1, 0.05, 2, false}},
        {QStringLiteral("vpd"), {0.3, 1.2, 0.05, 2, false}},
        {QStringLiteral("atmospheric_pressure"), {1013.0, 1011.0, 0.8, 1, false}},
    };
    // An unknown indicator gets a general curve from 10 to 20 instead of an error.
    return profiles.value(indicator, Profile{10.0, 20.0, 0.5, 1, false});
}

quint64 mix(quint64 x)
{
    // splitmix64: a fixed, portable mixing of the inputs (qHash is seeded per process).
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

quint64 keyOf(const QString &text)
{
    // Runs over UTF-16 units. Changing a constant here or in mix() changes the readings of every
    // seed.
    quint64 hash = 1469598103934665603ULL; // FNV-1a
    for (const QChar c : text) {
        hash ^= c.unicode();
        hash *= 1099511628211ULL;
    }
    return hash;
}

// Uniform in [-1, 1] for one knot.
double knot(quint64 key, qint64 index)
{
    const quint64 bits = mix(key ^ mix(quint64(index)));
    // The upper 53 bits fit a double exactly. Divided by 2^53 they lie from 0 to just below 1,
    // then are stretched to start at -1.
    return double(bits >> 11) / double(1ULL << 53) * 2.0 - 1.0;
}

// Noise that changes smoothly: knots every ten minutes, a straight line between them.
double smoothNoise(quint64 key, qint64 minute)
{
    // Rounds down for minutes before 1970 too: minute -1 gives knot -1 and fraction 0.9, where
    // plain division would give knot 0. Minute 25 lies halfway between knots 2 and 3.
    const qint64 knotIndex = minute >= 0 ? minute / 10 : (minute - 9) / 10;
    const double fraction = double(minute - knotIndex * 10) / 10.0;
    return knot(key, knotIndex) * (1.0 - fraction) + knot(key, knotIndex + 1) * fraction;
}

double rounded(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

} // namespace

double value(quint32 seed, const QString &sensorKey, const QString &indicator, const QDateTime &utc,
             int tzOffsetSeconds)
{
    const Profile profile = profileOf(indicator);
    const qint64 minute = utc.toSecsSinceEpoch() / 60;
    const qint64 localSeconds = utc.toSecsSinceEpoch() + tzOffsetSeconds;
    // The second remainder keeps the result from 0 to 86399 for negative times: -3600 gives 82800,
    // which is 23:00 of day -1.
    const qint64 secondOfDay = ((localSeconds % 86400) + 86400) % 86400;
    const qint64 dayIndex = (localSeconds - secondOfDay) / 86400;
    const double hour = double(secondOfDay) / 3600.0;
    const double pi = std::numbers::pi;

    double share = 0.0;
    if (profile.followsLight)
        share = hour > 6.0 && hour < 20.0 ? std::sin(pi * (hour - 6.0) / 14.0) : 0.0;
    else
        share = 0.5 - 0.5 * std::cos(2.0 * pi * (hour - 3.0) / 24.0); // coolest at 3, warmest at 15

    // The "/" keeps pairs such as "ab" with "c" and "a" with "bc" apart.
    const quint64 key = keyOf(sensorKey + u'/' + indicator) ^ mix(seed);
    // One value for the whole local day. The constant gives the drift knots of its own, apart from
    // those of the minute noise.
    const double dayDrift = knot(key ^ 0x5DEECE66DULL, dayIndex) * profile.noise * 2.0;
    const double jitter = dayDrift + smoothNoise(key, minute) * profile.noise;
    double result = profile.night + (profile.day - profile.night) * share;
    if (profile.followsLight)
        result = std::max(0.0, result + jitter * share); // no light, no flicker
    else
        result += jitter;
    return rounded(result, profile.decimals);
}

int offsetSeconds(const QString &tzOffset)
{
    // "+05:30" gives 19800 and "-0330" gives -12600. Text of another form gives 0, the same as
    // UTC.
    static const QRegularExpression pattern(QStringLiteral("^([+-])(\\d{2}):?(\\d{2})$"));
    const auto match = pattern.match(tzOffset.trimmed());
    if (!match.hasMatch())
        return 0;
    const int seconds = match.captured(2).toInt() * 3600 + match.captured(3).toInt() * 60;
    return match.captured(1) == u"-" ? -seconds : seconds;
}

} // namespace demo_readings
