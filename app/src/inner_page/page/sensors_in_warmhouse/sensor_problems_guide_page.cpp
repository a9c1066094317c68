/*
 * Builds the sensor problems guide: a scrolling list of questions whose answers fold open and
 * shut. The page creates every answer up front and puts each into an ExpandableSection at the same
 * index as its question in the controller's list. A tap does not open a section directly; it
 * changes the controller's expandedItems, an effect watching that property schedules
 * _applyExpanded, and this passes the stored state to the sections. Each section then animates
 * only if its own state differs. The controller is thus the one source of what is open, and the
 * sections follow it.
 */
#include "inner_page/page/sensors_in_warmhouse/sensor_problems_guide_page.h"

#include "analytics/analytics_events.h"
#include "common/models/device_kinds.h"
#include "common/models/indicator.h"
#include "common/pop_ups/support/link_openers.h"
#include "common/pop_ups/support/sensor_issue_description.h"
#include "common/pop_ups/support/support_titles.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/routes/leave_unopened.h"
#include "common/utils/routes/route_names.h"
#include "common/utils/sensor_value_formatter.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/checkbox/custom_check_box.h"
#include "common/widgets/containers/header_with_description_text.h"
#include "common/widgets/containers/tap_area.h"
#include "common/widgets/dropdowns/cupertino_picker_dialog.h"
#include "common/widgets/dropdowns/wheel_picker.h"
#include "common/widgets/item_row.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/loaders/cupertino_loader.h"
#include "common/widgets/loaders/loading_boxes.h"
#include "common/widgets/loaders/skeleton_shimmer.h"
#include "common/widgets/page_frames/custom_divider.h"
#include "common/widgets/sensor_issues/sensor_issue_data.h"
#include "common/widgets/sensor_issues/sensor_issue_label.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "common/widgets/text/span_paragraph.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text/text_editing_controller.h"
#include "common/widgets/text_fields/input_field.h"
#include "inner_page/inner_page_controller.h"
#include "inner_page/page/page_scroll_area.h"
#include "inner_page/page/sensors_in_warmhouse/add_sensor_page.h"
#include "inner_page/page/sensors_in_warmhouse/add_sensor_page_controller.h"
#include "inner_page/page/sensors_in_warmhouse/connection_sensor_with_data_page.h"
#include "inner_page/page/sensors_in_warmhouse/connection_with_data_page_controller.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_container.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_page_controller.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_page_parts.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_pieces.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_problems_guide.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_settings_page.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_settings_page_controller.h"
#include "inner_page/page/sensors_in_warmhouse/sensors_layout.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "inner_page/page/warmhouse/indicators/indicator_cards.h"
#include "inner_page/page/warmhouse/indicators/indicator_rows.h"
#include "inner_page/page/warmhouse/indicators/tab_view_parts.h"
#include "inner_page/page/warmhouse/navigation/selectors.h"
#include "platform/async/launch.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_layer.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>

// Draws the arrow of a section header and turns it about its centre. The animation writes into
// _angle and paintEvent draws whatever _angle holds, so the current angle is known even in the
// middle of a turn.
class ChevronIcon : public QWidget {
public:
    explicit ChevronIcon(QWidget *parent)
        : QWidget(parent)
        , _turn(new QVariantAnimation(this))
    {
        setFixedSize(20, 20);
        _turn->setDuration(300);
        connect(_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            _angle = value.toDouble();
            update();
        });
    }
    void turnTo(double angle, bool animated)
    {
        // A turn still running would go on writing _angle and overwrite the value set directly
        // below.
        _turn->stop();
        if (!animated) {
            _angle = angle;
            update();
            return;
        }
        // Starts from the angle now on screen, so a turn reversed at 60 degrees goes from 60 back
        // to 0 without a jump. Both ends are doubles, as QVariantAnimation needs two values of the
        // same type to interpolate.
        _turn->setStartValue(_angle);
        _turn->setEndValue(angle);
        _turn->start();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(width() / 2.0, height() / 2.0);
        painter.rotate(_angle);
        // Moving the origin to the centre, rotating and moving it back makes the icon turn in
        // place instead of swinging around the top left corner. Positive angles turn clockwise on
        // screen, so at 90 the right-pointing chevron points down.
        painter.translate(-width() / 2.0, -height() / 2.0);
        KitIcon{KitIcons::chevronRight, KitColors::black}.paint(painter, QRectF(2, 2, 16, 16));
    }

private:
    QVariantAnimation *_turn;
    double _angle = 0;
};

// Takes over content by making it a child of the body. The header only calls onToggle; the section
// itself changes when its owner calls setExpanded, so an onToggle that leads to no such call
// leaves the section as it was.
ExpandableSection::ExpandableSection(const QString &title, QWidget *content, bool expanded, bool showDivider,
                                     std::function<void()> onToggle, QWidget *parent)
    : QWidget(parent)
    , _content(content)
    , _height(new QVariantAnimation(this))
    , _expanded(expanded)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *header = new TapArea(std::move(onToggle), this);
    header->setObjectName(QStringLiteral("expandableHeader"));
    header->setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 16, 0, 16);
    row->addWidget(SensorPageParts::plainLabel(title, KitText::style(KitColors::black, 14, 400), header), 1);
    _chevron = new ChevronIcon(header);
    row->addWidget(_chevron, 0, Qt::AlignTop);
    column->addWidget(header);
    _body = new QWidget(this);
    auto *bodyColumn = new QVBoxLayout(_body);
    // The 16 below the answer belongs to the body, so it is part of the animated height and
    // disappears with the answer when the section closes.
    bodyColumn->setContentsMargins(0, 0, 0, 16);
    content->setParent(_body);
    bodyColumn->addWidget(content, 0, Qt::AlignTop);
    column->addWidget(_body);
    _height->setDuration(100);
    _height->setEasingCurve(QEasingCurve::InOutQuad);
    // Folding works by capping the body's height; the column then moves whatever lies below it at
    // each step.
    connect(_height, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { _body->setMaximumHeight(value.toInt()); });
    // Runs only when the animation reaches its end, not when setExpanded stops it halfway, so a
    // closing that was cut short cannot hide an answer being reopened. Once open, the cap is
    // lifted so the text may grow taller when a narrower page wraps it into more lines. Once
    // closed, the body is hidden and takes no room in the column.
    connect(_height, &QVariantAnimation::finished, this, [this] {
        if (_expanded)
            _body->setMaximumHeight(QWIDGETSIZE_MAX);
        else
            _body->hide();
    });
    // The first state is applied without animation, so a section created open appears open at
    // once, with its chevron already at 90.
    _body->setVisible(expanded);
    _chevron->turnTo(expanded ? 90 : 0, false);
    if (showDivider) {
        _divider = new CustomDivider(0, 1, KitColors::inactive, this);
        column->addWidget(_divider);
    }
}

void ExpandableSection::setExpanded(bool expanded)
{
    // The page passes the state to all its sections after any change, so the ones that did not
    // change must stop here. Otherwise one tap would replay the animation of every section.
    if (expanded == _expanded)
        return;
    _expanded = expanded;
    _chevron->turnTo(expanded ? 90 : 0, true);
    // This hint is just the target of the animation. Wrapped text may need a different height at
    // the real width, which it gets when the finished handler lifts the cap.
    const int full = _body->sizeHint().height();
    // The body must be visible before the animation starts, since a hidden widget gets no space
    // from the layout and the opening would not show.
    _body->show();
    _height->stop();
    // Closing begins at the present height: an answer caught at 80 of 200 while opening shrinks
    // from 80 to 0 and does not first jump to 200.
    _height->setStartValue(expanded ? 0 : _body->height());
    _height->setEndValue(expanded ? full : 0);
    _height->start();
}

namespace {

QWidget *answerText(const QString &key, QWidget *parent = nullptr)
{
    return SensorPageParts::plainLabel(translate(key), KitText::style(KitColors::black, 14, 300), parent);
}

// Stacks the parts from top to bottom in the order given, 12 apart. The parts may come without a
// parent; adding them to the column makes them children of the box, which is then handed to the
// caller without a parent of its own.
QWidget *answer(const QList<QWidget *> &parts)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    for (QWidget *part : parts)
        column->addWidget(part);
    return box;
}

QWidget *headingWithIcon(const QString &key, QWidget *icon)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    // The icon is created by the caller without a parent, so the row takes ownership of it here.
    icon->setParent(row);
    line->addWidget(icon);
    line->addWidget(SensorPageParts::plainLabel(translate(key), KitText::style(KitColors::black, 16, 400), row), 1);
    return row;
}

// A numbered point; the last point of some answers holds the support link between two texts.
QWidget *numberedPoint(int number, QWidget *text)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    // Aligned to the top so that the number stays beside the first line when the text wraps over
    // several.
    line->addWidget(SensorPageParts::plainLabel(QString::number(number) + u'.', KitText::style(KitColors::black, 14, 300), row, false), 0,
                    Qt::AlignTop);
    text->setParent(row);
    line->addWidget(text, 1);
    return row;
}

QWidget *pointsWithKeys(const QStringList &keys)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // Numbers follow the position in the list, so three keys give 1 to 3. A caller that adds its
    // own point afterwards has to pass the next number itself.
    for (int i = 0; i < keys.size(); ++i)
        column->addWidget(numberedPoint(i + 1, answerText(keys[i])));
    return box;
}

// The support link inside a sentence: the purple link opens the support chat chooser.
QWidget *textWithSupportLink(const QString &beforeKey, const QString &afterKey)
{
    const TextStyle text = KitText::style(KitColors::black, 14, 300);
    const auto openSupport = [] {
        launch(WhatsAppLink::openWhatsApp(), QStringLiteral("SensorProblemsGuide.openSupport"));
    };
    // The sentence is three spans in one paragraph, so it wraps as a single text. Only the middle
    // span has a tap action; the words around it do nothing.
    auto *label = new SpanParagraph({{.text = translate(beforeKey), .style = text},
                                     {.text = translate(QStringLiteral("write_to_support_2")),
                                      .style = KitText::style(KitColors::purple, 14, 300),
                                      .onTap = openSupport},
                                     {.text = translate(afterKey), .style = text}});
    label->setObjectName(QStringLiteral("supportLink"));
    return label;
}

// The index is the question's position in the controller's items(), so a question added or moved
// there needs the same change in these cases. The returned widget has no parent until a section
// takes it.
QWidget *answerFor(int index, const QStringList &animations)
{
    constexpr QSize gifSize(237, 492);
    switch (index) {
    case 0:
        return answer({answerText(QStringLiteral("how_to_understand_stopped_description")),
                       pointsWithKeys({QStringLiteral("how_to_understand_stopped_list_element_1"),
                                       QStringLiteral("how_to_understand_stopped_list_element_2"),
                                       QStringLiteral("how_to_understand_stopped_list_element_3")}),
                       answerText(QStringLiteral("how_to_understand_stopped_description_2"))});
    // value() yields an empty string for a missing entry where at() would assert, so a list with a
    // single address still builds this answer. Both pictures send their requests when they are
    // created, which is when the page is built and not when the answer is opened.
    case 1:
        return answer({headingWithIcon(QStringLiteral("reconnect_system_submit"), new SensorReconnectIcon),
                       answerText(QStringLiteral("how_to_reconnect_sensor_description")),
                       new GifImageWithCustomLoader(QUrl(animations.value(0)), gifSize),
                       headingWithIcon(QStringLiteral("delete"), new SensorDeleteIcon),
                       answerText(QStringLiteral("how_to_reconnect_sensor_description_2")),
                       new GifImageWithCustomLoader(QUrl(animations.value(1)), gifSize)});
    case 2:
        return answer({answerText(QStringLiteral("no_data_status_description")),
                       pointsWithKeys({QStringLiteral("no_data_status_list_element_1"),
                                       QStringLiteral("no_data_status_list_element_2"),
                                       QStringLiteral("no_data_status_list_element_3")})});
    case 3:
        return answer({answerText(QStringLiteral("sensor_frozen_value_description_1")),
                       answerText(QStringLiteral("sensor_frozen_value_description_2"))});
    // The two plain points are numbered 1 and 2, so the point with the link is added by hand as 3.
    // It goes into the same layout and so keeps the same spacing of 6.
    case 4: {
        auto *points = pointsWithKeys({QStringLiteral("sensor_negative_list_element_1"),
                                       QStringLiteral("sensor_negative_list_element_2")});
        points->layout()->addWidget(numberedPoint(3, textWithSupportLink(QStringLiteral("sensor_negative_list_element_3_part_1"),
                                                                         QStringLiteral("sensor_negative_list_element_3_part_2"))));
        return answer({answerText(QStringLiteral("sensor_negative_description")), points});
    }
    // Serves the last question, index 5, and also any index without a case of its own: a seventh
    // question added to the list alone would show this answer.
    default: {
        auto *points = pointsWithKeys({QStringLiteral("sensor_move_to_other_greenhouse_list_element_1"),
                                       QStringLiteral("sensor_move_to_other_greenhouse_list_element_2"),
                                       QStringLiteral("sensor_move_to_other_greenhouse_list_element_3")});
        points->layout()->addWidget(
            numberedPoint(4, textWithSupportLink(QStringLiteral("sensor_move_to_other_greenhouse_list_element_4_part_1"),
                                                 QStringLiteral("sensor_move_to_other_greenhouse_list_element_4_part_2"))));
        // The warning that deleting loses the data comes before the steps that delete.
        auto *note = SensorPageParts::plainLabel(translate(QStringLiteral("sensor_move_to_other_greenhouse_sub_description")),
                                KitText::style(KitColors::black, 14, 300), nullptr);
        note->setObjectName(QStringLiteral("moveSensorNote"));
        note->setAttribute(Qt::WA_StyledBackground);
        note->setStyleSheet(QStringLiteral("QLabel { background: #F4F4FD; border-radius: 8px; padding: 12px; }"));
        return answer({answerText(QStringLiteral("sensor_move_to_other_greenhouse_description")), note, points});
    }
    }
}

} // namespace

SensorProblemsGuidePage::SensorProblemsGuidePage(SensorProblemsGuidePageController &controller, QWidget *parent)
    : QWidget(parent)
    , _applyExpanded(
          this,
          [this, guide = &controller] {
              // Goes over the sections built so far and reads the state from the controller at the
              // moment it runs. Several quick taps therefore end in the latest state.
              for (int i = 0; i < _sections.size(); ++i)
                  _sections[i]->setExpanded(guide->isExpanded(i));
          },
          &controller)
{
    setObjectName(QStringLiteral("SensorProblemsGuidePage"));
    QVBoxLayout *outer = SensorPageParts::appBarColumn(this);
    QVBoxLayout *column = nullptr;
    QWidget *scroll = SensorPageParts::scrollingBody(this, &column);
    // scrollingBody fills in column, and the widget that carries this layout is the one that
    // scrolls. The texts and sections are made its children so that they move with it.
    QWidget *content = column->parentWidget();
    column->addLayout(SensorPageParts::padded(SensorPageParts::plainLabel(translate(QStringLiteral("sensor_issues_title")),
                                        KitText::style(KitColors::black, 24, 400), content)));
    column->addSpacing(8);
    column->addLayout(SensorPageParts::padded(SensorPageParts::plainLabel(translate(QStringLiteral("sensor_error_description")),
                                        KitText::style(KitColors::secondaryText, 14, 300), content)));
    column->addSpacing(16);
    auto *hint = SensorPageParts::plainLabel(translate(QStringLiteral("several_ways_to_fix_sensor_problem")),
                            KitText::style(KitColors::black, 14, 300), content);
    hint->setAttribute(Qt::WA_StyledBackground);
    hint->setStyleSheet(QStringLiteral("QLabel { background: #F1F1F1; border-radius: 12px; padding: 12px; }"));
    column->addLayout(SensorPageParts::padded(hint));
    column->addSpacing(8);
    // Becomes null when the controller is destroyed, so a tap or an effect run on a page that
    // outlives it does nothing.
    const QPointer<SensorProblemsGuidePageController> owner(&controller);
    const auto &items = SensorProblemsGuidePageController::items();
    // Sections are appended in the order of items(), which makes an index in _sections equal to
    // the key in expandedItems. Skipping or inserting a section here would open the wrong answer
    // on a tap.
    for (int i = 0; i < items.size(); ++i) {
        // The open state is read from the controller, so a page built again for the same
        // controller shows the answers that were left open.
        auto *section = new ExpandableSection(
            translate(items[i].titleKey), answerFor(i, controller.guideAnimationUrls()), controller.isExpanded(i),
            items[i].hasDividerBelow,
            [owner, i] {
                // Only the stored state changes here; the section follows through the effect
                // below. Calling setExpanded as well would give the state two owners.
                if (owner)
                    owner->toggleExpanded(i);
            },
            content);
        section->setObjectName(QStringLiteral("guideItem_") + QString::number(i));
        _sections.append(section);
        column->addLayout(SensorPageParts::padded(section));
    }
    // Takes up the height left over when the answers are closed, so the questions stay together at
    // the top.
    column->addStretch(1);
    outer->addWidget(scroll, 1);
    // The effect only watches which answers are open; the sections start their animations
    // on the next turn, outside it, so it never watches the animations' own state as well.
    _effect = std::make_unique<Effect>(this, [this, owner] {
        if (!owner)
            return;
        (void)owner->expandedItems.value();
        // Reading expandedItems just above ties the effect to that property; its value is dropped
        // because the scheduled step reads the state again. Without that read, taps would change
        // the controller but not the page.
        _applyExpanded.schedule();
    });
    // Sent once control is back in the event loop, after the constructor has finished. With the
    // page as context, nothing is sent if it is destroyed before then.
    QTimer::singleShot(0, this, [] { AnalyticsAddSensorsRepository::send(AnalyticsAddSensorsRepository::sensorGuidePageOpen); });
}
