/*
 * Builds the pages that add a device, the controllers behind them and the route entries that tie
 * the two together. A page lays out its widgets once in its constructor from controller values;
 * later changes reach it through an Effect, and taps go back to the controller through lambdas
 * guarded by a QPointer. The choice page either opens an order dialog or navigates to the ZigBee
 * search with a type argument. The search controller has to read that argument in onInit before
 * its page is built, since the page stays empty when isValid() is false. What is known of the open
 * growing area comes from one shared set of hooks, and an unset hook gets a default answer.
 */
#include "add_control_device/add_device/add_device_pages.h"

#include "add_control_device/add_device/device_connection_pieces.h"
#include "analytics/analytics_events.h"
#include "common/utils/routes/leave_unopened.h"
#include "common/models/device_kinds.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/utils/routes/control_device_arguments.h"
#include "common/utils/routes/route_names.h"
#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/containers/header_with_description_text.h"
#include "common/widgets/containers/tap_area.h"
#include "common/widgets/dropdowns/cupertino_picker_dialog.h"
#include "common/widgets/dropdowns/wheel_picker.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/loaders/cupertino_loader.h"
#include "common/widgets/page_frames/custom_divider.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text_fields/picker_field.h"
#include "platform/async/clock.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/translations/translations.h"
#include "common/widgets/item_row.h"

#include <QLineEdit>
#include <QLoggingCategory>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

Q_LOGGING_CATEGORY(lcAddDevice, "zelvane.adddevice")

AddDeviceHooks &AddDeviceHooks::installed()
{
    // A function-local static is built on the first call and shared from then on. It is returned
    // as a mutable reference, so whoever installs the answers assigns the fields directly, and
    // readers see them the next time they ask.
    static AddDeviceHooks hooks;
    return hooks;
}

// --- controllers ---------------------------------------------------------------------------

void AddControlDevicePageController::onInit()
{
    Navigator *navigator = Navigator::instance();
    // Without a navigator the argument map is empty, and when no kind can be read deviceType
    // becomes an empty string. The header is then composed with that empty kind.
    deviceType = ControlDeviceArguments::readKind(navigator ? navigator->arguments() : QVariantMap()).value_or(QString());
}

QString AddControlDevicePageController::header() const
{
    // The full stop is added after the translation, so the translated text must not end with one
    // of its own.
    return translate(QStringLiteral("connection_new_control_system"),
                     {{QStringLiteral("controlName"), ControlConsts::getControlElementThirdTitle(deviceType)}})
         + u'.';
}

void AddControlDevicePageController::toConnectViaZigBeePage()
{
    // An empty std::function throws when called, so it is tested before the call. An unset hook
    // and an answer of false both lead to the order dialog.
    const auto &hasUnit = AddDeviceHooks::installed().hasControlUnit;
    if (!hasUnit || !hasUnit()) {
        DeviceConnectionDialogs::showOrderControlBoxFirst();
        return;
    }
    // The key and the value are the constants that ConnectionViaZigBeeController::onInit reads
    // back. With connectDevice its isSensor() is false, so the page pairs a device and shows the
    // device instructions.
    if (Navigator *navigator = Navigator::instance())
        navigator->toNamed(RouteName::connectionViaZigBeePage,
                           {{ConnectionViaZigBeeController::typeKey, ConnectionViaZigBeeController::connectDevice}});
}

void AddControlDevicePageController::showInstructionBottomSheet()
{
    DeviceConnectionDialogs::showDeviceVideoGuide();
}

QString DeviceGeneratingPageController::header() const
{
    // The kind is borrowed from the choice page's controller, as this page gets no argument for
    // it. The registration is checked before find, and without that controller the title is
    // composed for an empty kind.
    ControllerRegistry &registry = ControllerRegistry::instance();
    const QString kind = registry.isRegistered<AddControlDevicePageController>()
                           ? registry.find<AddControlDevicePageController>()->deviceType
                           : QString();
    return translate(QStringLiteral("connection_new_control_system_short"),
                     {{QStringLiteral("controlName"), ControlConsts::getControlElementConnectionTitle(kind)}});
}

void DeviceGeneratingPageController::onInit()
{
    // The hook gives only the starting row; turning the wheel afterwards changes growingAreaIndex
    // alone. A negative answer is kept as it is here and raised to 0 when the wheel is built.
    const auto &row = AddDeviceHooks::installed().openGrowingAreaRow;
    growingAreaIndex = row ? row() : 0;
}

QStringList DeviceGeneratingPageController::growingAreaNames() const
{
    // The names are asked for on each call and not stored, so each opening of the wheel lists what
    // the hook answers at that moment.
    const auto &names = AddDeviceHooks::installed().growingAreaNames;
    return names ? names() : QStringList();
}

QCoro::Task<> DeviceGeneratingPageController::postNewDevice()
{
    // The body awaits nothing, so both writes of isLoading and the overlay happen in one run. The
    // flag is back to false before the overlay appears, and co_return is what makes this function
    // a coroutine at all.
    isLoading = true;
    qCDebug(lcAddDevice).noquote() << "deviceName" << name.value();
    isLoading = false;
    showAnimatedContainer(false);
    co_return;
}

void ConnectionViaZigBeeController::onInit()
{
    Navigator *navigator = Navigator::instance();
    const QVariant type = navigator ? navigator->arguments().value(typeKey) : QVariant();
    // The type is compared exactly, without conversion: a missing key gives an invalid QVariant
    // and a number such as 5 is refused too, although toString() could convert it. The text itself
    // is not checked, and isSensor() treats anything but "connect_sensor" as a device.
    if (type.typeId() != QMetaType::QString) {
        qCWarning(lcAddDevice) << "ConnectionViaZigBeeController: expected {\"typeOfDevice\": a text}; the page is not opened";
        // Leaving here keeps _valid false and starts no wait. The page constructor relies on that
        // flag to decide whether to build anything.
        return;
    }
    typeOfDevice = type.toString();
    _valid = true;
    foundDevices = QList<AvailableControlUnitChannel>();
    foundSensors = QList<AvailableControlUnitSensor>();
    getDevicesFromServer();
}

QString ConnectionViaZigBeeController::title() const
{
    // Two translations are joined with a space, so the technology stands after the sensor or
    // device wording in every language.
    return translate(isSensor() ? QStringLiteral("connection_new_sensor") : QStringLiteral("connection_new_device")) + u' '
         + translate(QStringLiteral("via_ZigBee"));
}

void ConnectionViaZigBeeController::getDevicesFromServer()
{
    hasFoundDevices = false;
    isSearching = true;
    // The timer is a member, so the captured this stays valid for as long as the wait can fire. A
    // new search replaces the running wait: with a second call 300 ms after the first, isSearching
    // falls at 700 ms and not at 400.
    _searchWait = Clock::instance().startSingleShot(searchTime, [this] { isSearching = false; });
}

// --- pages ---------------------------------------------------------------------------------

namespace {

// Gives a page its fixed app bar and a scrolling body, and returns the body's column. Callers get
// the content widget from the column's parentWidget(), and can reach the outer layout through the
// page's layout() to place something below the scrolling part.
QVBoxLayout *addDevicePageColumn(QWidget *page)
{
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(new CustomAppBar({}, {}, KitColors::page, std::nullopt, page));
    auto *scroll = new QScrollArea(page);
    // Lets the content follow the width of the viewport and fill its height. Without it the
    // content would keep its own size, and the stretches at the end of the columns would have no
    // room to take.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 8, 0, 24);
    column->setSpacing(0);
    // The scroll area takes ownership, which is why the content was created without a parent. The
    // layout is already installed at this point, as Qt needs it to be for the content to get its
    // size.
    scroll->setWidget(content);
    // The stretch of 1 gives the scroll area the height that the app bar and any later footer
    // leave over.
    outer->addWidget(scroll, 1);
    return column;
}

// The row has no parent until the caller passes it to addLayout, so the result must not be
// dropped. Returning the row and not the widget lets a caller change the margins afterwards, as
// the connect button's row does.
QHBoxLayout *padded(QWidget *widget)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(20, 0, 20, 0);
    row->addWidget(widget);
    return row;
}


} // namespace

AddControlDevicePage::AddControlDevicePage(AddControlDevicePageController &controller, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AddControlDevicePage"));
    QVBoxLayout *column = addDevicePageColumn(this);
    QWidget *content = column->parentWidget();
    column->addWidget(new HeaderWithDescriptionText(controller.header(),
                                                    translate(QStringLiteral("choose_control_connection_technology")), content));
    column->addSpacing(12);
    // The tap handlers hold this guarded pointer, so a tap that comes after the controller is gone
    // does nothing.
    const QPointer<AddControlDevicePageController> owner(&controller);
    auto *link = new TapArea(
        [owner] {
            if (owner)
                owner->showInstructionBottomSheet();
        },
        content);
    link->setObjectName(QStringLiteral("deviceGuideLink"));
    link->setCursor(Qt::PointingHandCursor);
    // A QWidget subclass does not paint a stylesheet background by itself; without this attribute
    // the link's fill and rounded corners might not show.
    link->setAttribute(Qt::WA_StyledBackground);
    link->setStyleSheet(QStringLiteral("TapArea { background: #F4F4FD; border-radius: 6px; }"));
    auto *linkRow = new QHBoxLayout(link);
    linkRow->setContentsMargins(8, 4, 8, 4);
    linkRow->addWidget(new StyledLabel(translate(QStringLiteral("how_get_to_know_what_kind_of_device_do_you_have")),
                                       KitText::style(KitColors::purple, 14, 300), link));
    auto *linkLine = new QHBoxLayout;
    linkLine->setContentsMargins(20, 0, 20, 0);
    linkLine->addWidget(link);
    // The stretch keeps the link as wide as its text. The row of padded() has none, so the tinted
    // background would run across the whole page.
    linkLine->addStretch(1);
    column->addLayout(linkLine);
    column->addSpacing(20);
    auto *card = new TapArea(
        [owner] {
            if (owner)
                owner->toConnectViaZigBeePage();
        },
        content);
    card->setObjectName(QStringLiteral("zigBeeCard"));
    card->setCursor(Qt::PointingHandCursor);
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->addWidget(new ConnectionTextCard(translate(QStringLiteral("connection_via_ZigBee_header")),
                                                 translate(QStringLiteral("connection_via_ZigBee_description")),
                                                 KitIcons::arrowRepeat, card));
    column->addLayout(padded(card));
    column->addStretch(1);
    // The event goes out once control is back in the event loop, after the page is constructed.
    // With the page as the timer's context, nothing is sent if it is destroyed before that.
    QTimer::singleShot(0, this, [] {
        AnalyticsAutomatizationRepository::send(AnalyticsAutomatizationRepository::automatizationConnectPageEvent);
    });
}

DeviceGeneratingPage::DeviceGeneratingPage(DeviceGeneratingPageController &controller, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DeviceGeneratingPage"));
    QVBoxLayout *column = addDevicePageColumn(this);
    QWidget *content = column->parentWidget();
    column->addWidget(new HeaderWithDescriptionText(controller.header(), translate(QStringLiteral("check_info_and_add_device")),
                                                    content));
    column->addSpacing(16);
    auto *title = new StyledLabel(translate(QStringLiteral("device_name")), KitText::style(KitColors::secondaryText, 12, 300),
                                  content);
    column->addLayout(padded(title));
    column->addSpacing(4);
    auto *field = new QLineEdit(content);
    field->setObjectName(QStringLiteral("deviceName"));
    field->setMinimumHeight(40);
    const QPointer<DeviceGeneratingPageController> owner(&controller);
    // Text goes one way, from the field into name. The page is the receiver, so the connection
    // ends with it, and the pointer covers a controller that goes first.
    connect(field, &QLineEdit::textChanged, this, [owner](const QString &text) {
        if (owner)
            owner->name = text;
    });
    column->addLayout(padded(field));
    column->addSpacing(12);
    auto *area = new StyledLabel(translate(QStringLiteral("warmhouse")), KitText::style(KitColors::secondaryText, 12, 300),
                                 content);
    column->addLayout(padded(area));
    column->addSpacing(4);
    // The growing-area field: the open area's name; a tap opens the wheel of the company's
    // areas on the open one, and Select closes it.
    const auto &areaName = AddDeviceHooks::installed().growingAreaName;
    auto *areaField = new PickerField(QString(), 44, [owner](QWidget *tapped) {
        if (!owner)
            return;
        // The wheel is built anew on each tap, so it starts on the row chosen last time. A row of
        // -1 becomes 0, the first entry, and each row the wheel reports is written straight to the
        // controller.
        auto *wheel = new WheelPicker(owner->growingAreaNames(), std::max(0, owner->growingAreaIndex.value()), [owner](int row) {
            if (owner)
                owner->growingAreaIndex = row;
        });
        // The cast relies on the field passing itself as the tapped widget. The guarded pointer is
        // needed because the overlay may close after the field has been destroyed.
        const QPointer<PickerField> shown(static_cast<PickerField *>(tapped));
        shown->setOpen(true);
        if (OverlayEntry *entry = showCustomCupertinoPickerDialog(wheel, {}))
            QObject::connect(entry, &OverlayEntry::closed, tapped, [shown] {
                if (shown)
                    shown->setOpen(false);
            });
    }, content);
    areaField->setObjectName(QStringLiteral("growingAreaField"));
    areaField->setValue(areaName ? areaName() : QString());
    column->addLayout(padded(areaField));
    column->addStretch(1);
    // The cast matches the QVBoxLayout that addDevicePageColumn installs on the page. The divider
    // and the button go into this outer layout, so they stay in place below the body while it
    // scrolls.
    auto *outer = static_cast<QVBoxLayout *>(layout());
    outer->addWidget(new CustomDivider(0, 1, KitColors::inactive, this));
    _connect = new BlackButton({.onPressed =
                                    [owner] {
                                        if (owner)
                                            launch(owner->postNewDevice(), QStringLiteral("DeviceGeneratingPage.postNewDevice"));
                                    },
                                .label = translate(QStringLiteral("connect"))},
                               this);
    _connect->setObjectName(QStringLiteral("connectDevice"));
    _connect->setMinimumHeight(48);
    // The row comes with side margins only; the next line replaces them to add 16 above and below
    // the button.
    auto *bottom = padded(_connect);
    bottom->setContentsMargins(20, 16, 20, 16);
    outer->addLayout(bottom);
    // Reading isLoading inside the effect is what makes the button follow it. The effect uses
    // _connect, so it has to be created after the button.
    _effect = std::make_unique<Effect>(this, [this, owner] {
        if (owner)
            _connect->setLoading(owner->isLoading.value());
    });
    QTimer::singleShot(0, this, [] {
        AnalyticsAutomatizationRepository::send(AnalyticsAutomatizationRepository::automatizationConnectionSubmitPageEvent);
    });
}

namespace {

// A found device or sensor element: a bordered card with its names (plain text).
QWidget *foundCard(const QString &title, const QString &subtitle, QWidget *parent)
{
    auto *card = new QWidget(parent);
    card->setObjectName(QStringLiteral("foundCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    // The selector names the card's object, so the border is drawn around the card only and is not
    // inherited by the labels inside it.
    card->setStyleSheet(QStringLiteral("#foundCard { border: 1px solid #DCDCDC; border-radius: 12px; }"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(2);
    // Found devices come with an empty subtitle. Skipping the label keeps a blank line and its
    // spacing out of the card.
    if (!subtitle.isEmpty()) {
        column->addWidget(new StyledLabel(subtitle, KitText::style(KitColors::secondaryText, 12, 300), card));
    }
    auto *name = new StyledLabel(title, KitText::style(KitColors::black, 16, 300), card);
    name->setWordWrap(true);
    column->addWidget(name);
    return card;
}

} // namespace

FoundSensorList::FoundSensorList(ConnectionViaZigBeeController &controller, QWidget *parent)
    : ControllerView(controller, parent)
{
    setObjectName(QStringLiteral("foundSensorList"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // What the search finds comes in while the page shows: the cards follow in place.
    _cards = std::make_unique<KeyedRows<FoundCard>>(
        column, ItemRow<FoundCard>::hooks([](const FoundCard &card) { return card.key; },
                                          [](const FoundCard &card, QWidget *row) {
                                              return foundCard(card.title, card.subtitle, row);
                                          },
                                          std::nullopt));
    // Both lists are read for their dependency alone and the values are dropped. A change in
    // either one then schedules a rebuild, whichever of them this pairing shows.
    _effect = std::make_unique<Effect>(this, [this] {
        (void)_controller.foundDevices.value();
        (void)_controller.foundSensors.value();
        _rebuild.schedule();
    });
}

FoundSensorList::~FoundSensorList() = default;

void FoundSensorList::rebuild()
{
    // The full list is put together each time, and apply() works out the rows from it. A sensor's
    // key joins device and element: elements 1 and 2 of device 7 become "7/1" and "7/2", where the
    // device id alone would give both the same key. A device card needs only its own id.
    QList<FoundCard> cards;
    if (_controller.isSensor())
        for (const AvailableControlUnitSensor &sensor : _controller.foundSensors.value())
            cards.append({sensor.deviceId + u'/' + sensor.deviceElementId, sensor.deviceElementName, sensor.deviceName});
    else
        for (const AvailableControlUnitChannel &device : _controller.foundDevices.value())
            cards.append({device.deviceId, device.deviceName, {}});
    _cards->apply(cards);
}

ConnectionViaZigBeePage::ConnectionViaZigBeePage(ConnectionViaZigBeeController &controller, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ConnectionViaZigBeePage"));
    // A page without a valid type gets no widgets, no effect and no analytics event; it only asks
    // to be left again.
    if (!controller.isValid()) {
        leaveUnopened(this, RouteName::connectionViaZigBeePage);
        return;
    }
    QVBoxLayout *column = addDevicePageColumn(this);
    QWidget *content = column->parentWidget();
    const QPointer<ConnectionViaZigBeeController> owner(&controller);
    // A tap on the title starts the search again, through the same method that onInit calls.
    auto *title = new TapArea(
        [owner] {
            if (owner)
                owner->getDevicesFromServer();
        },
        content);
    title->setObjectName(QStringLiteral("zigBeeTitle"));
    auto *titleRow = new QVBoxLayout(title);
    titleRow->setContentsMargins(0, 0, 0, 0);
    auto *titleText = new StyledLabel(controller.title(), KitText::style(KitColors::black, 24, 400), title);
    titleText->setWordWrap(true);
    titleRow->addWidget(titleText);
    column->addLayout(padded(title));
    column->addSpacing(16);
    auto *searching = new QWidget(content);
    auto *searchRow = new QHBoxLayout(searching);
    searchRow->setContentsMargins(0, 0, 0, 0);
    searchRow->setSpacing(8);
    searchRow->addWidget(new StyledLabel(translate(controller.isSensor() ? QStringLiteral("available_sensors")
                                                                         : QStringLiteral("available_devices")),
                                         KitText::style(KitColors::secondaryText, 14, 300), searching));
    searchRow->addWidget(new CupertinoLoader(9, searching));
    searchRow->addStretch(1);
    column->addLayout(padded(searching));
    auto *found = new FoundSensorList(controller, content);
    column->addSpacing(6);
    column->addLayout(padded(found));
    column->addSpacing(18);
    column->addLayout(padded(controller.isSensor() ? instructionSensor(content) : instructionDevice(content)));
    column->addStretch(1);
    // The raw pointer to the list is fine here: the effect is a member and is destroyed before the
    // QWidget base deletes the child widgets. Once the controller is gone the list is hidden.
    _effect = std::make_unique<Effect>(this, [found, owner] {
        found->setVisible(owner && owner->hasFoundDevices.value());
    });
    // The kind is copied into a bool because the event is sent later, when the controller may no
    // longer exist.
    const bool sensor = controller.isSensor();
    QTimer::singleShot(0, this, [sensor] {
        if (sensor)
            AnalyticsAddSensorsRepository::send(AnalyticsAddSensorsRepository::searchingOfTheSensorPageOpen);
        else
            AnalyticsAutomatizationRepository::send(AnalyticsAutomatizationRepository::automatizationConnectionSearchPageEvent);
    });
}

namespace AddDeviceRoutes {

using Mode = ControllerRegistration::Mode;

// The page spec names the controller type that the page's constructor takes by reference. The
// registration for the same route has to be of that same type, so the two change together.
PageSpec addControlDevicePage()
{
    return pageOn<AddControlDevicePage, AddControlDevicePageController>("AddControlDevicePage");
}

PageSpec deviceGeneratingPage()
{
    return pageOn<DeviceGeneratingPage, DeviceGeneratingPageController>("DeviceGeneratingPage");
}

PageSpec connectionViaZigBeePage()
{
    return pageOn<ConnectionViaZigBeePage, ConnectionViaZigBeeController>("ConnectionViaZigBeePage");
}

ControllerRegistration addControlDeviceController()
{
    return ControllerRegistration::of<AddControlDevicePageController>(Mode::Lazy);
}

ControllerRegistration deviceGeneratingController()
{
    return ControllerRegistration::of<DeviceGeneratingPageController>(Mode::Lazy);
}

ControllerRegistration connectionViaZigBeeController()
{
    return ControllerRegistration::of<ConnectionViaZigBeeController>(Mode::Lazy);
}

} // namespace AddDeviceRoutes
