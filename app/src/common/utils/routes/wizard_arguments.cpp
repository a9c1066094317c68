/*
 * Packs the arguments of the growing area wizard, the day and night page and the crop search into
 * route maps and unpacks them again. The wizard and day/night readers take the draft through
 * readDraft(), which goes by the type stored in the map, and give other missing values a default
 * or leave them empty. A draft passed as a SharedDraft remains one object for opener and step,
 * while a draft passed by value is copied. The crop search carries a stored growing area instead
 * and yields nothing without it.
 */
#include "common/utils/routes/wizard_arguments.h"

#include "platform/navigation/navigator.h"
#include "platform/navigation/route_arguments.h"

namespace {

const QString sectionNavigationKey = QStringLiteral("sectionNavigation");
const QString createGrowingAreaModeKey = QStringLiteral("createGrowingAreaMode");

// "draft" holds the shared draft or a draft by value; where `stored` is given, also a
// stored growing area.
void readDraft(const RouteArgumentReader &reader, SharedDraft &draft, std::optional<GrowingAreaModel> *stored)
{
    // With no "draft" in the map both targets stay as the caller made them, that is empty.
    const QVariant value = reader.raw(WizardArguments::draftKey);
    if (!value.isValid())
        return;
    // The stored type is compared exactly, so one branch at most fills one target. A SharedDraft
    // still points to the opener's object; a draft by value gets a new object, and writes to it do
    // not reach the opener. With a null `stored`, a growing area ends in the wrong-type report.
    if (value.metaType() == QMetaType::fromType<SharedDraft>())
        draft = value.value<SharedDraft>();
    else if (value.metaType() == QMetaType::fromType<GrowingAreaDraftModel>())
        draft = std::make_shared<GrowingAreaDraftModel>(value.value<GrowingAreaDraftModel>());
    else if (stored && value.metaType() == QMetaType::fromType<GrowingAreaModel>())
        *stored = value.value<GrowingAreaModel>();
    else
        reader.reportWrongType(WizardArguments::draftKey, value,
                               stored ? "SharedDraft, GrowingAreaDraftModel or GrowingAreaModel"
                                      : "SharedDraft or GrowingAreaDraftModel");
}

} // namespace

QString warmhouseNavigationText(WarmhouseNavigation navigation)
{
    // Every value except registration takes the second text, so a new enumerator needs its own
    // branch here.
    return navigation == WarmhouseNavigation::registration ? QStringLiteral("WarmhouseNavigation.registration")
                                                            : QStringLiteral("WarmhouseNavigation.fromInnerPage");
}

WizardArguments WizardArguments::read(const QVariantMap &arguments)
{
    const RouteArgumentReader reader("WizardArguments", arguments);
    WizardArguments read;
    readDraft(reader, read.draft, &read.draftModel);
    read.growingArea = reader.get<GrowingAreaModel>(growingAreaKey);
    read.navigationType = reader.get<WarmhouseNavigation>(navigationTypeKey).value_or(WarmhouseNavigation::fromInnerPage);
    return read;
}

WizardArguments WizardArguments::current()
{
    // Without a navigator an empty map is read, which gives no draft, no growing area and
    // fromInnerPage.
    Navigator *navigator = Navigator::instance();
    return read(navigator ? navigator->arguments() : QVariantMap());
}

QVariantMap WizardArguments::of(const GrowingAreaDraftModel &draft, WarmhouseNavigation navigationType)
{
    // Copies the draft, so the opener will not see what the step changes; pass a SharedDraft where
    // it should.
    return of(std::make_shared<GrowingAreaDraftModel>(draft), navigationType);
}

QVariantMap WizardArguments::of(SharedDraft draft, WarmhouseNavigation navigationType)
{
    return {{draftKey, QVariant::fromValue(std::move(draft))}, {navigationTypeKey, QVariant::fromValue(navigationType)}};
}

QVariantMap DayNightArguments::toMap() const
{
    // Starting from of() keeps the draft and navigation entries in the form readDraft() and the
    // other steps expect.
    QVariantMap map = WizardArguments::of(draft, navigationType);
    map.insert(sectionNavigationKey, QVariant::fromValue(sectionNavigation));
    map.insert(createGrowingAreaModeKey, createGrowingAreaMode);
    return map;
}

DayNightArguments DayNightArguments::read(const QVariantMap &arguments)
{
    const RouteArgumentReader reader("DayNightArguments", arguments);
    DayNightArguments read;
    // The null pointer means that a stored growing area is not accepted as a draft here.
    readDraft(reader, read.draft, nullptr);
    // The fallbacks for a map differ from the member defaults: an empty map reads as fromInnerPage
    // with createGrowingAreaMode false, while a newly made struct has registration and true.
    read.navigationType = reader.get<WarmhouseNavigation>(WizardArguments::navigationTypeKey)
                              .value_or(WarmhouseNavigation::fromInnerPage);
    read.sectionNavigation = reader.get<SectionNavigation>(sectionNavigationKey).value_or(SectionNavigation::create);
    read.createGrowingAreaMode = reader.get<bool>(createGrowingAreaModeKey).value_or(false);
    return read;
}

QVariantMap CropSearchArguments::toMap() const
{
    return {{WizardArguments::growingAreaKey, QVariant::fromValue(growingArea)},
            {WizardArguments::navigationTypeKey, QVariant::fromValue(navigationType)},
            {sectionNavigationKey, QVariant::fromValue(sectionNavigation)}};
}

std::optional<CropSearchArguments> CropSearchArguments::read(const QVariantMap &arguments)
{
    const RouteArgumentReader reader("CropSearchArguments", arguments);
    const std::optional<GrowingAreaModel> area = reader.get<GrowingAreaModel>(WizardArguments::growingAreaKey);
    // The growing area is the one required value; both navigation values below have fallbacks.
    if (!area)
        return std::nullopt;
    CropSearchArguments read{.growingArea = *area};
    read.navigationType = reader.get<WarmhouseNavigation>(WizardArguments::navigationTypeKey)
                              .value_or(WarmhouseNavigation::fromInnerPage);
    read.sectionNavigation = reader.get<SectionNavigation>(sectionNavigationKey).value_or(SectionNavigation::create);
    return read;
}
