// Gallery scenes of the page frames, app bars, information containers, loaders and the
// viewport scrollbar. Each page is drawn at the gallery's wide and narrow window sizes, so
// the frames show both presentations.
#include "gallery_scenes.h"

#include "common/connectivity/network_status_getter.h"
#include "common/styles/text_style_selector.h"
#include "common/widgets/app_bars/additional_app_bar_with_loading.h"
#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/app_bars/offline_titles.h"
#include "common/pop_ups/support/support_titles.h"
#include "common/widgets/app_bars/zelvane_title.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/containers/base_containers.h"
#include "common/widgets/containers/header_with_description_text.h"
#include "common/widgets/containers/icon_wrapper.h"
#include "common/widgets/containers/settings_tile.h"
#include "common/widgets/containers/text_containers.h"
#include "common/pop_ups/support/write_to_us.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "common/widgets/loaders/analytics_chart_loading_skeleton.h"
#include "common/widgets/loaders/cupertino_loader.h"
#include "common/widgets/loaders/in_line_title_loader.h"
#include "common/widgets/loaders/loading_boxes.h"
#include "common/widgets/page_frames/bottom_container.h"
#include "common/widgets/page_frames/custom_divider.h"
#include "common/widgets/page_frames/inner_app_bar_wrapper.h"
#include "common/widgets/page_frames/adaptive_web_wrapper.h"
#include "common/widgets/page_frames/page_wrapper.h"
#include "common/widgets/page_frames/page_wrapper_techmap_page.h"
#include "common/widgets/scrollbars/horizontal_viewport_scrollbar.h"
#include "common/widgets/text/styled_label.h"
#include "localisation/language.h"
#include "platform/translations/translations.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The pictures show the English texts rather than the keys.
void useEnglishForFrames()
{
    // The initialiser of a local static runs once, on the first call, so every page can call this
    // function without installing the texts again.
    static const bool installed = [] {
        Language().installInto(Translations::instance());
        Translations::instance().setLocale(QLocale(QStringLiteral("en_US")));
        return true;
    }();
    Q_UNUSED(installed);
}

// A plain QWidget paints its palette's window colour only when auto-fill is on, so both settings
// are needed. The same widget is returned, which lets a call wrap a constructor expression.
QWidget *filled(QWidget *widget, QColor background = KitColors::page)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, background);
    widget->setPalette(palette);
    return widget;
}

StyledLabel *frameNote(const QString &text)
{
    auto *label = new StyledLabel(text, TextStyleSelector::description14());
    label->setStyleSheet(QStringLiteral("color:#828282"));
    return label;
}

// The field has no parent here; the layout it is added to hands it to that layout's widget, which
// then owns it.
QLineEdit *field(const QString &text)
{
    auto *edit = new QLineEdit(text);
    edit->setMinimumHeight(44);
    return edit;
}

// A typical page column: the page's own app bar, the header, the inputs, the line and the
// main button.
QWidget *pageColumn()
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    // Automatic spacing is off so that the gaps are exactly the ones added by hand, and the
    // divider touches the bottom container.
    layout->setSpacing(0);
    layout->addWidget(new InnerAppBarWrapper(new CustomAppBar));
    layout->addSpacing(20);
    layout->addWidget(new HeaderWithDescriptionText("Growing area size",
                                                    "Enter the length and width of the growing area in metres."));
    layout->addSpacing(24);
    // The inputs sit in a nested layout so that only they get the 20 pixel side margins; the app
    // bar, header and divider still span the whole column.
    auto *inputs = new QVBoxLayout;
    inputs->setContentsMargins(20, 0, 20, 0);
    inputs->setSpacing(12);
    inputs->addWidget(field("24"));
    inputs->addWidget(field("8.5"));
    layout->addLayout(inputs);
    // The stretch takes all spare height, which keeps the divider and the button at the bottom
    // whatever the window height.
    layout->addStretch(1);
    layout->addWidget(new CustomDividerBottomButton);
    layout->addWidget(new BottomContainer(new BlackButton({.onPressed = [] {}, .label = "Continue"}), 20, 10));
    return column;
}

QWidget *framePage()
{
    // Called before any widget is created, so a text looked up during construction already finds
    // the English strings. The other pages here keep the same order.
    useEnglishForFrames();
    return filled(new PageWrapper(pageColumn(), {.showBackButton = true, .onBack = [] {}}));
}

QWidget *questionnairePage()
{
    useEnglishForFrames();
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 30, 0, 0);
    layout->addWidget(new HeaderWithDescriptionText("What do you grow?", "Choose everything that applies."));
    layout->addSpacing(16);
    auto *choices = new QVBoxLayout;
    choices->setContentsMargins(20, 0, 20, 0);
    // Each choice has an empty callback: the page is for looking at, and a click changes nothing.
    for (const char *choice : {"Leafy greens", "Tomatoes and cucumbers", "Berries", "Microgreens"})
        choices->addWidget(new GrayContainer(choice, [] {}));
    layout->addLayout(choices);
    layout->addStretch(1);
    layout->addWidget(new CustomDividerBottomButton);
    layout->addWidget(new BottomContainer(new BlackButton({.onPressed = [] {}, .label = "Next"}), 20, 10));
    return filled(new AdaptiveWebWrapper(column, true));
}

QWidget *techmapPage()
{
    useEnglishForFrames();
    auto *body = new QWidget;
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addWidget(new StyledLabel("Tomato, greenhouse map", TextStyleSelector::heading24()));
    layout->addWidget(frameNote("Stages, tasks and nutrient recipes of the map."));
    layout->addSpacing(12);
    layout->addWidget(new AdditionalInfoTextContainers(
        "A published map is copied before your first change, so the sections that follow it keep their plan."));
    layout->addStretch(1);
    // The strip is a separate widget handed to the wrapper beside the body, not a row of the
    // body's layout. The equal stretches on both sides keep its button centred.
    auto *strip = new QWidget;
    // The number is laid out as 0xAARRGGBB, here red F4, green F4 and blue FD. This QColor
    // constructor ignores the alpha byte and gives an opaque colour.
    filled(strip, QColor(0xFFF4F4FDu));
    auto *stripLayout = new QHBoxLayout(strip);
    stripLayout->addStretch(1);
    stripLayout->addWidget(new PurpleClickableTextContainer("Publish the map", [] {}));
    stripLayout->addStretch(1);
    return filled(new PageWrapperTechmapPage(body, true, 20, strip), QColor(0xFFF6F6F6u));
}

QWidget *appBarsPage()
{
    useEnglishForFrames();
    // The loading bars below take the addresses of these properties and live on after this
    // function returns, so the properties must be static. All three bars share the pair, so
    // changing one property would change the state of several bars at once.
    static QProperty<bool> off(false), on(true);
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 20);
    layout->setSpacing(6);
    layout->addWidget(frameNote("  CustomAppBar with an action"));
    layout->addWidget(new CustomAppBar({}, {new BackgroundContainerButton(34, {KitIcons::close, KitColors::black})}));
    layout->addWidget(frameNote("  CustomAppBarWithTitle, centred, offline title"));
    // The mode is set before the title is built, so the title finds the offline state from the
    // start. The value does not belong to this page: whatever else reads the connection mode sees
    // it too.
    NetworkStatusGetter::connectionMode() = AppConnectionMode::offline;
    layout->addWidget(new CustomAppBarWithTitle(new OfflineAppBarTitle("Greenhouse North"), true));
    layout->addWidget(frameNote("  CustomAppBarWithTitle with the support title"));
    layout->addWidget(new CustomAppBarWithTitle(new ReconnectionAppBarTitle, false));
    layout->addWidget(frameNote("  CustomAppBarWithTitleCalendar and CustomAppBarWithTitleNotes"));
    layout->addWidget(new CustomAppBarWithTitleCalendar([] {}, [] {}, new StyledLabel("May 2026", TextStyleSelector::heading18())));
    layout->addWidget(new CustomAppBarWithTitleNotes([] {}, new StyledLabel("Quick note", TextStyleSelector::heading18())));
    layout->addWidget(frameNote("  AdditionalAppBarWithLoading: saving, not saved with retry, saved (wide windows only)"));
    // The tuple order is saving, saved, failed, and exactly one flag is on in each. The second
    // tuple turns on the failed flag and the third the saved flag, which matches the order in the
    // caption above.
    for (auto flags : {std::tuple{&on, &off, &off}, std::tuple{&off, &off, &on}, std::tuple{&off, &on, &off}}) {
        layout->addWidget(new AdditionalAppBarWithLoading({.title = "Location",
                                                           .leftPadding = 20,
                                                           .rightPadding = 20,
                                                           .onClose = [] {},
                                                           .isSaving = std::get<0>(flags),
                                                           .isSaved = std::get<1>(flags),
                                                           .isSaveFailed = std::get<2>(flags),
                                                           .onRetry = [] {}}));
    }
    auto *titles = new QHBoxLayout;
    titles->setContentsMargins(20, 10, 20, 0);
    // This title gets its own dark fill, while the other titles in the row stand on the page
    // colour.
    titles->addWidget(filled(new ZelvaneTitle, QColor(0xFF222222u)));
    titles->addSpacing(20);
    titles->addWidget(new OfflineTitle);
    titles->addStretch(1);
    titles->addWidget(new AppBarWebTitleAskSupportForHelp);
    layout->addLayout(titles);
    layout->addStretch(1);
    return filled(content);
}

QWidget *containersPage()
{
    useEnglishForFrames();
    auto *content = new QWidget;
    auto *grid = new QGridLayout(content);
    grid->setContentsMargins(20, 20, 20, 20);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(10);
    auto row = [](const QString &text) {
        auto *label = new StyledLabel(text, GrayBorderedTextContainer::lightBlack14());
        return label;
    };
    // The next free grid row. In rows of three, the last cell uses r++, which passes the old value
    // and then moves on: the first three containers land in row 0 at columns 0, 1 and 2, and r is
    // then 1. Full-width items advance it themselves and span all three columns. When adding an
    // item, keep one increment per row, or widgets will overlap.
    int r = 0;
    grid->addWidget(new BaseDoneContainer(row("+ Add a recipe"), [] {}), r, 0);
    grid->addWidget(new BaseAlertContainer(row("Delete the recipe"), [] {}), r, 1);
    grid->addWidget(new BaseDoneContainerDark(new StyledLabel("Invite", KitText::style(KitColors::white, 14, 300)), [] {},
                                              QMargins(16, 8, 16, 8)),
                    r++, 2);
    grid->addWidget(new BaseGrayContainer(row("Log out"), [] {}, QMargins(16, 8, 16, 8)), r, 0);
    grid->addWidget(new BaseGrayBorderedContainer(row("Leave the company"), [] {}, QMargins(16, 8, 16, 8)), r, 1);
    grid->addWidget(new GrayContainer("Contact support", [] {}), r++, 2);
    grid->addWidget(new PurpleContainer("Request the code again", [] {},
                                        KitText::style(KitColors::purple, 14, 300)),
                    r, 0);
    grid->addWidget(new PurpleClickableTextContainer("Connect by Wi-Fi", [] {}), r, 1);
    grid->addWidget(new AlertClickableTextContainer("Wrong code", [] {}), r++, 2);
    grid->addWidget(new PurpleTextContainer("The control unit keeps its settings when it goes offline."), r++, 0, 1, 3);
    grid->addWidget(new AdditionalInfoTextContainers("The sensor has not sent data for two hours."), r++, 0, 1, 3);
    grid->addWidget(new OfflineInfoContainer("The latest values will appear when the connection is back."), r++, 0, 1, 3);
    grid->addWidget(new HeaderWithDescriptionText("Profile", "Your data, language and country."), r++, 0, 1, 3);
    auto *language = new StyledLabel("EN", GrayBorderedTextContainer::lightBlack14());
    grid->addWidget(new SettingsTile(KitIcons::check, "Language", language, [] {}), r++, 0, 1, 3);
    // The null pointer takes the place of the label that the tile above shows, giving the variant
    // without one.
    grid->addWidget(new SettingsTile(KitIcons::telegram, "User data", nullptr, [] {}), r++, 0, 1, 3);
    auto *icons = new QHBoxLayout;
    icons->addWidget(new IconWrapper(KitIcons::telegram));
    icons->addWidget(new IconWrapper(KitIcons::whatsApp));
    icons->addStretch(1);
    grid->addLayout(icons, r++, 0);
    const TextStyle plain = GrayBorderedTextContainer::lightBlack14();
    // One paragraph mixes plain spans with the two ready-made ones, so they wrap together as
    // running text. The plain spans share one style to look alike.
    grid->addWidget(new SpanParagraph({{.text = "If you have questions about connecting the control unit, ", .style = plain},
                                       WriteToUs::build(),
                                       {.text = ". ", .style = plain},
                                       WriteToUsUpper::build()}),
                    r++, 0, 1, 3);
    // By now r is 11, one past the last filled row. Giving that empty row the only stretch sends
    // spare height below the content instead of spreading it between the rows.
    grid->setRowStretch(r, 1);
    auto *scroll = new QScrollArea;
    scroll->setWidget(content);
    // The content follows the width of the viewport but does not shrink below its minimum size, so
    // in a low window it scrolls instead of being squeezed. The scroll area owns the content from
    // setWidget on.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    return filled(scroll);
}

QWidget *loadersPage()
{
    useEnglishForFrames();
    // Static so that it is still there for the loader, which lives on after this function returns.
    static QProperty<bool> saving(true);
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(12);
    auto *row = new QHBoxLayout;
    row->addWidget(new CupertinoLoader(9));
    row->addWidget(new CupertinoLoader(12));
    row->addSpacing(20);
    row->addWidget(new InLineTitleLoader(saving));
    row->addWidget(new StyledLabel("Stage title", TextStyleSelector::heading18()));
    row->addSpacing(20);
    auto *photo = filled(new QWidget, QColor(0xFF7FA86Bu));
    photo->setFixedSize(64, 64);
    auto *photoLayout = new QVBoxLayout(photo);
    // Centring keeps the loader at its own size; without an alignment the layout would let it grow
    // over the whole tile.
    photoLayout->addWidget(new ImageUploadLoader, 0, Qt::AlignCenter);
    row->addWidget(photo);
    row->addSpacing(20);
    row->addWidget(new CircleSkeletonAvatar(24, 24));
    row->addStretch(1);
    layout->addLayout(row);

    // A wide table with its own scrollbar, scrolled a little.
    auto *table = new QScrollArea;
    auto *cells = new QWidget;
    auto *cellGrid = new QGridLayout(cells);
    // Columns are days and each has two cells, so both cells of column 0 read "Day 1" and the last
    // column reads "Day 16".
    for (int c = 0; c < 16; ++c)
        for (int r = 0; r < 2; ++r)
            cellGrid->addWidget(new GrayContainer(QStringLiteral("Day %1").arg(c + 1), {}), r, c);
    // The fixed width of 1600 is what gives the table something to scroll when its viewport is
    // narrower. The height equals that of the table, so no vertical scrolling is needed.
    cells->setFixedSize(1600, 90);
    table->setWidget(cells);
    table->setFrameShape(QFrame::NoFrame);
    table->setFixedHeight(90);
    // Hiding the built-in bar does not disable it: the QScrollBar object still holds the range and
    // the value, and the separate bar below is built on it.
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(table);
    // These widths are only starting values, replaced as soon as layout changes the table's range.
    auto *bar = new HorizontalViewportScrollbar(table->horizontalScrollBar(), {.viewportWidth = 440, .contentWidth = 1600});
    layout->addWidget(bar);
    // The scroll maximum is the content width minus the viewport width, so adding the viewport
    // width gives the content width back. With a viewport of 440 the maximum is 1160, the widths
    // become 440 and 1600, and the value is 1160 / 3 = 386. The handler runs on every range
    // change, so resizing the window returns the table to one third. The bar is the context
    // object, which ends the connection when the bar is destroyed.
    QObject::connect(table->horizontalScrollBar(), &QScrollBar::rangeChanged, bar, [table, bar](int, int maximum) {
        bar->setWidths(table->viewport()->width(), table->viewport()->width() + maximum);
        table->horizontalScrollBar()->setValue(maximum / 3);
    });
    layout->addWidget(new AnalyticsChartLoadingSkeleton);
    // The only item here with a stretch factor, so it receives the height left over by the rows
    // above.
    layout->addWidget(new ThreeDotsLoadingContainer, 1);
    auto *scroll = new QScrollArea;
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    return filled(scroll);
}

} // namespace

// These scenes set no open callback, so the gallery shows just the page. The functions are stored,
// not called: each stage builds its own widgets, once per window size when pictures are written,
// while the static properties above are shared between those builds. The names must be unique and
// usable in file names, since the first becomes frame-page-1280x800.png.
QList<GalleryScene> uiKitFrameScenes()
{
    return {
        {"frame-page", framePage},
        {"frame-questionnaire", questionnairePage},
        {"frame-techmap-editor", techmapPage},
        {"app-bars", appBarsPage},
        {"information-containers", containersPage},
        {"loaders-and-scrollbar", loadersPage},
    };
}
