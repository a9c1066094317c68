/*
 * Builds the settings pages of a growing area and the lists and status label inside them, all
 * driven by one controller. The pages share a frame and a scrolling column, and put their rows
 * into bordered cards. Display state flows from the controller's observables through effects:
 * labels are set directly, while keyed lists schedule a rebuild that updates their rows in place.
 * User actions go back through callbacks that check a QPointer to the controller first. The
 * widgets also keep a plain reference to the controller for their effects, so it has to outlive
 * them.
 */
#include "inner_page/page/warmhouse_settings_page/views/settings_pages.h"

#include "common/models/indicator.h"
#include "common/styles/text_style_selector.h"
#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/checkbox/custom_switch.h"
#include "common/widgets/containers/bordered_box.h"
#include "common/widgets/deferred_rebuild.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/item_row.h"
#include "common/widgets/keyed_rows.h"
#include "common/widgets/page_frames/custom_divider.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/page_frames/inner_app_bar_wrapper.h"
#include "common/widgets/page_frames/page_wrapper.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "common/widgets/text/styled_label.h"
#include "inner_page/page/page_scroll_area.h"
#include "inner_page/page/techmap/views/section_card.h"
#include "inner_page/page/warmhouse_settings_page/application/radavivuv_uettings_page_controller.h"
#include "platform/state/effect.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// A white bordered card the rows sit in.
class SettingsCard : public BorderedBox {
public:
    // The column layout is installed here, before any row is added, because rows() relies on it.
    explicit SettingsCard(QWidget *parent)
        : BorderedBox(12, parent)
    {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(16, 4, 16, 4);
        column->setSpacing(0);
    }
    // The cast holds as long as the constructor's QVBoxLayout stays the card's layout. Giving the
    // card another layout type would make it invalid.
    QVBoxLayout *rows() const { return static_cast<QVBoxLayout *>(layout()); }
};

// Builds one row with the text on the left and the buttons on the right, in list order. The
// buttons may come without a parent, since the row adopts them.
QWidget *settingsRow(const QString &text, QList<QWidget *> buttons, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 12, 0, 12);
    line->setSpacing(8);
    auto *label = new StyledLabel(text, KitText::style(KitColors::black, 16, 400), row);
    // The minimum width of 1 and the Ignored policy keep a long text from widening the whole page.
    // The label takes whatever width the buttons leave, and the tooltip still gives the full text.
    label->setMinimumWidth(1);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setToolTip(text);
    line->addWidget(label, 1);
    for (QWidget *button : buttons) {
        button->setParent(row);
        line->addWidget(button);
    }
    return row;
}

// A settings page's column, scrolling inside the settings frame; `body` is the column's widget.
QVBoxLayout *warmhouseSettingsColumn(QWidget *page, QWidget **body)
{
    // pageScrollArea fills this in with the column layout of the scrolled widget. The scroll area
    // itself starts without a parent and gets one when frameSettingsPage adds it to a layout.
    QVBoxLayout *content = nullptr;
    QScrollArea *scroll = pageScrollArea(nullptr, &content);
    content->setContentsMargins(20, 8, 20, 24);
    content->setSpacing(0);
    frameSettingsPage(page, scroll);
    *body = scroll->widget();
    return content;
}

} // namespace

// The rows of a keyed settings list follow the controller: `watch` reads (in an effect) what
// they follow, and on the next turn the rows take `items` in place.
template <typename T>
class WarmhouseSettingsListRows {
public:
    // The callbacks capture `this`, so an instance must stay at one address; the lists therefore
    // hold it by unique_ptr. `list` is the context given to both the rebuild and the effect.
    WarmhouseSettingsListRows(QWidget *list, QVBoxLayout *layout, typename KeyedRows<T>::Hooks hooks,
                              std::function<void()> watch, std::function<QList<T>()> items)
        : _rows(layout, std::move(hooks))
        , _rebuild(list, [this, items = std::move(items)] { _rows.apply(items()); })
        , _effect(list, [this, watch = std::move(watch)] {
            // The values read here are discarded. Reading them inside the effect is what makes it
            // run again when they change, while the items are fetched later, when the scheduled
            // rebuild runs.
            watch();
            _rebuild.schedule();
        })
    {
    }

private:
    // The order of these members matters. The effect uses _rebuild and the rebuild uses _rows, so
    // each is constructed after, and destroyed before, the one it uses.
    KeyedRows<T> _rows;
    DeferredRebuild _rebuild;
    Effect _effect;
};

// Installs a layout on `page`, so the page must not have one yet; Qt does not replace an existing
// layout. `content` is reparented into the frame.
void frameSettingsPage(QWidget *page, QWidget *content)
{
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new InnerAppBarWrapper(new CustomAppBar()));
    // The stretch gives the content all the height left below the bar.
    layout->addWidget(content, 1);
    outer->addWidget(new PageWrapper(column, PageWrapperOptions{.maxWidth = 550, .height = 640}));
}

// --- WeatherServiceSettingsList ---

WeatherServiceSettingsList::WeatherServiceSettingsList(RadavivuvUettingsPageController &controller, int sidePadding,
                                                       QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
{
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(sidePadding, 0, sidePadding, 0);
    rows->setSpacing(0);
    QPointer<RadavivuvUettingsPageController> owner(&_controller);
    // The code itself is the row's key. The second callback builds a row's content once, and later
    // changes go through the update hook set below.
    KeyedRows<QString>::Hooks hooks = ItemRow<QString>::hooks(
        [](const QString &code) { return code; },
        [owner](const QString &code, QWidget *row) {
            QString title = IndicatorHelper::getTitle(code);
            const QString unit = IndicatorHelper::getSymbolNoSpaceWithBracket(code);
            // The unit is appended after a space when there is one, so an indicator without a unit
            // gets no trailing space.
            if (!unit.isEmpty())
                title += u' ' + unit;
            auto *toggle = new CustomSwitch(owner && owner->meteoIndicators.value().contains(code), [owner, code](bool value) {
                if (owner)
                    owner->onWeatherServiceMarkChanged(code, value);
            });
            toggle->setObjectName(QStringLiteral("weatherSwitch_") + code);
            return settingsRow(title, {toggle}, row);
        },
        KitColors::border);
    // A switch shows whether its code is on; set without a signal, as it is not the person's change.
    hooks.update = [this](QWidget *row, const QString &code) {
        // Finds the switch that the build callback put into this row. The row is expected to hold
        // a single CustomSwitch, because findChild returns just one match.
        auto *toggle = static_cast<ItemRow<QString> *>(row)->content()->findChild<CustomSwitch *>();
        const bool on = _controller.meteoIndicators.value().contains(code);
        // A switch that already shows the right state is left alone. That is the usual case after
        // the person's own tap, where the switch changed before the rows were updated.
        if (toggle && toggle->isChecked() != on) {
            const QSignalBlocker quiet(toggle);
            toggle->setChecked(on);
        }
    };
    // The rows come from availableWeatherServiceMarks(), but the effect watches meteoIndicators.
    // Switching a code on or off therefore applies the list again, and the update hook corrects
    // the switches.
    _rows = std::make_unique<WarmhouseSettingsListRows<QString>>(
        this, rows, std::move(hooks), [this] { (void)_controller.meteoIndicators.value(); },
        [this] { return _controller.availableWeatherServiceMarks(); });
}

// Defined here because the header merely forward-declares WarmhouseSettingsListRows, and
// unique_ptr needs the complete type to delete it.
WeatherServiceSettingsList::~WeatherServiceSettingsList() = default;

// --- RadavivuvUettingsPage ---

RadavivuvUettingsPage::RadavivuvUettingsPage(RadavivuvUettingsPageController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
{
    QWidget *body = nullptr;
    QVBoxLayout *content = warmhouseSettingsColumn(this, &body);

    // The title starts empty; the effect at the end of the constructor fills it in.
    auto *title = new StyledLabel(QString(), TextStyleSelector::getHeaderInnerPageStyle(this), body);
    title->setWordWrap(true);
    content->addWidget(title);
    content->addSpacing(20);

    QPointer<RadavivuvUettingsPageController> owner(&controller);
    // Turns a controller method into a button callback that does nothing once the controller is
    // gone.
    const auto action = [owner](void (RadavivuvUettingsPageController::*operation)()) {
        return [owner, operation] {
            if (owner)
                (owner.data()->*operation)();
        };
    };
    auto *card = new SettingsCard(body);
    // Read once while the page is built, so a later change of the restriction does not add or
    // remove rows on an open page.
    const bool restricted = controller.isRestricted();
    struct Row {
        const char *key;
        void (RadavivuvUettingsPageController::*operation)();
        bool always;
    };
    // Rows with `always` set to false are left out when restricted. A restricted page thus shows
    // two of the four: the indicators row and the weather service row.
    const QList<Row> rows{{"indicators_settings", &RadavivuvUettingsPageController::toIndicatorsSettingsPage, true},
                          {"warmhouse_params", &RadavivuvUettingsPageController::toSettingsPage, false},
                          {"Setting up day and night_header", &RadavivuvUettingsPageController::toDaytimeSettingsPage, false},
                          {"weather_service_settings", &RadavivuvUettingsPageController::toWeatherServiceSettingsPage, true}};
    bool first = true;
    for (const Row &row : rows) {
        if (!row.always && restricted)
            continue;
        // The divider goes before a row, not after it, and depends on a flag instead of the index
        // because rows can be skipped. Two visible rows get one divider, with none at the top or
        // bottom of the card.
        if (!first)
            card->rows()->addWidget(new CustomDivider(0, 1, KitColors::border, card));
        first = false;
        QWidget *line = settingsRow(translate(QString::fromLatin1(row.key)), {smallChangeButton(action(row.operation))}, card);
        line->setObjectName(QStringLiteral("settingsRow_") + QString::fromLatin1(row.key));
        card->rows()->addWidget(line);
    }
    content->addWidget(card);

    if (!restricted) {
        auto *sectionsCard = new SettingsCard(body);
        sectionsCard->rows()->addWidget(new SectionSettingsList(controller, sectionsCard));
        content->addSpacing(16);
        content->addWidget(sectionsCard);
    }
    // The stretch pushes the delete button to the bottom of a tall page. The fixed 24 pixels keep
    // it apart from the cards when the content fills the height and the stretch shrinks to
    // nothing.
    content->addStretch(1);
    content->addSpacing(24);
    auto *remove = new WhiteButton(ButtonOptions{.onPressed = action(&RadavivuvUettingsPageController::openDeleteWarmhouseDialog),
                                                 .label = translate(QStringLiteral("delete_warmhouse"))},
                                   body);
    remove->setObjectName(QStringLiteral("deleteWarmhouse"));
    remove->setTextStyle(KitText::style(KitColors::errorRed, 16, 400));
    content->addWidget(remove);

    // Reading growingArea inside the effect makes the title follow a rename while the page is
    // open. A growing area without a name contributes an empty string.
    _effect = std::make_unique<Effect>(this, [this, title] {
        title->setText(translate(QStringLiteral("settings")) + QStringLiteral(". ")
                       + _controller.growingArea.value().name.value_or(QString()));
    });
}

// Effect is also just forward-declared in the header, so the destructor has to be defined where
// its full type is known.
RadavivuvUettingsPage::~RadavivuvUettingsPage() = default;

// --- SectionSettingsList ---

SectionSettingsList::SectionSettingsList(RadavivuvUettingsPageController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
{
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    QPointer<RadavivuvUettingsPageController> owner(&_controller);
    // Rows are matched by section id, so a section keeps its identity in the list when its name
    // changes.
    KeyedRows<SectionModel>::Hooks hooks = ItemRow<SectionModel>::hooks(
        [](const SectionModel &section) { return section.id; },
        [owner](const SectionModel &section, QWidget *row) {
            // Both buttons capture a copy of the section taken when the row's content was built,
            // and that copy is what they pass to the controller.
            auto *remove = new IconBoxButton(
                [owner, section] {
                    if (owner)
                        owner->openDeleteHousekindDialog(section);
                },
                KitIcon{QStringLiteral(":/assets/images/main_menu/delete_icon.svg"), KitColors::errorRed},
                IconBoxButton::Box{.size = 28, .fill = KitColors::inactive, .radius = 8, .innerSpace = 6});
            remove->setObjectName(QStringLiteral("deleteSection"));
            return settingsRow(section.displayName(),
                               {smallChangeButton([owner, section] {
                                    if (owner)
                                        owner->openSectionNameEditor(section);
                                }),
                                remove},
                               row);
        },
        KitColors::border);
    // The same observable is watched and supplies the items, so the rebuild uses the sections as
    // they are when it runs, not as they were when it was scheduled.
    _rows = std::make_unique<WarmhouseSettingsListRows<SectionModel>>(
        this, rows, std::move(hooks), [this] { (void)_controller.sections.value(); },
        [this] { return _controller.sections.value(); });
}

SectionSettingsList::~SectionSettingsList() = default;

// --- WeatherSaveStatus ---

WeatherSaveStatus::WeatherSaveStatus(RadavivuvUettingsPageController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    _label = new StyledLabel(QString(), KitText::style(KitColors::secondaryText, 14, 300), this);
    row->addWidget(_label);
    _effect = std::make_unique<Effect>(this, [this] {
        // The states have a fixed priority: failed, then saving, then saved, else an empty text.
        // With isSaving and isSavedVisible both true, for example, the label says that changes are
        // being saved.
        if (_controller.isSaveFailed.value()) {
            _label->setText(translate(QStringLiteral("not_saved")));
            _label->setTextStyle(KitText::style(KitColors::errorRed, 14, 300));
        } else {
            _label->setText(_controller.isSaving.value()         ? translate(QStringLiteral("saving_changes"))
                            : _controller.isSavedVisible.value() ? translate(QStringLiteral("changes_saved"))
                                                                 : QString());
            // The grey style is set again on each run because an earlier failure may have left the
            // label red.
            _label->setTextStyle(KitText::style(KitColors::secondaryText, 14, 300));
        }
    });
}

WeatherSaveStatus::~WeatherSaveStatus() = default;

// Returns the text as displayed, which is empty when there is no status to show.
QString WeatherSaveStatus::text() const
{
    return _label->text();
}

// --- WeatherServiceSettingsPage ---

WeatherServiceSettingsPage::WeatherServiceSettingsPage(RadavivuvUettingsPageController &controller, QWidget *parent)
    : QWidget(parent)
{
    QWidget *body = nullptr;
    QVBoxLayout *content = warmhouseSettingsColumn(this, &body);
    auto *header = new QHBoxLayout;
    // The title's stretch takes the spare width and so keeps the save status at the right edge.
    header->addWidget(new StyledLabel(translate(QStringLiteral("weather_service_settings")),
                                      TextStyleSelector::getHeaderInnerPageStyle(this), body),
                      1);
    header->addWidget(new WeatherSaveStatus(controller, body));
    content->addLayout(header);
    content->addSpacing(8);
    auto *description = new StyledLabel(translate(QStringLiteral("weather_service_settings_description")),
                                        KitText::style(KitColors::secondaryText, 14, 300), body);
    description->setWordWrap(true);
    content->addWidget(description);
    content->addSpacing(16);
    auto *card = new SettingsCard(body);
    // The side padding is 0 because the card already insets its rows by 16 pixels on each side.
    card->rows()->addWidget(new WeatherServiceSettingsList(controller, 0, card));
    content->addWidget(card);
    content->addStretch(1);
}

WeatherServiceSettingsPage::~WeatherServiceSettingsPage() = default;
