/*
 * Builds the explanation sheets for indicators and opens the indicator one in the form that suits
 * the window. Each sheet follows the same path: sheetFrame makes the layouts, the constructor
 * fills the body with translated texts and puts the "go" button under it, and fitBody sizes the
 * scroll area last. The `wide` flag given at construction picks the frame and the painted outline
 * and does not change afterwards. Buttons and links look up the navigator or the page controller
 * when tapped, so a sheet holds no pointer to either.
 */
#include "inner_page/page/warmhouse/pop_ups/indicator_sheets.h"

#include "common/models/indicator.h"
#include "common/pop_ups/no_button_custom_dialog_with_black_button_with_child.h"
#include "common/pop_ups/bottom_sheets/bottom_sheets.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "common/utils/custom_size_selection.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/containers/tap_area.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/styled_label.h"
#include "inner_page/page/page_scroll_area.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_layer.h"
#include "platform/translations/translations.h"

#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QColor vpdNormFill{0xFFF4F4FDu};

StyledLabel *sheetText(const QString &text, double size, int weight, QWidget *parent,
                       const QColor &colour = KitColors::black)
{
    auto *label = new StyledLabel(text, KitText::style(colour, size, weight), parent);
    label->setWordWrap(true);
    return label;
}

// Closes whatever overlay is on top, not a particular sheet, so it fits only handlers that run
// while their own sheet is the topmost one. Without a navigator it does nothing.
void closeTopmostSheet()
{
    if (Navigator *navigator = Navigator::instance())
        navigator->overlay().closeTopmost();
}

QWidget *goButton(QWidget *parent)
{
    auto *button = new WhiteButton(ButtonOptions{.onPressed = &closeTopmostSheet, .label = translate(QStringLiteral("go"))}, parent);
    button->setFixedHeight(48);
    return button;
}

// A titled card of the formula sheet: 16 regular title, 4 px, 14 light text.
QWidget *formulaCard(const QString &titleKey, const QString &textKey, QWidget *parent)
{
    auto *card = new QWidget(parent);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(sheetText(translate(titleKey), 16, 400, card));
    column->addWidget(sheetText(translate(textKey), 14, 300, card));
    return card;
}

// The frame of every sheet: a scrolling body and the button below it.
QVBoxLayout *sheetFrame(QWidget *sheet, bool wide, QVBoxLayout **body)
{
    // Returns the outer layout and hands the inner one back through `body`. Texts belong in the
    // body and the button in the outer layout, so that on narrow windows the button stays in view
    // while the texts scroll.
    auto *outer = new QVBoxLayout(sheet);
    // The wide form has no margins of its own; showIndicatorInformation gives its dialog 24 px on
    // each side instead.
    outer->setContentsMargins(wide ? 0 : 20, wide ? 0 : 10, wide ? 0 : 20, wide ? 0 : 30);
    outer->setSpacing(0);
    // No grab handle of its own: the narrow sheet's layer draws the one handle at its top.
    // The wide dialog of the kit scrolls its card itself; the narrow sheet scrolls its body.
    if (wide) {
        *body = new QVBoxLayout;
        (*body)->setContentsMargins(0, 6, 0, 6);
        (*body)->setSpacing(0);
        outer->addLayout(*body, 1);
        return outer;
    }
    QScrollArea *scroll = pageScrollArea(sheet, body);
    (*body)->setContentsMargins(0, 6, 0, 6);
    outer->addWidget(scroll, 1);
    return outer;
}

// The scrolling body asks for the height of its texts, up to what a sheet may take.
void fitBody(QWidget &sheet)
{
    // Must run after the body is filled, since it measures the content's size hint. A hint of 300
    // gives a minimum height of 300; a hint of 700 gives 460 and the rest scrolls. Wide sheets get
    // no scroll area from sheetFrame, so nothing is found and nothing changes.
    if (auto *scroll = sheet.findChild<QScrollArea *>()) {
        const int wanted = scroll->widget()->sizeHint().height();
        scroll->setMinimumHeight(std::min(wanted, 460));
    }
}

void paintSheet(QWidget &sheet, bool wide)
{
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const QRectF box(sheet.rect());
    if (wide) {
        path.addRoundedRect(box, 20, 20);
    } else {
        // The box reaches 10 px below the widget, as far as the corner radius, so the lower
        // rounded corners are clipped away and the sheet meets the bottom edge square.
        path.addRoundedRect(box.adjusted(0, 0, 0, 10), 10, 10);
    }
    painter.fillPath(path, KitColors::page);
}

} // namespace

// A window of 600 gives 552, one of 1000 would give 952 and is held at 640, and one of 360 would
// give 312 and is raised to 320.
int indicatorInformationDialogWidth(int windowWidth)
{
    return std::clamp(windowWidth - 48, 320, 640);
}

void showIndicatorInformation(const QString &indicator)
{
    // Checked before a sheet is allocated, so no widget is created that no overlay would show.
    if (!Navigator::instance())
        return;
    if (CustomSizeSelection::isMoreThen550()) {
        // Measured once at opening and copied into the builder, so the requested width does not
        // follow a later resize of the window.
        const int width = indicatorInformationDialogWidth(int(CustomSizeSelection::getWidth()));
        showKitDialog([indicator, width] {
            return new NoButtonCustomDialogWithBlackButtonWithChild(new IndicatorInstructionBottomSheet(indicator, true), width,
                                                                    20, QMarginsF(24, 24, 24, 24));
        });
        return;
    }
    showBottomSheetForSmallScreens(new IndicatorInstructionBottomSheet(indicator, false), 0.8);
}

IndicatorInstructionBottomSheet::IndicatorInstructionBottomSheet(const QString &indicator, bool wide, QWidget *parent)
    : QWidget(parent)
    , _wide(wide)
{
    QVBoxLayout *body = nullptr;
    QVBoxLayout *outer = sheetFrame(this, wide, &body);
    QString title = IndicatorHelper::getTitle(indicator);
    const QString bracket = IndicatorHelper::getSymbolNoSpaceWithBracket(indicator);
    // Only the wide title carries the bracketed symbol. The empty check avoids a trailing space
    // for an indicator without one.
    if (wide && !bracket.isEmpty())
        title += u' ' + bracket;
    body->addWidget(sheetText(title, wide ? 24 : 20, 400, this));
    body->addSpacing(wide ? 24 : 12);
    if (!wide) {
        const QPointer<QWidget> guard(this);
        auto *chart = new WhiteButton(
            ButtonOptions{.onPressed =
                              [indicator] {
                                  // The sheet goes first because closeTopmost takes whatever is on
                                  // top; in the other order it could close something the chart
                                  // navigation had just opened. The controller is looked up at tap
                                  // time and may be gone by then, in which case the tap only
                                  // closes the sheet.
                                  closeTopmostSheet();
                                  ControllerRegistry &registry = ControllerRegistry::instance();
                                  if (registry.isRegistered<InnerGrowingAreaPageController>())
                                      registry.find<InnerGrowingAreaPageController>()->navigation().getToGroupSensorChartPage(indicator);
                              },
                          .label = translate(QStringLiteral("chart_for_this_indicator"))},
            this);
        body->addWidget(chart);
        body->addSpacing(12);
    }
    // An indicator without an explanation shows an empty one.
    body->addWidget(sheetText(IndicatorHelper::getInfoText(indicator), wide ? 16 : 14, 300, this));
    body->addStretch(1);
    outer->addSpacing(24);
    outer->addWidget(goButton(this));
    // Last, because the body now holds every text that counts towards its height.
    fitBody(*this);
}

void IndicatorInstructionBottomSheet::paintEvent(QPaintEvent *)
{
    paintSheet(*this, _wide);
}

FormulaNoValueBottomSheet::FormulaNoValueBottomSheet(bool wide, QWidget *parent)
    : QWidget(parent)
    , _wide(wide)
{
    QVBoxLayout *body = nullptr;
    QVBoxLayout *outer = sheetFrame(this, wide, &body);
    QString title = translate(QStringLiteral("vpd_value_title"));
    const QString bracket = IndicatorHelper::getSymbolNoSpaceWithBracket(QStringLiteral("vpd"));
    if (!bracket.isEmpty())
        title += u' ' + bracket;
    body->addWidget(sheetText(title, wide ? 24 : 20, 400, this));
    body->addSpacing(wide ? 24 : 12);
    body->addWidget(sheetText(translate(QStringLiteral("vpd_instruction")), wide ? 16 : 14, 300, this));
    body->addSpacing(24);
    // Unlike the chart button of the indicator sheet, this link does not close its own sheet
    // before opening the formulas.
    auto *link = new TapArea(
        [] {
            ControllerRegistry &registry = ControllerRegistry::instance();
            if (registry.isRegistered<InnerGrowingAreaPageController>())
                registry.find<InnerGrowingAreaPageController>()->navigation().openVpdFormulaBottomSheet();
        },
        this);
    auto *linkRow = new QVBoxLayout(link);
    linkRow->setContentsMargins(0, 0, 0, 0);
    TextStyle linkStyle = KitText::style(KitColors::purple, 14, 400);
    auto *linkText = new StyledLabel(translate(QStringLiteral("check_formula")), linkStyle, link);
    // Starting from the label's own font keeps the size and weight set by the style and adds only
    // the underline.
    QFont underlined = linkText->font();
    underlined.setUnderline(true);
    linkText->setFont(underlined);
    linkRow->addWidget(linkText);
    link->setCursor(Qt::PointingHandCursor);
    _link = link;
    body->addWidget(link, 0, Qt::AlignLeft);
    body->addSpacing(24);
    auto *norm = new QWidget(this);
    auto *normColumn = new QVBoxLayout(norm);
    normColumn->setContentsMargins(12, 12, 12, 12);
    normColumn->setSpacing(4);
    normColumn->addWidget(sheetText(translate(QStringLiteral("VPD_no_norm_title")), 16, 400, norm));
    normColumn->addWidget(sheetText(translate(QStringLiteral("VPD_no_norm_description")), 14, 300, norm));
    // A plain QWidget paints no background by itself; with auto-fill on, it fills its rectangle
    // with the palette's Window colour, which is set just below.
    norm->setAutoFillBackground(true);
    QPalette palette = norm->palette();
    palette.setColor(QPalette::Window, vpdNormFill);
    norm->setPalette(palette);
    body->addWidget(norm);
    // Extra room under the card inside the scrolling body, on top of the 24 px that separate the
    // body from the button.
    if (!wide)
        body->addSpacing(24);
    body->addStretch(1);
    outer->addSpacing(24);
    outer->addWidget(goButton(this));
    fitBody(*this);
}

void FormulaNoValueBottomSheet::paintEvent(QPaintEvent *)
{
    paintSheet(*this, _wide);
}

FormulaBottomSheet::FormulaBottomSheet(bool wide, QWidget *parent)
    : QWidget(parent)
    , _wide(wide)
{
    // Text sizes here are the same in both forms; `wide` affects only the frame and the painted
    // outline.
    QVBoxLayout *body = nullptr;
    QVBoxLayout *outer = sheetFrame(this, wide, &body);
    body->addWidget(sheetText(translate(QStringLiteral("calculation_formulas_title")), 20, 400, this));
    body->addSpacing(12);
    body->addWidget(sheetText(translate(QStringLiteral("calculation_formulas_description")), 14, 300, this));
    body->addSpacing(24);
    body->addWidget(formulaCard(QStringLiteral("basic_formulas_title"), QStringLiteral("basic_formulas_description"), this));
    body->addSpacing(24);
    body->addWidget(formulaCard(QStringLiteral("es_formulas_title"), QStringLiteral("es_formulas_description"), this));
    // The formulas as text: the saturation vapour pressure (Tetens) and the actual one.
    body->addWidget(sheetText(QStringLiteral("Es = 0.6108 · e^(17.27 · T / (T + 237.3))"), 16, 400, this));
    body->addSpacing(24);
    body->addWidget(formulaCard(QStringLiteral("ea_formulas_title"), QStringLiteral("ea_formulas_description"), this));
    // Display text only, nothing is evaluated. With T = 20 and RH = 60 the two formulas give Es of
    // about 2.34 and Ea of about 1.40.
    body->addWidget(sheetText(QStringLiteral("Ea = Es · RH / 100"), 16, 400, this));
    body->addStretch(1);
    outer->addSpacing(24);
    outer->addWidget(goButton(this));
    fitBody(*this);
}

void FormulaBottomSheet::paintEvent(QPaintEvent *)
{
    paintSheet(*this, _wide);
}
