/*
 * Builds a section's card: an upper tap area with crop and map, a divider, and a foot with harvest
 * date, stage and stage button. Each widget is filled once in its constructor; afterwards only the
 * owner's subtitle, when the company request answers, and the button's loading state change. Taps
 * go to the controller through a weak pointer, with the section and index captured at build time,
 * so a changed section or order needs a new card. The function at the end works out how wide the
 * cards of a wrap are.
 */
#include "inner_page/page/techmap/views/section_card.h"

#include "common/connectivity/network_status_getter.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/containers/tap_area.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/page_frames/custom_divider.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "common/widgets/text/styled_label.h"
#include "inner_page/inner_page_hooks.h"
#include "inner_page/page/techmap/application/inner_housekind_page_controller.h"
#include "platform/async/launch.h"
#include "platform/state/effect.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

const QColor cardFill{0xFFFDFDFDu};

TextStyle greyCaption()
{
    return KitText::style(KitColors::secondaryText, 12, 300);
}

// A grey bar in place of a text while the page loads.
QWidget *skeletonBar(int width, int height, QWidget *parent)
{
    auto *bar = new QWidget(parent);
    bar->setFixedSize(width, height);
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, KitColors::inactive);
    bar->setPalette(palette);
    return bar;
}

QLabel *elidedLine(const QString &text, const TextStyle &style, QWidget *parent)
{
    auto *label = new StyledLabel(text, style, parent);
    // The ignored size policy and the tiny minimum keep a long text from widening the card; the
    // tooltip still gives it whole.
    label->setMinimumWidth(1);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setToolTip(text);
    return label;
}

} // namespace

KitButton *smallChangeButton(std::function<void()> action, QWidget *parent)
{
    return new IconBoxButton(std::move(action), KitIcon{QStringLiteral(":/assets/images/dialog_icons/change.svg"), QColor()},
                             IconBoxButton::Box{.size = 28, .fill = KitColors::inactive, .radius = 8, .innerSpace = 6},
                             parent);
}

// --- InnerTechmapElement ---

InnerTechmapElement::InnerTechmapElement(const TechmapSimple &map, int sideMargin, QWidget *parent)
    : QWidget(parent)
    , _map(map)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(sideMargin, 0, sideMargin, 0);
    column->setSpacing(4);
    column->addWidget(elidedLine(map.name, KitText::style(KitColors::black, 16, 400), this));
    _subtitle = elidedLine(QString(), greyCaption(), this);
    column->addWidget(_subtitle);

    // The map's own company comes first, then the original one. With neither, the id is empty and
    // no request is made.
    const QString companyId = map.companyId.value_or(map.originalCompanyId.value_or(QString()));
    const InnerPageHooks &hooks = InnerPageHooks::installed();
    if (hooks.cachedCompanyName)
        _companyName = hooks.cachedCompanyName(companyId);
    if (!companyId.isEmpty() && hooks.fetchCompanyName) {
        QPointer<InnerTechmapElement> self(this);
        // The coroutine captures nothing and takes its data as parameters, which live in its
        // frame; captures would die with this local lambda while the request is still pending. The
        // element may be deleted during the wait, hence the weak pointer tested after it.
        auto fetch = [](QPointer<InnerTechmapElement> element, QCoro::Task<std::optional<QString>> request) -> QCoro::Task<> {
            const std::optional<QString> name = co_await std::move(request);
            if (!element)
                co_return;
            // An answer without a name becomes an empty string, not a missing one, so the line
            // stops waiting and reads as private.
            element->_companyName = name.value_or(QString());
            element->_showSubtitle();
        };
        launch(fetch(self, hooks.fetchCompanyName(companyId)), QStringLiteral("the owner of a section's map"));
    } else if (!_companyName) {
        // No request will fill the name, so it is settled as empty now; left unset, the subtitle
        // would stay hidden.
        _companyName = QString();
    }
    _showSubtitle();
}

// A missing name gives an empty text, which hides the line. A blank one gives the private label
// alone, whatever the published flag. For "Farm" the result is "Farm" when published, and "Farm, "
// plus the private label when not.
QString InnerTechmapElement::companySubtitle(const std::optional<QString> &companyName, bool isPublished)
{
    if (!companyName)
        return {};
    const QString name = companyName->trimmed();
    const QString isPrivate = translate(QStringLiteral("is_private"));
    if (name.isEmpty())
        return isPrivate;
    if (isPublished)
        return name;
    return name + QStringLiteral(", ") + isPrivate;
}

QString InnerTechmapElement::subtitleText() const
{
    return _subtitle->text();
}

void InnerTechmapElement::_showSubtitle()
{
    const QString text = companySubtitle(_companyName, _map.isPublished);
    _subtitle->setText(text);
    _subtitle->setToolTip(text);
    _subtitle->setVisible(!text.isEmpty());
}

// --- StepBottomElement ---

StepBottomElement::StepBottomElement(InnerHousekindPageController *controller, const SectionModel &section, int index,
                                     bool wide, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(18, 0, 18, 0);
    column->setSpacing(0);
    if (section.yieldDate) {
        column->addWidget(new StyledLabel(translate(QStringLiteral("harvest_date_from_step_stange")), greyCaption(), this));
        column->addSpacing(4);
        column->addWidget(new StyledLabel(section.yieldDate->format(QStringLiteral("dd.MM")),
                                          KitText::style(KitColors::black, 14, 400), this));
        column->addSpacing(12);
    }
    // The stage type alone decides the text, the button's colour and what a tap does: open the map
    // to choose a stage, or prepare the next-stage dialog.
    const bool initial = section.stage.type == StageType::initial;
    if (initial) {
        column->addWidget(new StyledLabel(translate(QStringLiteral("no_stage")), KitText::style(KitColors::errorRed, 14, 500), this));
        column->addSpacing(4);
        auto *description = new StyledLabel(translate(QStringLiteral("no_stage_description")), greyCaption(), this);
        description->setWordWrap(true);
        column->addWidget(description);
    } else {
        column->addWidget(new StyledLabel(translate(QStringLiteral("step_name_editing_dialog")), greyCaption(), this));
        column->addSpacing(4);
        const QString name = section.stage.name.trimmed().isEmpty() ? translate(QStringLiteral("preparation_for_work_header"))
                                                                     : section.stage.name;
        auto *stage = new StyledLabel(name, KitText::style(KitColors::black, 16, 400), this);
        stage->setWordWrap(true);
        // Room for two lines of the name plus 2 px; a longer one is cut there and can be read in
        // the tooltip.
        stage->setMaximumHeight(int(2 * KitText::lineHeight(stage->textStyle())) + 2);
        stage->setToolTip(name);
        column->addWidget(stage);
    }
    // In a wide card, whose height is fixed, the stretch takes the spare height and holds the
    // button at the bottom; a narrow card uses a fixed gap.
    if (wide)
        column->addStretch(1);
    else
        column->addSpacing(18);

    QPointer<InnerHousekindPageController> owner(controller);
    const QString label = translate(initial ? QStringLiteral("choose_techmap_stage") : QStringLiteral("choose_next_step_description_dialog"));
    auto *text = new StyledLabel(label + QStringLiteral("  →"),
                                 KitText::style(initial ? KitColors::black : KitColors::purple, 14, 400));
    text->setAlignment(Qt::AlignCenter);
    auto tap = [owner, section, index, initial] {
        if (!owner)
            return;
        if (initial)
            owner->toSelectStepPage(section);
        else
            launch(owner->getNextTechmapStepDialog(index, section), QStringLiteral("preparing the next stage"));
    };
    if (initial)
        _button = new WhiteButtonLight(ButtonOptions{.onPressed = tap}, text, this);
    else
        _button = new PurpleButtonLight(ButtonOptions{.onPressed = tap}, text, this);
    column->addWidget(_button);
    // Copies the card's loading flag to the button whenever the effect runs. Without a controller
    // there is no flag to follow and the effect stays null.
    if (controller)
        _effect = std::make_unique<Effect>(this, [this, owner, index] {
            if (owner)
                _button->setLoading(owner->isButtonLoading(index));
        });
}

// Defined here, where Effect is a complete type; the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
StepBottomElement::~StepBottomElement() = default;

// --- SectionCard ---

SectionCard::SectionCard(InnerHousekindPageController *controller, const SectionModel &section, int index, bool wide,
                         bool skeleton, QWidget *parent)
    : QWidget(parent)
    , _section(section)
{
    setObjectName(QStringLiteral("SectionCard"));
    if (wide)
        setFixedHeight(wideHeight);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 18, 0, 18);
    column->setSpacing(0);

    QPointer<InnerHousekindPageController> owner(controller);
    _upper = new TapArea(
        [owner, section] {
            if (owner)
                owner->toSelectStepPage(section);
        },
        this);
    auto *upper = new QVBoxLayout(_upper);
    upper->setContentsMargins(0, 0, 0, 0);
    upper->setSpacing(0);
    auto *cropHeader = new StyledLabel(translate(QStringLiteral("crop_and_kind_editing_dialog")), greyCaption(), _upper);
    cropHeader->setContentsMargins(18, 0, 18, 0);
    upper->addWidget(cropHeader);
    upper->addSpacing(6);
    auto *cropRow = new QHBoxLayout;
    cropRow->setContentsMargins(18, 0, 18, 0);
    if (skeleton)
        cropRow->addWidget(skeletonBar(160, 20, _upper));
    else
        cropRow->addWidget(elidedLine(section.displayName(), KitText::style(KitColors::black, 16, 400), _upper), 1);
    _change = smallChangeButton(
        [owner, section, index] {
            if (owner)
                owner->openUpdateHousekindDialog(section, index);
        },
        _upper);
    cropRow->addWidget(_change);
    upper->addLayout(cropRow);
    upper->addSpacing(16);
    auto *mapHeader = new StyledLabel(translate(QStringLiteral("techmap_editing_dialog")), greyCaption(), _upper);
    mapHeader->setContentsMargins(18, 0, 18, 0);
    upper->addWidget(mapHeader);
    upper->addSpacing(6);
    // The skeleton gets no map element, so it starts no company request either.
    if (skeleton) {
        auto *bar = new QHBoxLayout;
        bar->setContentsMargins(18, 0, 18, 0);
        bar->addWidget(skeletonBar(200, 20, _upper));
        bar->addStretch(1);
        upper->addLayout(bar);
    } else {
        upper->addWidget(new InnerTechmapElement(section.techmap, 18, _upper));
    }
    column->addWidget(_upper);
    column->addSpacing(12);
    column->addWidget(new CustomDivider(0, 1, KitColors::border, this));
    column->addSpacing(16);
    _bottom = new StepBottomElement(controller, section, index, wide, this);
    // The stretch factor hands the foot the height left over in a wide card; without it the foot's
    // own stretch would have nothing to fill.
    column->addWidget(_bottom, wide ? 1 : 0);
}

void SectionCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset centres the 1 px pen on whole pixels, so the border is not cut off at
    // the widget's edge.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter.fillPath(path, cardFill);
    painter.setPen(QPen(KitColors::border, 1));
    painter.drawPath(path);
}

double resolveCardWidth(int sectionCount, double availableWidth)
{
    // Besides giving an empty list a width, this keeps the clamp below valid: its upper bound must
    // not be under 1.
    if (sectionCount < 1)
        return 280;
    // n columns need n * 280 + (n - 1) * 20 pixels, so adding one gap and dividing by 300 gives n.
    // For 1000 px and five sections, 1020 / 300 = 3.4 gives 3 columns of (1000 - 40) / 3 = 320.
    // Two sections limit the columns to 2, and 490 is cut to 348. At 200 px, 0 columns is raised
    // to 1 and the card stays 280, wider than the space.
    const int columns = std::clamp(int(std::floor((availableWidth + 20) / 300)), 1, sectionCount);
    return std::clamp((availableWidth - (columns - 1) * 20) / columns, 280.0, 348.0);
}
