#include "inner_page/monitoring_table/monitoring_table_main/presentation/header/monitoring_header.h"

#include "common/utils/line_edit_formatting.h"
#include "common/utils/screen_padding.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/containers/tap_area.h"
#include "common/widgets/deferred_rebuild.h"
#include "common/widgets/dropdowns/dropdown_menu.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/clamped_text.h"
#include "common/widgets/text/middle_ellipsis_text.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text/text_editing_controller.h"
#include "common/widgets/text_fields/field_editors.h"
#include "common/widgets/text_fields/selection_field_icons.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_table_controller.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/cells/monitoring_formatters.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/dialogs/monitoring_value_dialogs.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "common/widgets/flow_layout.h"
#include "inner_page/page/warmhouse/navigation/selectors.h"
#include "platform/async/launch.h"
#include "platform/state/effect.h"
#include "platform/translations/translations.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// A bordered field-like box that runs its action on a tap.
class BorderedTap : public TapArea {
public:
    BorderedTap(std::function<void()> onTap, QWidget *parent = nullptr)
        : TapArea(std::move(onTap), parent)
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(KitColors::border);
        painter.setBrush(KitColors::white);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }
};

QWidget *arrowButton(const QString &glyph, std::function<void()> onTap, QWidget *parent)
{
    auto *button = new BorderedTap(std::move(onTap), parent);
    button->setFixedSize(34, 34);
    auto *line = new QHBoxLayout(button);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(new StyledLabel(glyph, KitText::style(KitColors::black, 14, 400), button), 0, Qt::AlignCenter);
    return button;
}

} // namespace

// --- date field ---

MonitoringDateTextField::MonitoringDateTextField(TextEditingController *controller, QWidget *parent)
    : QLineEdit(parent)
{
    setFixedHeight(38);
    styleFieldEditor(this, fieldTextStyle());
    setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #DCDCDC; border-radius: 10px; padding: 0 10px; "
                                 "background: white; }"));
    setPlaceholderText(translate(QStringLiteral("registry_date_input_mask")));
    connectFieldEditor(this, controller, {std::make_shared<MonitoringDateTextInputFormatter>()}, {});
    // A date typed again is reported again, also when it is the text reported last (a save
    // that failed put the field back to the stored date).
    connect(this, &QLineEdit::textEdited, this, [this] { _lastSubmitted.clear(); });
}

void MonitoringDateTextField::submit()
{
    const QString current = text();
    if (current == _lastSubmitted)
        return;
    _lastSubmitted = current;
    emit submitted(current);
}

void MonitoringDateTextField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    submit();
}

void MonitoringDateTextField::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        submit();
        QLineEdit::keyPressEvent(event);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

MonitoringDateColumn::MonitoringDateColumn(const QString &label, TextEditingController *controller, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *title = new StyledLabel(label, KitText::style(KitColors::secondaryText, 12, 300), this);
    title->setMinimumWidth(0);
    column->addWidget(title);
    _field = new MonitoringDateTextField(controller, this);
    column->addWidget(_field);
}

// --- week selector ---

MonitoringWeekSelector::MonitoringWeekSelector(MonitoringTableController &controller,
                                               const MonitoringResponsiveLayout &layout, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(arrowButton(QStringLiteral("‹"), [this] { _controller.goToPrevWeek(); }, this));
    _field = new BorderedTap([this] { openMenu(); }, this);
    _field->setFixedHeight(34);
    // As wide as the layout gives it, never narrower than its minimum.
    _field->setFixedWidth(int(std::max(layout.weekSelectorWidth, layout.weekSelectorMinWidth)));
    auto *fieldRow = new QHBoxLayout(_field);
    fieldRow->setContentsMargins(12, 0, 12, 0);
    fieldRow->setSpacing(8);
    _dot = new StyledLabel(u"●"_qs, KitText::style(KitColors::purple, 8, 400), _field);
    fieldRow->addWidget(_dot);
    _label = new ClampedText(QString(), KitText::style(KitColors::black, 14, 300), 1, Qt::AlignLeft, _field);
    _label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    fieldRow->addWidget(_label, 1, Qt::AlignVCenter);
    _chevron = new CupertinoSelectionFieldIconUpDown(false, 14, std::nullopt, _field);
    fieldRow->addWidget(_chevron);
    row->addWidget(_field, 1);
    row->addWidget(arrowButton(QStringLiteral("›"), [this] { _controller.goToNextWeek(); }, this));
    _effect = std::make_unique<Effect>(this, [this] { render(); });
}

QString MonitoringWeekSelector::label() const
{
    return _label->text();
}

void MonitoringWeekSelector::render()
{
    const std::optional<MonitoringWeek> week = _controller.selectedWeek.value();
    (void)_controller.isWeekDropdownOpen.value();
    const bool current = week && week->containsDate(_controller.monitoringToday());
    _label->setText(week ? week->label() : QString());
    _dot->setVisible(current);
    _chevron->setOpen(_controller.isWeekDropdownOpen.value());
}

void MonitoringWeekSelector::openMenu()
{
    _controller.openWeekMenu();
    const QList<MonitoringWeek> weeks = _controller.weeks();
    QPointer<MonitoringWeekSelector> self(this);
    DropdownSpec spec;
    spec.itemCount = int(weeks.size());
    spec.width = std::max(220, _field->width());
    spec.isSelectedAt = [self, weeks](int i) {
        return self && self->_controller.selectedWeek.value() == weeks.value(i);
    };
    spec.rowContent = [weeks](int i) -> QWidget * {
        return new StyledLabel(weeks.value(i).label(), KitText::style(KitColors::black, 14, 300));
    };
    spec.onTap = [self, weeks](int i) {
        if (self)
            self->_controller.selectWeek(weeks.value(i));
    };
    spec.onDismissed = [self] {
        if (self)
            self->_controller.closeWeekMenu();
    };
    if (!DropdownMenu::open(_field, std::move(spec)))
        _controller.closeWeekMenu();
}

// --- header ---

// --- sector selector ---

MonitoringSectorSelector::MonitoringSectorSelector(MonitoringTableController &controller, int width, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _width(width)
{
    setObjectName(QStringLiteral("monitoringSectorSelector"));
    setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    _name = new MiddleEllipsisText(QString(), KitText::style(KitColors::black, 14, 300), Qt::AlignLeft, this);
    row->addWidget(_name, 1);
    _icon = new CupertinoSelectionFieldIconUpDown(false, 14, std::nullopt, this);
    row->addWidget(_icon);
    _effect = std::make_unique<Effect>(this, [this] { render(); });
}

MonitoringSectorSelector::~MonitoringSectorSelector() = default;

QString MonitoringSectorSelector::shownText() const
{
    return _name->shownText();
}

void MonitoringSectorSelector::render()
{
    _hasSectors = !_controller.availableSectors().isEmpty();
    if (_hasSectors) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        setFixedWidth(_width);
        setMinimumHeight(34);
    } else {
        setFixedSize(0, 0);
    }
    setVisible(_hasSectors);
    const auto selected = _controller.selectedSector.value();
    const QString name = selected ? selected->name.trimmed() : QString();
    _name->setText(name.isEmpty() ? translate(QStringLiteral("all_rows")) : name);
    _open = _controller.isSectorMenuOpen.value();
    _icon->setOpen(_open);
    update();
}

void MonitoringSectorSelector::paintEvent(QPaintEvent *)
{
    if (_hasSectors)
        paintSelectorBorder(*this, _open);
}

void MonitoringSectorSelector::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && _hasSectors && rect().contains(event->position().toPoint()))
        openMenu();
}

void MonitoringSectorSelector::openMenu()
{
    if (!_controller.openSectorMenu())
        return;
    const QList<SectionSectorModel> sectors = _controller.availableSectors();
    QPointer<MonitoringSectorSelector> self(this);
    DropdownSpec spec;
    spec.itemCount = int(sectors.size()) + 1;
    spec.width = 220;
    spec.isSelectedAt = [self, sectors](int i) {
        if (!self)
            return false;
        const auto selected = self->_controller.selectedSector.value();
        return i == 0 ? !selected : selected && selected->id == sectors[i - 1].id;
    };
    spec.rowContent = [sectors](int i) -> QWidget * {
        return new StyledLabel(i == 0 ? translate(QStringLiteral("all_rows")) : sectors[i - 1].name,
                               KitText::style(KitColors::black, 14, 300));
    };
    spec.onTap = [self, sectors](int i) {
        if (self)
            self->_controller.selectSector(i == 0 ? std::nullopt : std::optional<SectionSectorModel>(sectors[i - 1]));
    };
    spec.onDismissed = [self] {
        if (self)
            self->_controller.closeSectorMenu();
    };
    if (!DropdownMenu::open(this, std::move(spec)))
        _controller.closeSectorMenu();
}

// --- the header ---

MonitoringHeader::MonitoringHeader(MonitoringTableController &controller, InnerGrowingAreaPageController &inner,
                                   MonitoringResponsiveLayout layout, bool showDatesBar, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _inner(inner)
    , _layout(layout)
{
    auto *column = new QVBoxLayout(this);
    const double padding = ScreenPadding::getInnerPageScreenPadding(this);
    column->setContentsMargins(int(padding), int(padding), int(padding), 0);
    column->setSpacing(0);

    const bool compact = layout.compactHeader;
    const int gap = compact ? 8 : 12;
    auto *appBar = new QVBoxLayout;
    appBar->setContentsMargins(0, 0, 0, 0);
    appBar->setSpacing(12);
    _appBarFirstRow = new QHBoxLayout;
    _appBarFirstRow->setSpacing(gap);
    // The pickers' own row wraps: the three of them are wider than a phone-sized window. It
    // only serves windows up to 768, where the header is always compact.
    _appBarPickers = new QWidget(this);
    _appBarPickers->setObjectName(QStringLiteral("monitoringAppBarPickers"));
    auto *pickers = new FlowLayout(8, 12, _appBarPickers);
    pickers->setContentsMargins(0, 0, 0, 0);
    appBar->addLayout(_appBarFirstRow);
    appBar->addWidget(_appBarPickers);
    _appBarTitle = new ClampedText(translate(QStringLiteral("monitoring_table_header")),
                                   KitText::style(KitColors::black, 20, 500), 1, Qt::AlignLeft | Qt::AlignVCenter, this);
    _growingAreaPicker = new GrowingAreaPicker(inner, compact ? 132 : 150, 34, QMargins(12, 0, 12, 0), this);
    _sectionSelector = new SectionDropdownField(inner, 34, this);
    _sectorSelector = new MonitoringSectorSelector(controller, 125, this);
    auto *settingsContent = new QWidget;
    auto *settingsRow = new QHBoxLayout(settingsContent);
    settingsRow->setContentsMargins(10, 0, 10, 0);
    settingsRow->setSpacing(8);
    auto *settingsIcon = new QLabel(settingsContent);
    settingsIcon->setPixmap(KitIcon{QStringLiteral(":/assets/images/side_menu/settings.svg"), KitColors::black}.pixmap(QSize(18, 18)));
    settingsRow->addWidget(settingsIcon);
    _settingsLabel = new StyledLabel(translate(QStringLiteral("settings")), KitText::style(KitColors::black, 14, 400),
                                     settingsContent);
    settingsRow->addWidget(_settingsLabel);
    _settingsButton = new WhiteButtonLight({.onPressed = [this] { _controller.openSettingsDialog(); }}, settingsContent, this);
    _settingsButton->setObjectName(QStringLiteral("monitoringSettingsButton"));
    _settingsButton->setAccessibleName(translate(QStringLiteral("settings")));
    _settingsButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    column->addLayout(appBar);
    placeAppBar();

    if (showDatesBar) {
        column->addSpacing(24);
        _datesBar = new QWidget(this);
        _datesRow = new QHBoxLayout(_datesBar);
        _datesRow->setContentsMargins(0, 0, 0, 0);
        _datesRow->setSpacing(12);
        column->addWidget(_datesBar);
    }
    column->addStretch(1); // given more height than it needs, the header keeps to the top
    _deferred = std::make_unique<DeferredRebuild>(this, [this] { rebuildDates(); });
    _effect = std::make_unique<Effect>(this, [this] {
        (void)_controller.table.value();
        (void)_controller.selectedKeyDateKeys.value();
        (void)_controller.selectedSector.value();
        (void)_inner.selectedSection.value();
        _deferred->schedule();
    });
}

MonitoringHeader::~MonitoringHeader() = default;

bool MonitoringHeader::hasOneRowAppBar(double windowWidth)
{
    return windowWidth > 768;
}

void MonitoringHeader::placeAppBar()
{
    const double windowWidth = window()->width();
    const bool oneRow = hasOneRowAppBar(windowWidth);
    // Compact beside a compact or narrow side menu too, whatever the layout record says.
    const bool compact = isCompact(windowWidth, _layout);
    if (_appBarPlaced && oneRow == _appBarOneRow && compact == _compact)
        return;
    _appBarPlaced = true;
    _appBarOneRow = oneRow;
    _compact = compact;
    const int gap = compact ? 8 : 12;
    _appBarFirstRow->setSpacing(gap);
    _growingAreaPicker->setFixedWidth(compact ? 132 : 150);
    // The icon alone where room is short: a compact header, or beside the title of two rows.
    _settingsLabel->setVisible(oneRow && !compact);
    _settingsButton->updateGeometry();
    for (QLayout *row : {static_cast<QLayout *>(_appBarFirstRow), _appBarPickers->layout()}) {
        while (QLayoutItem *item = row->takeAt(0))
            delete item; // the widgets stay: they only change rows
    }
    if (oneRow) {
        // What is shown on the left, the controls that change it on the right.
        _appBarFirstRow->addWidget(_appBarTitle, 0, Qt::AlignVCenter);
        _appBarFirstRow->addWidget(_growingAreaPicker);
        _appBarFirstRow->addWidget(_sectionSelector);
        _appBarFirstRow->addStretch(1);
        _appBarFirstRow->addWidget(_settingsButton);
        _appBarFirstRow->addWidget(_sectorSelector);
    } else {
        // Narrow: the title keeps the settings beside it, the pickers take a row of their own.
        _appBarFirstRow->addWidget(_appBarTitle, 1, Qt::AlignVCenter);
        _appBarFirstRow->addSpacing(12 - _appBarFirstRow->spacing());
        _appBarFirstRow->addWidget(_settingsButton);
        _appBarPickers->layout()->addWidget(_growingAreaPicker);
        _appBarPickers->layout()->addWidget(_sectionSelector);
        _appBarPickers->layout()->addWidget(_sectorSelector);
    }
    _appBarPickers->setVisible(!oneRow);
}

void MonitoringHeader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeAppBar();
}

bool MonitoringHeader::isCompact(double windowWidth, const MonitoringResponsiveLayout &layout)
{
    return windowWidth <= 1200 || layout.compactHeader;
}

QList<MonitoringDateColumn *> MonitoringHeader::dateColumns() const
{
    return _datesBar ? _datesBar->findChildren<MonitoringDateColumn *>(Qt::FindDirectChildrenOnly)
                     : QList<MonitoringDateColumn *>();
}

void MonitoringHeader::rebuildDates()
{
    if (!_datesRow)
        return;
    while (QLayoutItem *item = _datesRow->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    const QList<MonitoringDateFieldData> fields = _controller.headerDateFields();
    const int shown = std::min<int>(_layout.headerKeyDateCount, int(fields.size()));
    for (int i = 0; i < shown; ++i) {
        auto *date = new MonitoringDateColumn(fields[i].label, fields[i].controller, _datesBar);
        date->setFixedWidth(180);
        const QString key = fields[i].key;
        date->field()->setObjectName(key); // the field of a key date is found by its key
        QPointer<MonitoringTableController> controller(&_controller);
        connect(date->field(), &MonitoringDateTextField::submitted, this, [controller, key](const QString &text) {
            if (!controller)
                return;
            QList<std::pair<QString, QString>> texts{{key, text}};
            launch(controller->saveKeyDateValues(std::move(texts)), QStringLiteral("monitoring key date"));
        });
        _datesRow->addWidget(date, 0, Qt::AlignBottom);
    }
    if (_controller.hasAnyKeyDateFields()) {
        auto *all = new WhiteButton({.onPressed = [this] { MonitoringDialogs::openAllDates(_controller); },
                                     .label = translate(QStringLiteral("view_all_dates"))},
                                    _datesBar);
        all->setFixedHeight(38);
        _datesRow->addWidget(all, 0, Qt::AlignBottom);
    }
    _datesRow->addStretch(1);
    _datesRow->addWidget(new MonitoringWeekSelector(_controller, _layout, _datesBar), 0, Qt::AlignBottom);
}
