/*
 * Shows the monitoring settings as a scrolled list of sections with tickable rows, beside or above
 * a panel of categories and the submit button. The controller holds the selection, the drafts and
 * the active category: taps go to it, and three effects bring its changes back a turn later
 * through applySections, syncDrafts and rebuildPanel. Sections and rows are updated in place by
 * key, while the panel is emptied and filled anew. Scrolling reports which sections are in view so
 * the controller can set the active category, and a tap on a category scrolls the list to it with
 * that report switched off. The width decides both where the pickers stand and whether the panel
 * is a side column or a strip.
 */
#include "inner_page/monitoring_table/monitoring_table_main/presentation/settings/monitoring_settings_page.h"

#include "common/utils/custom_size_selection.h"
#include "common/utils/screen_padding.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/checkbox/custom_check_box.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/keyed_rows.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text/text_editing_controller.h"
#include "common/widgets/text_fields/underline_text_field.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_table_controller.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/header/monitoring_header.h"
#include "common/widgets/flow_layout.h"
#include "inner_page/page/warmhouse/navigation/selectors.h"
#include "platform/async/launch.h"
#include "platform/state/effect.h"
#include "platform/translations/translations.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The page's title: 24 in a large window, 18 otherwise (it follows the window).
TextStyle setupTitleStyle(const QWidget *page)
{
    return KitText::style(KitColors::black, CustomSizeSelection::isMoreThen550(page) ? 24 : 18, 400);
}

// A full-width row that toggles its check box on a tap anywhere. It is kept while its key
// stays in its section and fed the key's checked state.
class SettingRow : public QWidget {
public:
    SettingRow(const QString &label, std::function<void(bool)> onChanged, QWidget *parent)
        : QWidget(parent)
        , _onChanged(std::move(onChanged))
    {
        setFixedHeight(60);
        setCursor(Qt::PointingHandCursor);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        // The box hands over its own new value, while a tap elsewhere on the row hands over the
        // opposite of _checked. Both end in the same callback, so the owner need not know which
        // one was used.
        _box = new CustomCheckBox({.value = false, .onChanged = [this](bool value) { _onChanged(value); }}, this);
        row->addWidget(_box);
        row->addWidget(new StyledLabel(label, KitText::style(KitColors::black, 18, 300), this), 1);
    }

    // Takes the state from the controller without telling it anything back. The row paints its own
    // separator, so only a change of last needs a repaint here.
    void show(bool checked, bool last)
    {
        _checked = checked;
        _box->setValue(checked);
        if (last != _last) {
            _last = last;
            update();
        }
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A release outside the row drops the tap. _checked is not flipped here: it changes when
        // the new selection comes back through show(), so the row follows what the controller
        // accepted.
        if (rect().contains(event->position().toPoint()))
            _onChanged(!_checked);
    }
    void paintEvent(QPaintEvent *) override
    {
        if (_last)
            return;
        QPainter painter(this);
        // The line fills the bottom pixel row: with the fixed height of 60 it lies at y = 59.
        painter.fillRect(QRectF(0, height() - 1, width(), 1), KitColors::inactive);
    }

private:
    CustomCheckBox *_box;
    bool _checked = false;
    bool _last = false;
    std::function<void(bool)> _onChanged;
};

// One category of the panel: a 2-px line on its left, black while it is the active one. In
// the strip of a narrow page the line runs under the title, which keeps its whole width.
class PanelEntry : public QWidget {
public:
    // The active state is fixed for the life of an entry. When another category becomes active,
    // rebuildPanel makes new entries instead of changing these.
    PanelEntry(const QString &title, bool active, bool inStrip, std::function<void()> onTap, QWidget *parent)
        : QWidget(parent)
        , _title(title)
        , _active(active)
        , _inStrip(inStrip)
        , _onTap(std::move(onTap))
    {
        setFixedHeight(44);
        // The width is rounded up so the title is not cut, and 26 is the room at its two sides. A
        // title of 80.3 gives 81 + 26 = 107, and paintEvent gets its 81 back by taking 26 off
        // again.
        if (inStrip)
            setFixedWidth(int(std::ceil(KitText::width(entryStyle(), title))) + 26);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (rect().contains(event->position().toPoint()))
            _onTap();
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QColor line = _active ? KitColors::black : KitColors::border;
        if (_inStrip)
            painter.fillRect(QRectF(0, height() - 2, width(), 2), line);
        else
            painter.fillRect(QRectF(0, 0, 2, height()), line);
        // In the strip the text has 13 on each side. In the side panel it starts at 14, which is
        // 12 after the 2-px line, and ends 12 before the right edge.
        KitText::drawLine(painter, QRectF(_inStrip ? 13 : 14, 0, width() - 26, height()),
                          KitText::style(_active ? KitColors::black : KitColors::secondaryText, 16, 300), _title,
                          Qt::AlignVCenter | Qt::AlignLeft);
    }

private:
    // Used for measuring only, so its colour does not matter. Its size and weight must stay equal
    // to those in paintEvent, or the strip's fixed width no longer fits the title.
    static TextStyle entryStyle() { return KitText::style(KitColors::black, 16, 300); }

    QString _title;
    bool _active;
    bool _inStrip;
    std::function<void()> _onTap;
};

// One category of the list: its title, a row per item key (kept by key, so a tick changes
// only the row's box) and, in the key-date and own-parameter sections, the draft of a new
// item, made once with the section.
class SettingsSectionView : public QWidget {
public:
    // The draft may be null, for sections that take no new items. Whether the section holds key
    // dates is settled here and decides which selection its rows read and change.
    SettingsSectionView(MonitoringTableController &controller, const MonitoringSettingsSection &section,
                        QWidget *draft, QWidget *parent)
        : QWidget(parent)
        , _controller(controller)
        , _isKeyDates(section.isKeyDates)
    {
        setObjectName(u"monitoringSettingsSection-"_qs + section.id);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 32);
        column->setSpacing(0);
        _title = new StyledLabel(section.title, KitText::style(KitColors::black, 18, 500), this);
        column->addWidget(_title);
        column->addSpacing(12);
        // The rows have a layout of their own inside the column, so a row added later still comes
        // above the draft.
        auto *rows = new QVBoxLayout;
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        column->addLayout(rows);
        if (draft) {
            // The draft was made under the page's list content. From here on it belongs to this
            // view and is shown and destroyed with it.
            draft->setParent(this);
            column->addWidget(draft);
        }
        _rows = std::make_unique<KeyedRows<QString>>(rows, KeyedRows<QString>::Hooks{
            .keyOf = [](const QString &key) { return key; },
            .make = [this](const QString &key) -> QWidget * {
                // The callback below takes the kind, the key and the controller by value, so a tap
                // goes straight to the controller without passing through this view.
                const bool keyDate = _isKeyDates;
                MonitoringTableController *owner = &_controller;
                auto *row = new SettingRow(MonitoringTableController::resolveMonitoringLabel(key),
                                           [owner, key, keyDate](bool value) {
                                               if (keyDate)
                                                   owner->toggleKeyDateSelection(key, value);
                                               else
                                                   owner->toggleParameterSelection(key, value);
                                           },
                                           this);
                row->setObjectName(u"monitoringSettingRow-"_qs + key);
                return row;
            },
        });
        show(section);
    }

    // Rows are matched to the keys first, so that the loop finds a row for a key that has just
    // been added. It then gives each row its tick and its place.
    void show(const MonitoringSettingsSection &section)
    {
        _title->setText(section.title);
        _rows->apply(section.keys);
        // The last key's row goes without a separator: with three keys, k = 2 gives 3 == 3 and
        // only that row is marked as last.
        for (int k = 0; k < section.keys.size(); ++k) {
            const QString &key = section.keys[k];
            if (auto *row = _rows->rowAs<SettingRow>(key))
                row->show(_isKeyDates ? _controller.isKeyDateSelected(key) : _controller.isParameterSelected(key),
                          k + 1 == section.keys.size());
        }
    }

private:
    MonitoringTableController &_controller;
    bool _isKeyDates;
    StyledLabel *_title;
    std::unique_ptr<KeyedRows<QString>> _rows;
};

} // namespace

// The order of the steps matters: placeHeader needs the pickers and the grid, placeBody needs the
// panel and the sections' column, the section rows need both drafts, and rebuildPanel needs the
// submit button.
MonitoringSettingsPage::MonitoringSettingsPage(MonitoringTableController &controller,
                                               InnerGrowingAreaPageController &inner, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
{
    setObjectName(u"monitoringSettingsPage"_qs);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, KitColors::page);
    setPalette(palette);
    const int padding = int(ScreenPadding::getInnerPageScreenPadding(this));
    auto *column = new QVBoxLayout(this);
    _column = column;
    // There is no right margin here, because the header and the panel's column bring their own.
    // placeBody sets these margins again once the real width is known.
    column->setContentsMargins(padding, padding, 0, 0);
    column->setSpacing(28);

    // The header: the back button and the titles, then the pickers of what is being set up —
    // beside the titles when there is room, else in a wrapping row below them.
    _titleBlock = new QWidget(this);
    auto *titleRow = new QHBoxLayout(_titleBlock);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(24);
    auto *back = new BackgroundContainerButton(34, KitIcon{KitIcons::arrowLeft, KitColors::black},
                                               [this] { _controller.backFromSettings(); }, std::nullopt, this);
    back->setObjectName(u"monitoringSettingsBack"_qs);
    titleRow->addWidget(back, 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(8);
    _setupTitle = new StyledLabel(translate(u"monitoring_setup_title"_qs), setupTitleStyle(this), this);
    titles->addWidget(_setupTitle);
    auto *subtitle = new StyledLabel(translate(u"monitoring_setup_subtitle"_qs),
                                     KitText::style(KitColors::secondaryText, 14, 300), this);
    subtitle->setWordWrap(true);
    titles->addWidget(subtitle);
    titles->addStretch(1);
    titleRow->addLayout(titles, 1);

    _pickers = new QWidget(this);
    _pickers->setObjectName(u"monitoringSettingsPickers"_qs);
    auto *flow = new FlowLayout(pickerGap, pickerGap, _pickers);
    // The filter catches the layout requests that follow when a picker is shown or hidden, so that
    // placeHeader can count the pickers again.
    _pickers->installEventFilter(this);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->addWidget(new GrowingAreaPicker(inner, 150, 34, QMargins(12, 0, 12, 0), _pickers));
    flow->addWidget(new SectionDropdownField(inner, 34, _pickers));
    flow->addWidget(new MonitoringSectorSelector(controller, 115, _pickers));

    _header = new QGridLayout;
    _header->setContentsMargins(0, 0, padding, 0);
    _header->setHorizontalSpacing(24);
    _header->setVerticalSpacing(20);
    column->addLayout(_header);
    // The page may not have its final width yet. This first call puts both blocks into the grid,
    // and resizeEvent moves them if the width calls for it.
    placeHeader();

    _body = new QBoxLayout(QBoxLayout::LeftToRight);
    _body->setSpacing(24);
    QBoxLayout *body = _body;
    _list = new QScrollArea(this);
    _list->setObjectName(u"monitoringSettingsList"_qs);
    _list->setFrameShape(QFrame::NoFrame);
    // The content follows the width of the viewport, so with the horizontal bar off the rows fit
    // the width and only the height scrolls.
    _list->setWidgetResizable(true);
    _list->setMaximumWidth(760);
    _listContent = new QWidget(_list);
    _sectionsColumn = new QVBoxLayout(_listContent);
    _sectionsColumn->setContentsMargins(0, 0, 16, 0);
    _sectionsColumn->setSpacing(0);
    _list->setWidget(_listContent);
    _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    body->addWidget(_list, 1);
    // Beyond the list's 760 the room goes between the list and the panel, so the list keeps
    // to the left; it takes no height when the panel goes below the list.
    body->addSpacerItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    connect(_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        // While a tap on a category is being animated, the sections passed on the way would each
        // be reported and the highlight would run through them. The flag keeps the chosen category
        // active until the animation ends.
        if (!_isScrollingToCategory)
            reportPositions();
    });

    _panel = new QWidget(this);
    _panel->setObjectName(u"monitoringSettingsPanel"_qs);
    _panelColumn = new QVBoxLayout(_panel);
    body->addWidget(_panel);
    // This first placement does not call rebuildPanel, which would need the submit button and that
    // is only made below. The constructor fills the panel itself at its end.
    placeBody();
    column->addLayout(body, 1);

    // The button is made once and kept: rebuildPanel takes it out of the layout with the rest but
    // does not delete it, and adds it again at the end.
    _submit = new PurpleButton({.onPressed =
                                    [this] {
                                        // Both conditions are read again at the press, since the
                                        // look of the button follows the state only when the
                                        // posted rebuildPanel has run.
                                        if (_controller.canSubmitSettings() && !_controller.isSavingConfiguration.value())
                                            launch(_controller.saveSettingsFromPage(), u"monitoring settings save"_qs);
                                    }},
                               _panel);
    _submit->setObjectName(u"monitoringSettingsSubmit"_qs);

    // The draft's row shows before its field takes the focus.
    connect(&_controller, &MonitoringTableController::customParameterFocusRequested, this, [this] {
        // Called directly, because the call posted by _draftEffect may still be waiting, and a
        // field in a hidden row cannot take the focus.
        syncDrafts();
        if (_parameterField)
            _parameterField->setFocus();
    });
    connect(&_controller, &MonitoringTableController::customKeyDateFocusRequested, this, [this] {
        syncDrafts();
        if (_keyDateField)
            _keyDateField->setFocus();
    });

    // Both drafts must exist before the first applySections, whose make hook hands them to their
    // sections.
    _parameterDraft = buildDraft(true);
    _keyDateDraft = buildDraft(false);
    _sectionRows = std::make_unique<KeyedRows<MonitoringSettingsSection>>(
        _sectionsColumn, KeyedRows<MonitoringSettingsSection>::Hooks{
                             .keyOf = [](const MonitoringSettingsSection &section) { return section.id; },
                             .make = [this](const MonitoringSettingsSection &section) -> QWidget * {
                                 // A key-date section gets the key-date draft whatever its id is.
                                 // Among the others only the one with the id custom_parameters
                                 // gets a draft.
                                 QWidget *draft = section.isKeyDates ? _keyDateDraft.box
                                     : section.id == u"custom_parameters" ? _parameterDraft.box
                                                                            : nullptr;
                                 return new SettingsSectionView(_controller, section, draft, _listContent);
                             },
                             .update =
                                 [](QWidget *view, const MonitoringSettingsSection &section) {
                                     // The cast holds because the make hook above creates nothing
                                     // but SettingsSectionView. If it ever returns another type,
                                     // this hook has to change with it.
                                     static_cast<SettingsSectionView *>(view)->show(section);
                                 },
                         });
    // The stretch takes the height left over, so a few short sections stay together at the top
    // instead of spreading out.
    _sectionsColumn->addStretch(1);

    // The sections are followed in place: a tick changes a check box, a new own item adds its
    // row. Nothing is made again, so the draft being typed keeps its field and focus.
    _sectionsEffect = std::make_unique<Effect>(this, [this] {
        (void)_controller.selectedParameterKeys.value();
        (void)_controller.selectedKeyDateKeys.value();
        (void)_controller.customParameterKeys.value();
        (void)_controller.customKeyDateKeys.value();
        (void)_controller.table.value();
        // The work is posted rather than done in the effect, so what applySections reads is not
        // read inside the effect, and no row is changed while its own tap is still being handled.
        // With the page as context, a call still waiting is dropped when the page is destroyed.
        QTimer::singleShot(0, this, [this] { applySections(); });
    });
    // Follows the open state and the tick of both drafts. Their text is not followed, since the
    // fields work on the controller's text objects directly.
    _draftEffect = std::make_unique<Effect>(this, [this] {
        (void)_controller.isCustomParameterDraftOpen.value();
        (void)_controller.isCustomKeyDateDraftOpen.value();
        (void)_controller.customParameterDraftSelected.value();
        (void)_controller.customKeyDateDraftSelected.value();
        QTimer::singleShot(0, this, [this] { syncDrafts(); });
    });
    // The active index is among the values read, so a report from scrolling ends in a new panel
    // too. Posting matters here: a tap on an entry sets that index from the entry's own mouse
    // handler, and rebuilding at once would take the entry away in the middle of it.
    _panelEffect = std::make_unique<Effect>(this, [this] {
        (void)_controller.activeSettingsCategoryIndex.value();
        (void)_controller.isSavingConfiguration.value();
        (void)_controller.selectedParameterKeys.value();
        (void)_controller.selectedKeyDateKeys.value();
        (void)_controller.table.value();
        QTimer::singleShot(0, this, [this] { rebuildPanel(); });
    });
    // The three updates also run directly, so the page is complete when the constructor returns
    // and not a turn later.
    syncDrafts();
    applySections();
    rebuildPanel();
}

MonitoringSettingsPage::~MonitoringSettingsPage() = default;

void MonitoringSettingsPage::applySections()
{
    _sectionRows->apply(_controller.settingsSections());
    _listContent->adjustSize();
}

// The positions in this list serve as category indexes in scrollToSettingsCategory and
// reportPositions, while rebuildPanel numbers its entries by settingsSections(). The two orders
// have to agree, or a tap would scroll to the wrong section.
QList<QWidget *> MonitoringSettingsPage::sectionViews() const
{
    QList<QWidget *> views;
    for (QWidget *view : _sectionRows->rows())
        views.append(view);
    return views;
}

// Builds the box with the draft's row and the add button, for parameters when the flag is true and
// for key dates otherwise. The callbacks keep the flag by value, so each of the two drafts stays
// tied to its own half of the controller's state.
MonitoringSettingsPage::Draft MonitoringSettingsPage::buildDraft(bool parameter)
{
    Draft draft;
    // The list content is the parent only until the section's view takes the box over.
    draft.box = new QWidget(_listContent);
    auto *column = new QVBoxLayout(draft.box);
    column->setContentsMargins(0, 6, 0, 0);
    // The row is a widget of its own, so syncDrafts can hide it while the add button below stays
    // visible.
    draft.row = new QWidget(draft.box);
    draft.row->setFixedHeight(60);
    auto *line = new QHBoxLayout(draft.row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    // The initial tick is only a start value: syncDrafts replaces it with the one the controller
    // holds.
    draft.check = new CustomCheckBox({.value = true,
                                      .onChanged =
                                          [this, parameter](bool value) {
                                              if (parameter)
                                                  _controller.customParameterDraftSelected = value;
                                              else
                                                  _controller.customKeyDateDraftSelected = value;
                                          }},
                                     draft.row);
    line->addWidget(draft.check);
    // The typed text lives in the controller, which is why the commit calls take no argument and
    // the submitted string is ignored.
    draft.field = new UnderlineTextField(
        {.controller = parameter ? &_controller.customParameterDraftText() : &_controller.customKeyDateDraftText(),
         .hintText = translate(u"enter_custom_param_name"_qs),
         .onSubmitted =
             [this, parameter](const QString &) {
                 if (parameter)
                     _controller.commitCustomParameterDraft();
                 else
                     _controller.commitCustomKeyDateDraft();
             }},
        draft.row);
    draft.field->setObjectName(parameter ? u"customParameterField"_qs : u"customKeyDateField"_qs);
    // The page watches the field for the loss of focus, which commits an open draft in
    // eventFilter.
    draft.field->installEventFilter(this);
    line->addWidget(draft.field, 1);
    (parameter ? _parameterField : _keyDateField) = draft.field;
    column->addWidget(draft.row);
    // The button has two uses: with no draft open it starts one, and with a draft open it commits
    // what has been typed.
    auto *add = new WhiteButton({.onPressed =
                                     [this, parameter] {
                                         if (parameter) {
                                             if (_controller.isCustomParameterDraftOpen.value())
                                                 _controller.commitCustomParameterDraft();
                                             else
                                                 _controller.startCustomParameterDraft();
                                         } else if (_controller.isCustomKeyDateDraftOpen.value()) {
                                             _controller.commitCustomKeyDateDraft();
                                         } else {
                                             _controller.startCustomKeyDateDraft();
                                         }
                                     },
                                 .label = u"+  "_qs
                                     + translate(parameter ? u"add_custom_param"_qs : u"add_custom_date_param"_qs)},
                                draft.box);
    add->setObjectName(parameter ? u"addCustomParameter"_qs : u"addCustomKeyDate"_qs);
    column->addWidget(add, 0, Qt::AlignLeft);
    return draft;
}

// Copies the controller's state into both drafts and nothing else, so it can be called at any time
// and as often as needed, from the focus requests as well as from the effect.
void MonitoringSettingsPage::syncDrafts()
{
    _parameterDraft.row->setVisible(_controller.isCustomParameterDraftOpen.value());
    _parameterDraft.check->setValue(_controller.customParameterDraftSelected.value());
    _keyDateDraft.row->setVisible(_controller.isCustomKeyDateDraftOpen.value());
    _keyDateDraft.check->setValue(_controller.customKeyDateDraftSelected.value());
}

// Runs on construction, on each resize and when the pickers ask for a new layout. The minimum
// width is worked out each time, but the widgets move only when the arrangement changes.
void MonitoringSettingsPage::placeHeader()
{
    const int padding = int(ScreenPadding::getInnerPageScreenPadding(this));
    // The padding counts on both sides: a page 1000 wide with a padding of 24 leaves 952 to
    // compare with the limit.
    const bool beside = width() - padding * 2 >= headerRowMinWidth;
    // On the titles' row the pickers keep to one line, as wide as the ones shown.
    int line = 0;
    int shown = 0;
    for (int i = 0; i < _pickers->layout()->count(); ++i) {
        // The item's hint, which keeps to the picker's fixed width.
        const QLayoutItem *picker = _pickers->layout()->itemAt(i);
        // The test is isHidden and not isVisible, because before the page itself is shown no child
        // counts as visible, and the line would come out as 0.
        if (picker->widget() && !picker->widget()->isHidden()) {
            line += picker->sizeHint().width();
            ++shown;
        }
    }
    // There is one gap fewer than there are pickers: three shown add two gaps. With none shown,
    // max keeps the count at 0 instead of -1. Below the titles the minimum is lifted, so that the
    // pickers can wrap. This stands before the early return because a picker can appear without
    // the arrangement changing.
    _pickers->setMinimumWidth(beside ? line + std::max(0, shown - 1) * pickerGap : 0);
    // An empty grid means the first call, which has to place the blocks even if the stored flag
    // already matches.
    if (beside == _pickersBesideTitle && _header->count() > 0)
        return;
    _pickersBesideTitle = beside;
    // Both blocks leave their old cells first. Removing them from the layout neither hides nor
    // deletes them, and on the first call it does nothing.
    _header->removeWidget(_titleBlock);
    _header->removeWidget(_pickers);
    if (beside) {
        _header->addWidget(_titleBlock, 0, 0);
        _header->addWidget(_pickers, 0, 1, Qt::AlignTop);
        _header->setColumnStretch(0, 1);
        _header->setColumnStretch(1, 0);
    } else {
        _header->addWidget(_titleBlock, 0, 0);
        _header->addWidget(_pickers, 1, 0);
        _header->setColumnStretch(0, 1);
    }
}

bool MonitoringSettingsPage::hasSidePanel(int pageWidth)
{
    return pageWidth >= sidePanelMinPageWidth;
}

// Sets the margins on each call, but turns the body's direction and rebuilds the panel only when
// the page crosses the side-panel width.
void MonitoringSettingsPage::placeBody()
{
    // The screen padding follows the window's width, which a page built before its window
    // was sized does not know yet.
    const int padding = int(ScreenPadding::getInnerPageScreenPadding(this));
    _column->setContentsMargins(padding, padding, 0, 0);
    _header->setContentsMargins(0, 0, padding, 0);
    const bool side = hasSidePanel(width());
    if (side) {
        _panelColumn->setContentsMargins(0, 24, padding, padding);
        // Beside the panel the list needs only a small gap on its right. Below, where it reaches
        // the page's edge, it takes the full padding instead.
        _sectionsColumn->setContentsMargins(0, 0, 16, 0);
    } else {
        _panelColumn->setContentsMargins(0, 12, padding, padding);
        _sectionsColumn->setContentsMargins(0, 0, padding, 0);
    }
    if (_panelPlaced && side == _panelBeside)
        return;
    // Taken before the flag is set, so it is false on the first call, when the panel cannot be
    // filled yet.
    const bool rebuild = _panelPlaced;
    _panelPlaced = true;
    _panelBeside = side;
    if (side) {
        // The list keeps to the top left, at most 760 wide; the panel stands at the right.
        _body->setDirection(QBoxLayout::LeftToRight);
        _body->setSpacing(24);
        _panel->setFixedWidth(panelWidth);
    } else {
        // Too narrow for the list beside the panel: the categories become a strip below
        // the list, with the submit button under them, and the list takes the full width.
        _body->setDirection(QBoxLayout::TopToBottom);
        _body->setSpacing(0);
        // The fixed width of the side panel had set both the minimum and the maximum, so both have
        // to be lifted for the strip to take the full width.
        _panel->setMinimumWidth(0);
        _panel->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    // The entries are built differently for a column and for a strip, so a change of side needs
    // new ones at once.
    if (rebuild)
        rebuildPanel();
}

void MonitoringSettingsPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The style depends on the size of the window, so it is worked out again on each resize.
    _setupTitle->setTextStyle(setupTitleStyle(this));
    placeHeader();
    placeBody();
}

// Watches the pickers and the two draft fields. The events are only observed and go on to the base
// class, so the widgets still handle them as usual.
bool MonitoringSettingsPage::eventFilter(QObject *watched, QEvent *event)
{
    // The sector selector shows or hides with the section's sectors.
    if (watched == _pickers && event->type() == QEvent::LayoutRequest && _header)
        placeHeader();
    if (event->type() == QEvent::FocusOut) {
        // Leaving an open draft's field commits it, a turn later so a tap on the add button
        // that took the focus is not counted twice.
        const bool parameter = watched == _parameterField;
        if (parameter || watched == _keyDateField) {
            QTimer::singleShot(0, this, [this, parameter] {
                if (parameter)
                    _controller.customParameterFocusLost();
                else
                    _controller.customKeyDateFocusLost();
            });
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Empties the panel and fills it for the current side, sections and active category. It relies on
// _panelBeside being up to date, which placeBody sees to before calling it.
void MonitoringSettingsPage::rebuildPanel()
{
    // takeAt hands the item over to the caller, so each one is deleted here. Deleting a layout
    // item does not delete its widget, which is why the widget is dealt with separately.
    while (QLayoutItem *item = _panelColumn->takeAt(0)) {
        if (QWidget *widget = item->widget(); widget && widget != _submit) {
            // The deletion waits for the event loop, so the old widget is hidden now. Otherwise it
            // would remain on screen, outside the layout, next to its successor.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    const QList<MonitoringSettingsSection> sections = _controller.settingsSections();
    const int active = _controller.activeSettingsCategoryIndex.value();
    if (_panelBeside) {
        _panelColumn->addWidget(new StyledLabel(translate(u"monitoring_sections_title"_qs),
                                                KitText::style(KitColors::black, 18, 500), _panel));
        _panelColumn->addSpacing(18);
        for (int i = 0; i < sections.size(); ++i) {
            auto *entry = new PanelEntry(sections[i].title, i == active, false, [this, i] { scrollToSettingsCategory(i); },
                                         _panel);
            entry->setObjectName(u"monitoringSettingsEntry-"_qs + QString::number(i));
            _panelColumn->addWidget(entry);
        }
        _panelColumn->addStretch(1);
    } else {
        auto *strip = new QScrollArea(_panel);
        strip->setObjectName(u"monitoringSettingsStrip"_qs);
        strip->setFrameShape(QFrame::NoFrame);
        strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Equal to the fixed height of a PanelEntry, so the line at the bottom of the entries is
        // not cut off.
        strip->setFixedHeight(44);
        auto *entries = new QWidget(strip);
        auto *row = new QHBoxLayout(entries);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        // Stays null when the active index matches no section, and then the strip is not scrolled.
        PanelEntry *shown = nullptr;
        for (int i = 0; i < sections.size(); ++i) {
            auto *entry = new PanelEntry(sections[i].title, i == active, true, [this, i] { scrollToSettingsCategory(i); },
                                         entries);
            entry->setObjectName(u"monitoringSettingsEntry-"_qs + QString::number(i));
            row->addWidget(entry);
            if (i == active)
                shown = entry;
        }
        strip->setWidget(entries);
        // This scroll area does not resize its content, so the entries take their full width here
        // and may run past the edge of the strip.
        entries->adjustSize();
        _panelColumn->addWidget(strip);
        _panelColumn->addSpacing(12);
        // The active category stays in sight as the list scrolls.
        if (shown) {
            // Another rebuild may delete the strip and its entries before the timer fires, so both
            // are held by pointers that turn null. The wait lets the layout give the strip its
            // real width first.
            const QPointer<QScrollArea> area(strip);
            const QPointer<PanelEntry> target(shown);
            QTimer::singleShot(0, this, [area, target] {
                if (area && target)
                    area->ensureWidgetVisible(target, 24, 0);
            });
        }
    }
    _submit->setLabel(translate(_controller.table.value() ? u"save"_qs : u"next_warmhouse_iteration"_qs));
    _submit->setActive(_controller.canSubmitSettings());
    _submit->setLoading(_controller.isSavingConfiguration.value());
    // Both arrangements end with the button, so it is added here, after the entries of either one.
    _panelColumn->addWidget(_submit, 0, Qt::AlignRight);
}

// An index outside the current sections is ignored, before the active category or a running scroll
// is touched.
void MonitoringSettingsPage::scrollToSettingsCategory(int index)
{
    const QList<QWidget *> sections = sectionViews();
    if (index < 0 || index >= sections.size())
        return;
    // Set directly, because the positions are not reported while the animation runs. The highlight
    // therefore moves at the tap and not on arrival.
    _controller.activeSettingsCategoryIndex = index;
    // An earlier scroll would go on moving the same bar against the new one. The new one then
    // starts from wherever the bar has got to.
    if (_scroll)
        _scroll->stop();
    QScrollBar *bar = _list->verticalScrollBar();
    auto *animation = new QPropertyAnimation(bar, "value", this);
    animation->setDuration(scrollDurationMs);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->setStartValue(bar->value());
    // A section near the end cannot reach the top: with y = 1800 and a maximum of 1500 the scroll
    // ends at 1500. The tapped category still stays active, as nothing is reported on the way.
    animation->setEndValue(std::min(sections[index]->y(), bar->maximum()));
    // Set before the start, so that the first step of the bar is already covered.
    _isScrollingToCategory = true;
    connect(animation, &QPropertyAnimation::finished, this, [this] { _isScrollingToCategory = false; });
    _scroll = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// Describes the sections in view as fractions of the viewport's height, with 0 at its top and 1 at
// its bottom, and leaves the choice of the active one to the controller.
void MonitoringSettingsPage::reportPositions()
{
    // At least 1, so a list without height does not divide by zero. Being a double, it also keeps
    // the divisions below from dropping their fractions.
    const double viewport = std::max(1, _list->viewport()->height());
    const int offset = _list->verticalScrollBar()->value();
    QList<MonitoringSettingsItemPosition> positions;
    const QList<QWidget *> sections = sectionViews();
    for (int i = 0; i < sections.size(); ++i) {
        // With a viewport of 500 scrolled by 300, a section at y = 200 and 400 high gets top =
        // -0.2 and bottom = 0.6: it starts above the view and ends a little below the middle.
        const double top = (sections[i]->y() - offset) / viewport;
        const double bottom = (sections[i]->y() + sections[i]->height() - offset) / viewport;
        // A section that only touches an edge, with its bottom at 0 or its top at 1, is left out.
        if (bottom > 0 && top < 1)
            positions.append({.index = i, .leadingEdge = top, .trailingEdge = bottom});
    }
    _controller.syncActiveSettingsCategory(positions);
}
