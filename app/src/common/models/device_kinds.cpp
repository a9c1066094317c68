/*
 * Supplies the translated texts for device kinds, light types and watering times, sorts watering
 * slots, answers permission requests and builds a small busy row. The kind look-ups share one
 * scheme: the position of the kind in deviceKinds selects the translation key in the table that
 * the calling method passes. Watering slots are handled by their raw time text, where a leading
 * "sunrise" decides both the wording and the group in which a slot is sorted.
 */
#include "common/models/device_kinds.h"

#include "common/utils/translation_lookup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>

#include <limits>

#include <algorithm>

namespace {

// The key of each device kind, in the order watering, lighting, heating, venting, vents,
// cooling, drying.
using KindKeys = std::array<const char *, 7>;

// The position here is the index into each key table below, so adding or moving a kind means the
// same change in all of them. A table with too many keys does not compile, but one with too few
// does, and its last entries are null pointers.
constexpr std::array<const char *, 7> deviceKinds = {"watering", "lighting", "heating", "venting", "vents", "cooling", "drying"};

// Matches the kind exactly, case included; an unknown kind gives an empty text instead of a raw
// key.
QString kindText(const QString &kind, const KindKeys &keys)
{
    for (std::size_t i = 0; i < deviceKinds.size(); ++i) {
        if (kind == QLatin1String(deviceKinds[i]))
            return TranslationLookup::text(QString::fromLatin1(keys[i]));
    }
    return QString();
}

// Note the pair in the middle: "venting" takes the ventilation key and "vents" the window panes
// key. Swapping them would still compile and show the wrong titles.
constexpr KindKeys controlElementTitleKeys = {"watering_title", "lighting_title", "heating_title", "ventilation_title", "window_panes_title", "cooling_title", "drying_title"};
constexpr KindKeys controlDeviceTitleSecondStyleKeys = {"watering_title_second", "lighting_title_second", "heating_title_second", "ventilation_title_second", "window_panes_title_second", "cooling_title_second", "drying_title_second"};
constexpr KindKeys controlDeviceTitleThirdStyleKeys = {"watering_title_third", "lighting_title_third", "heating_title_third", "ventilation_title_third", "window_panes_title_third", "cooling_title_third", "drying_title_third"};
// Equal to the second-style keys except for "vents", which needs a form of its own here.
constexpr KindKeys controlElementThirdTitleKeys = {"watering_title_second", "lighting_title_second", "heating_title_second", "ventilation_title_second", "window_panes_third_addition_form", "cooling_title_second", "drying_title_second"};
// Again the second-style keys with a separate form for "vents" only.
constexpr KindKeys controlElementConnectionTitleKeys = {"watering_title_second", "lighting_title_second", "heating_title_second", "ventilation_title_second", "window_panes_fourth_addition_form", "cooling_title_second", "drying_title_second"};
constexpr KindKeys controlInProcessTitleKeys = {"watering_in_process", "lighting_in_process", "heating_in_process", "ventilation_in_process", "window_panes_in_process", "cooling_in_process", "drying_in_process"};
constexpr KindKeys amountOfTimesDescriptionKeys = {"select_number_of_waterings", "select_number_of_lighting", "select_number_of_heating", "select_number_of_venting", "select_number_of_window_panes", "select_number_of_cooling", "select_number_of_drying"};
constexpr KindKeys sunriseTimeDescriptionKeys = {"sunrise_time_watering_description", "sunrise_time_lighting_description", "sunrise_time_heating_description", "sunrise_time_ventilation_description", "sunrise_time_airing_description", "sunrise_time_cooling_description", "sunrise_time_drying_description"};

// A translated text with its "@name" placeholders filled.
QString filled(const QString &key, const QList<std::pair<QString, QString>> &params)
{
    QString text = TranslationLookup::text(key);
    // Replaces each occurrence, one parameter after another. A name that begins another name would
    // also eat into the longer placeholder if it came first; "sign", "hours" and "minutes" do not
    // collide.
    for (const auto &[name, value] : params)
        text.replace(QLatin1Char('@') + name, value);
    return text;
}

} // namespace

QString ControlConsts::getControlElementTitle(const QString &kind)
{
    return kindText(kind, controlElementTitleKeys);
}

QString ControlConsts::getControlDeviceTitleSecondStyle(const QString &kind)
{
    return kindText(kind, controlDeviceTitleSecondStyleKeys);
}

QString ControlConsts::getControlDeviceTitleThirdStyle(const QString &kind)
{
    return kindText(kind, controlDeviceTitleThirdStyleKeys);
}

QString ControlConsts::getControlElementThirdTitle(const QString &kind)
{
    return kindText(kind, controlElementThirdTitleKeys);
}

QString ControlConsts::getControlElementConnectionTitle(const QString &kind)
{
    return kindText(kind, controlElementConnectionTitleKeys);
}

QString ControlConsts::getControlInProcessTitle(const QString &kind)
{
    return kindText(kind, controlInProcessTitleKeys);
}

QString ControlConsts::getAmountOfTimesDescription(const QString &kind)
{
    return kindText(kind, amountOfTimesDescriptionKeys);
}

QString ControlConsts::getSunriseTimeDescription(const QString &kind)
{
    return kindText(kind, sunriseTimeDescriptionKeys);
}

// The answer is the same for each kind, so the argument stays unnamed.
bool ControlConsts::isInDeveloping(const QString &)
{
    return false;
}

// The translation keys differ from the light type values, so the value cannot serve as the key. An
// unknown type gives an empty text.
QString TypeOfLight::getTitle(const QString &lightType)
{
    if (lightType == QLatin1String("only_sun"))
        return TranslationLookup::text(QStringLiteral("sun"));
    if (lightType == QLatin1String("sun_and_lamp"))
        return TranslationLookup::text(QStringLiteral("sun_and_lamps"));
    if (lightType == QLatin1String("only_lamp"))
        return TranslationLookup::text(QStringLiteral("lamps"));
    return QString();
}

// Words a sunrise time for display. Clock times come back untouched, so callers can pass either
// form.
QString WateringScheduleItem::formatSunriseTime(const QString &time)
{
    if (!time.startsWith(QLatin1String("sunrise")))
        return time;
    static const QRegularExpression offset(QStringLiteral("sunrise([+-])(\\d{2}):(\\d{2})"));
    const QRegularExpressionMatch match = offset.match(time);
    // The offset needs a sign and two digits on each side of the colon; "sunrise+2:00" ends here.
    if (!match.hasMatch())
        return TranslationLookup::text(QStringLiteral("sunrise_time_incorrect"));
    // Full hours leave out the minutes: "sunrise+02:00" is worded with sign and hours only,
    // "sunrise-01:30" with all three parts. The captured texts are passed on, so leading zeros
    // remain.
    if (match.captured(3).toInt() < 1)
        return filled(QStringLiteral("sunrise_time_offset_hours_only"),
                      {{QStringLiteral("sign"), match.captured(1)}, {QStringLiteral("hours"), match.captured(2)}});
    return filled(QStringLiteral("sunrise_time_offset_full"), {{QStringLiteral("sign"), match.captured(1)},
                                                               {QStringLiteral("hours"), match.captured(2)},
                                                               {QStringLiteral("minutes"), match.captured(3)}});
}

// Returns a sorted copy with all clock times first and the sunrise slots after them. The two
// groups are not interleaved, since the clock time of sunrise is not known here.
QList<WateringScheduleItem> WateringScheduleItem::sortScheduleItems(const QList<WateringScheduleItem> &items)
{
    QList<WateringScheduleItem> clock;
    QList<WateringScheduleItem> sunrise;
    for (const WateringScheduleItem &item : items)
        (item.time.startsWith(QLatin1String("sunrise")) ? sunrise : clock).append(item);
    // Comparing as text gives time order only while hours have two digits: "06:30" sorts before
    // "18:00", but "9:00" would sort after it.
    const auto byTime = [](const WateringScheduleItem &a, const WateringScheduleItem &b) { return a.time < b.time; };
    // The stable sort keeps slots with equal times in the order they came in.
    std::stable_sort(clock.begin(), clock.end(), byTime);
    // Sunrise offsets in time order: by text "+" sorts before "-", which put every slot after
    // sunrise ahead of those before it. An offset that does not read keeps its place last.
    static const QRegularExpression offsetPattern(QStringLiteral("^sunrise([+-])(\\d{2}):(\\d{2})$"));
    const auto offset = [](const WateringScheduleItem &item) {
        const QRegularExpressionMatch match = offsetPattern.match(item.time);
        // The largest int places unreadable offsets behind the readable ones, and as they compare
        // equal the stable sort leaves their order alone.
        if (!match.hasMatch())
            return std::numeric_limits<int>::max();
        // Signed minutes from sunrise: "sunrise-01:30" gives -90 and "sunrise+00:15" gives 15, so
        // the earlier slot comes first.
        const int minutes = match.captured(2).toInt() * 60 + match.captured(3).toInt();
        return match.captured(1) == u"-" ? -minutes : minutes;
    };
    // The pattern is matched for both slots at each comparison; no offset is stored between them.
    std::stable_sort(sunrise.begin(), sunrise.end(),
                     [&offset](const WateringScheduleItem &a, const WateringScheduleItem &b) { return offset(a) < offset(b); });
    return clock + sunrise;
}

// The fixed words are Russian in any language, while a sunrise time goes through the translations.
// A schedule entry shows displayTime, or "null" when there is none; other types show the raw time
// by way of formatSunriseTime.
QString WateringScheduleItem::debugText() const
{
    const QString minutes = QStringLiteral(", длительность ") + QString::number(duration) + QStringLiteral(" мин");
    if (type == WateringAutomatizationType::schedule)
        return QStringLiteral("Полив в ") + displayTime.value_or(QStringLiteral("null")) + minutes;
    return QStringLiteral("Полив ") + formatSunriseTime(time) + minutes;
}

// Reports the permission as granted without asking the platform or waiting for anything. It is
// still a coroutine, so callers await the result.
QCoro::Task<PermissionStatus> DevicePermissionController::locationPermission()
{
    co_return PermissionStatus::granted;
}

QCoro::Task<PermissionStatus> DevicePermissionController::notificationPermission()
{
    co_return PermissionStatus::granted;
}

// Lays out the label and a busy indicator in one row. Both are children of this widget and are
// deleted with it. No pointer to them is kept, and the text is looked up once, so a later change
// of language does not reach the label.
DeviceLoader::DeviceLoader(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto *label = new QLabel(TranslationLookup::text(QStringLiteral("available_devices")), this);
    // font() gives the current font for reading; the changes are made on a copy and take effect
    // only with setFont.
    QFont font = label->font();
    font.setPointSize(14);
    font.setWeight(QFont::Light);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: grey;"));
    auto *indicator = new QProgressBar(this);
    indicator->setRange(0, 0); // busy
    indicator->setTextVisible(false);
    indicator->setFixedSize(16, 16);
    layout->addWidget(label);
    layout->addWidget(indicator);
    // The stretch takes the spare width, which keeps label and indicator together at the leading
    // edge.
    layout->addStretch();
}
