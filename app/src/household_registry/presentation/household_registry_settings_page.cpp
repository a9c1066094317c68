/*
 * Lets the user choose the registry's columns from a scrolling list of type blocks, with a panel
 * of the same types beside or under it. Taps go to the controller, and its notifiers bring the
 * result back to the checkboxes, the type entries and the own-column blocks. Scrolling is reported
 * too: reportEdges sends the blocks' positions, and activeTypeIndex returns the entry to
 * highlight. Blocks, entries and own-column layouts share one index, the position in displayTypes,
 * so they have to be built in that order.
 */
#include "household_registry/presentation/household_registry_settings_page.h"

#include "household_registry/application/household_registry_settings_page_controller.h"

#include "common/models/registry/registry_consts/registry_column_x.h"
#include "common/models/registry/registry_consts/registry_section_key.h"
#include "common/pop_ups/confirmation_dialogs.h"
#include "common/pop_ups/dialog_frame.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/screen_padding.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/checkbox/custom_check_box.h"
#include "common/widgets/containers/release_tap_area.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/layout_clear.h"
#include "common/widgets/page_frames/custom_divider.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text/text_editing_controller.h"
#include "common/widgets/text_fields/input_field.h"
#include "common/widgets/text_fields/underline_text_field.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"

#include <QApplication>
#include <QEasingCurve>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using Settings = HouseholdRegistrySettingsPageController;

namespace {

// A row that runs its action on a tap anywhere on it.
class SettingsTapRow : public ReleaseTapArea {
public:
    explicit SettingsTapRow(std::function<void()> onTap, QWidget *parent = nullptr)
        : ReleaseTapArea(std::move(onTap), parent)
    {
        // With an empty action the row is plain content, so it keeps no cursor of its own.
        if (!hasTap())
            unsetCursor();
    }
};

// One entry of the type list on the right: a line along its left edge, black when active.
class SettingsTypeEntry : public ReleaseTapArea {
public:
    SettingsTypeEntry(QString title, std::function<void()> onTap, QWidget *parent)
        : ReleaseTapArea(std::move(onTap), parent)
        , _title(std::move(title))
    {
        setFixedHeight(44);
    }

    void setActive(bool active)
    {
        // syncEntries calls this on the whole list whenever the active index changes; the
        // comparison limits repainting to the entries that really flip.
        if (_active != active) {
            _active = active;
            update();
        }
    }
    bool isActive() const { return _active; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QColor colour = _active ? KitColors::black : KitColors::secondaryText;
        painter.fillRect(QRect(0, 0, 2, height()), _active ? KitColors::black : KitColors::border);
        painter.setFont(KitText::style(colour, 16, 400).font());
        painter.setPen(colour);
        // The text keeps 14 pixels from the left edge, clear of the 2-pixel line, and 12 from the
        // right. An entry 200 wide leaves 174 for the title, and a longer title ends in an
        // ellipsis.
        const QRect text = rect().adjusted(14, 0, -12, 0);
        painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                         painter.fontMetrics().elidedText(_title, Qt::ElideRight, text.width()));
    }

private:
    QString _title;
    bool _active = false;
};

// The input of a new own column: Enter or leaving it commits the name.
class SettingsDraftEdit : public UnderlineTextField {
public:
    // The base class is constructed before _onCommit, yet it receives a lambda that reaches that
    // member. The lambda must therefore not run until construction is over.
    SettingsDraftEdit(std::function<void(const QString &)> onCommit, QWidget *parent)
        : UnderlineTextField({.hintText = translate(QStringLiteral("enter_custom_param_name")),
                              .onSubmitted = [this](const QString &) { commit(); },
                              .contentPadding = QMargins(0, 4, 0, 4),
                              .textStyle = KitText::style(KitColors::black, 16, 300)},
                             parent)
        , _onCommit(std::move(onCommit))
    {
    }

protected:
    // The base handles the event first, since the commit may lead to this input's removal. The
    // reason for losing focus is not looked at, so a click elsewhere, Tab and a clearFocus call
    // all commit.
    void focusOutEvent(QFocusEvent *event) override
    {
        UnderlineTextField::focusOutEvent(event);
        commit();
    }

private:
    // The callback is moved into a local before it runs. Enter followed by the loss of focus
    // therefore finds _onCommit empty the second time, and the callable stays alive while it runs.
    void commit()
    {
        // Committing removes this input; the callback runs once.
        if (auto onCommit = std::exchange(_onCommit, {}))
            onCommit(text());
    }

    std::function<void(const QString &)> _onCommit;
};

} // namespace

// --- header ------------------------------------------------------------------------------

RegistrySettingsHeader::RegistrySettingsHeader(const QString &title, const QString &subtitle, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto *titleLabel = new StyledLabel(title, KitText::style(KitColors::black, 24, 400), this);
    titleLabel->setWordWrap(true);
    auto *subtitleLabel = new StyledLabel(subtitle, KitText::style(KitColors::secondaryText, 18, 300), this);
    subtitleLabel->setWordWrap(true);
    layout->addWidget(titleLabel);
    layout->addWidget(subtitleLabel);
}

// --- page --------------------------------------------------------------------------------

HouseholdRegistrySettingsPage::HouseholdRegistrySettingsPage(HouseholdRegistrySettingsPageController &controller,
                                                             QWidget *parent)
    : QWidget(parent)
    , _controller(&controller)
{
    _row = new QBoxLayout(QBoxLayout::LeftToRight, this);
    _row->setSpacing(0);
    QWidget *left = buildLeft();
    _row->addWidget(left, 1, Qt::AlignTop | Qt::AlignLeft);
    // Clears the alignment given one line earlier. An aligned item keeps to its size hint, while
    // without alignment the column fills its cell and the list gets the free height.
    _row->setAlignment(left, Qt::Alignment());
    _row->addWidget(buildRight());
    // Has to follow both builders: it reads _list from buildLeft and the panel, gap and entries
    // from buildRight.
    placePanel();

    _scroll = new QPropertyAnimation(_list->verticalScrollBar(), "value", this);
    _scroll->setDuration(scrollDurationMs);
    _scroll->setEasingCurve(QEasingCurve::OutCubic);
    // The animation moves the same bar, so the edges are reported during an animated scroll as
    // well as a manual one.
    connect(_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { reportEdges(); });
    // A block that grows or shrinks moves the ones below it without changing the scroll value, so
    // a new range is reported too.
    connect(_list->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { reportEdges(); });

    // Kept in a member because a QPropertyNotifier drops its subscription when it is destroyed.
    _notifiers.push_back(controller.selectedKeys.addNotifier([this] { syncChecks(); }));
    _notifiers.push_back(controller.activeTypeIndex.addNotifier([this] { syncEntries(); }));
    // Own columns are rebuilt one event-loop turn later, once per turn: committing a draft
    // removes its input, and the input's focus loss commits again.
    const auto rebuildAll = [this] {
        // One commit can change keys, drafts and labels together. The first notifier queues the
        // rebuild and the others return here.
        if (_rebuildPending)
            return;
        _rebuildPending = true;
        QTimer::singleShot(0, this, [this] {
            // Lowered before the rebuild, so a change that arrives during it can queue another
            // one.
            _rebuildPending = false;
            for (int i = 0; i < _customLayouts.size(); ++i)
                rebuildCustomBlock(i);
        });
    };
    _notifiers.push_back(controller.customKeysByType.addNotifier(rebuildAll));
    _notifiers.push_back(controller.draftTypes.addNotifier(rebuildAll));
    _notifiers.push_back(controller.customLabels.addNotifier(rebuildAll));
    connect(&controller, &Settings::saveChangesDialogRequested, this, [this] { showSaveWarning(); });
    // The notifiers have not run yet, so the entries get their first state here. The checkboxes
    // need no such call, as fieldRow reads isSelected when it makes them.
    syncEntries();
}

QWidget *HouseholdRegistrySettingsPage::buildLeft()
{
    auto *left = new QWidget(this);
    left->setMaximumWidth(720);
    // Measured on the parent, because this runs inside the constructor, before the page has its
    // real width.
    const bool wide = CustomSizeSelection::isMoreThen550(parentWidget());
    const int padding = int(ScreenPadding::getInnerPageScreenPadding(parentWidget()));
    auto *layout = new QVBoxLayout(left);
    // placePanel reads the left margin back from this layout to line the panel up when it stands
    // under the fields.
    layout->setContentsMargins(wide ? padding : 24, wide ? padding : 18, 8, 18);
    layout->setSpacing(0);

    // Read once while building: the back button and the grouping inputs are made only when the
    // page was opened from the table.
    const bool edit = _controller->isEditFromTable();
    auto *header = new QHBoxLayout;
    header->setSpacing(24);
    if (edit) {
        const QPointer<Settings> owner = _controller;
        _back = new BackgroundContainerButton(34, KitIcon{KitIcons::arrowLeft, KitColors::black}, [owner] {
            if (owner)
                owner->backToTableIfFromTable();
        });
        header->addWidget(_back, 0, Qt::AlignTop);
    }
    header->addWidget(new RegistrySettingsHeader(
                          translate(QStringLiteral("registry_setup_title"),
                                    {{QStringLiteral("growingAreaName"), _controller->growingAreaName()}}),
                          translate(QStringLiteral("registry_setup_subtitle")), left),
                      1);
    layout->addLayout(header);
    layout->addSpacing(32);
    if (edit) {
        _grouping = buildGroupingInputs();
        layout->addWidget(_grouping);
    }
    layout->addSpacing(edit ? 20 : 0);

    _list = new QScrollArea(left);
    _list->setFrameShape(QFrame::NoFrame);
    _list->setWidgetResizable(true);
    _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Left unfilled so that the rounded background from paintEvent stays visible behind the list.
    _list->viewport()->setAutoFillBackground(false);
    auto *blocks = new QWidget;
    auto *blocksLayout = new QVBoxLayout(blocks);
    blocksLayout->setContentsMargins(0, 0, 12, 0);
    blocksLayout->setSpacing(0);
    // The index is also the position for _customLayouts, which buildTypeBlock appends to, so
    // blocks may not be skipped or reordered here.
    for (int i = 0; i < int(Settings::displayTypes().size()); ++i) {
        QWidget *block = buildTypeBlock(i);
        _blocks.append(block);
        blocksLayout->addWidget(block);
    }
    // The last block can still come to the top.
    blocksLayout->addStretch(1);
    // The scroll area takes ownership of the widget, which was made without a parent. Qt wants the
    // widget's layout to be in place before this call.
    _list->setWidget(blocks);
    blocks->setAutoFillBackground(false); // setWidget turned it on: the panel shows through
    layout->addWidget(_list, 1);
    return left;
}

QWidget *HouseholdRegistrySettingsPage::buildGroupingInputs()
{
    auto *box = new QWidget(this);
    _groupingLayout = new QBoxLayout(QBoxLayout::TopToBottom, box);
    _groupingLayout->setContentsMargins(12, 12, 12, 12);
    const QPointer<Settings> owner = _controller;

    auto *nameText = new TextEditingController(box);
    // Filled before the field and its onChanged exist, so loading the stored name does not count
    // as an edit.
    nameText->setText(_controller->sectorTypeText.value());
    auto *name = new InputField({.title = translate(QStringLiteral("name_of_grouping_header")),
                                 .controller = nameText,
                                 .onChanged = [owner](const QString &text) {
                                     if (owner) {
                                         // The controller gets the text twice: as typed for the
                                         // field, and trimmed as the sector type. Typing " Row "
                                         // stores " Row " in the first and "Row" in the second.
                                         owner->setSectorTypeText(text);
                                         owner->sectorType = text.trimmed();
                                     }
                                 }},
                                box);
    auto *countText = new TextEditingController(box);
    countText->setText(_controller->sectorCountText.value());
    auto *count = new InputField({.title = translate(QStringLiteral("grouping_count_header")),
                                  .controller = countText,
                                  .keyboardType = KeyboardType::number,
                                  .onChanged = [owner](const QString &text) {
                                      if (owner)
                                          owner->setSectorCountText(text);
                                  }},
                                 box);
    // Digits only; the empty string passes as well, so the count can be deleted and typed anew.
    count->editor()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), count->editor()));
    _notifiers.push_back(_controller->sectorCountText.addNotifier([this, countText, count] {
        // An edit comes back through this notifier with equal text and stops at the comparison.
        // The field and its caret are touched only when the controller settled on a different
        // count.
        if (_controller && countText->text() != _controller->sectorCountText.value()) {
            countText->setText(_controller->sectorCountText.value());
            count->editor()->setCursorPosition(int(count->editor()->text().size()));
        }
    }));
    _groupingLayout->addWidget(name, 1);
    _groupingLayout->addWidget(count, 1);
    updateGroupingDirection();
    return box;
}

// Read from the layout itself, so it cannot disagree with what is shown; false when the grouping
// inputs were not built.
bool HouseholdRegistrySettingsPage::groupingSideBySide() const
{
    return _groupingLayout && _groupingLayout->direction() == QBoxLayout::LeftToRight;
}

void HouseholdRegistrySettingsPage::updateGroupingDirection()
{
    // Without the grouping inputs there is nothing to turn, yet resizeEvent calls this in either
    // case.
    if (!_groupingLayout)
        return;
    const QWidget *windowWidget = window();
    // The window's width decides, not the page's, so space taken by widgets around the page counts
    // towards the limit. A page that is itself the window uses its own width.
    const int width = windowWidget && windowWidget != this ? windowWidget->width() : this->width();
    const bool side = width >= wideGroupingWidth;
    _groupingLayout->setDirection(side ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    _groupingLayout->setSpacing(side ? 16 : 12);
}

QWidget *HouseholdRegistrySettingsPage::fieldRow(const QString &key, const QString &label, QWidget *parent)
{
    const QPointer<Settings> owner = _controller;
    // Reads the selection at the moment of the tap and asks for the opposite. The row and its
    // checkbox share this action, and the box's own bool is ignored, so both lead to the same
    // result.
    const auto toggle = [owner, key] {
        if (owner)
            owner->toggleField(key, !owner->isSelected(key));
    };
    auto *row = new SettingsTapRow(toggle, parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 10, 0, 10);
    layout->setSpacing(12);
    auto *box = new CustomCheckBox({.value = _controller->isSelected(key), .onChanged = [toggle](bool) { toggle(); }}, row);
    layout->addWidget(box, 0, Qt::AlignVCenter);
    auto *text = new StyledLabel(label, KitText::style(KitColors::black, 18, 300), row);
    text->setWordWrap(true);
    layout->addWidget(text, 1);
    // Enters the box in the list that syncChecks walks; without this the tick would not follow
    // later changes of selectedKeys.
    _fieldBoxes.append({key, box});
    return row;
}

QWidget *HouseholdRegistrySettingsPage::buildTypeBlock(int position)
{
    const Settings::TypeEntry &type = Settings::displayTypes()[size_t(position)];
    auto *block = new QWidget;
    auto *layout = new QVBoxLayout(block);
    const bool last = position + 1 == int(Settings::displayTypes().size());
    // The gap of 32 lies inside each block after the first, and the last one has 32 below it as
    // well. With three types the top margins are 0, 32 and 32. As the gap belongs to the block,
    // scrolling to a block's y keeps it above the title.
    layout->setContentsMargins(0, position == 0 ? 0 : 32, 0, last ? 32 : 0);
    layout->setSpacing(0);
    layout->addWidget(new StyledLabel(translate(QString::fromLatin1(type.titleKey)),
                                      KitText::style(KitColors::black, 18, 500), block));
    layout->addSpacing(12);
    for (const RegistrySectionSchema &section : Settings::sectionsForType(type.type)) {
        auto *card = new QWidget(block);
        auto *cardLayout = new QVBoxLayout(card);
        cardLayout->setContentsMargins(0, 0, 0, 0);
        cardLayout->setSpacing(0);
        if (section.key == RegistrySectionKey::groupingSubobject) {
            // The grouping is part of every registry: shown ticked, never changed.
            auto *fixed = new QWidget(card);
            auto *fixedLayout = new QHBoxLayout(fixed);
            fixedLayout->setContentsMargins(0, 10, 0, 4);
            fixedLayout->setSpacing(12);
            auto *box = new CustomCheckBox({.value = true}, fixed);
            // This box is not entered in _fieldBoxes, so syncChecks cannot untick it.
            box->setEnabled(false);
            fixedLayout->addWidget(box);
            fixedLayout->addWidget(new StyledLabel(translate(QStringLiteral("registry_section_grouping")),
                                                   KitText::style(KitColors::black, 18, 300), fixed),
                                   1);
            cardLayout->addWidget(fixed);
            auto *description = new StyledLabel(translate(QStringLiteral("registry_section_grouping_description")),
                                                KitText::style(KitColors::secondaryText, 14, 300), card);
            description->setWordWrap(true);
            description->setContentsMargins(40, 0, 0, 10);
            cardLayout->addWidget(description);
        } else {
            for (int f = 0; f < section.fields.size(); ++f) {
                // std::get throws if the field holds another alternative, so the sections used
                // here may contain only SupportedFieldRef entries.
                const auto &ref = std::get<SupportedFieldRef>(section.fields.at(f));
                const QString key = RegistryColumnX::apiName(ref.column);
                cardLayout->addWidget(fieldRow(key, translate(ref.titleKey()), card));
                // Dividers go between fields only, since the card adds its own closing line after
                // the loop. Three fields give two dividers here and one below.
                if (f + 1 < section.fields.size())
                    cardLayout->addWidget(new CustomDivider(0, 1, KitColors::border, card));
            }
        }
        cardLayout->addWidget(new CustomDivider(0, 1, KitColors::border, card));
        layout->addWidget(card);
    }
    auto *custom = new QWidget(block);
    auto *customLayout = new QVBoxLayout(custom);
    customLayout->setContentsMargins(0, 4, 0, 0);
    customLayout->setSpacing(0);
    // Appended before rebuildCustomBlock, which returns early when the position has no layout yet.
    _customLayouts.append(customLayout);
    layout->addWidget(custom);
    rebuildCustomBlock(position);
    return block;
}

// Brings one block's own columns, open draft and add row in line with the controller. It is called
// directly while the block is built and later through the queued rebuild of all blocks.
void HouseholdRegistrySettingsPage::rebuildCustomBlock(int position)
{
    if (!_controller || position >= _customLayouts.size())
        return;
    // A block is made again only when what it shows changed: a draft being typed in one block
    // stays while another block gains a column or a draft of its own.
    CustomBlockLook look{_controller->customKeysForType(position), {}, _controller->hasDraft(position)};
    // Labels take part in the comparison, so a renamed column rebuilds the block even though its
    // keys are the same.
    for (const QString &key : std::as_const(look.keys))
        look.labels.append(_controller->customLabelForKey(key));
    // An empty optional differs from any look. A block with no columns and no draft is therefore
    // still built the first time and gets its add row.
    while (_customLooks.size() <= position)
        _customLooks.append(std::nullopt);
    if (_customLooks[position] == look)
        return;
    _customLooks[position] = look;
    QVBoxLayout *layout = _customLayouts.at(position);
    QWidget *host = layout->parentWidget();
    KitLayout::clear(layout);
    // Drops the entries whose checkbox went with the cleared rows, so the list does not grow with
    // each rebuild. fieldRow then adds entries for the new rows.
    _fieldBoxes.erase(std::remove_if(_fieldBoxes.begin(), _fieldBoxes.end(), [](const FieldBox &b) { return !b.box; }),
                      _fieldBoxes.end());
    for (qsizetype i = 0; i < look.keys.size(); ++i)
        layout->addWidget(fieldRow(look.keys[i], look.labels[i], host));

    const QPointer<Settings> owner = _controller;
    if (_controller->hasDraft(position)) {
        auto *draft = new QWidget(host);
        auto *draftLayout = new QHBoxLayout(draft);
        draftLayout->setContentsMargins(0, 8, 0, 8);
        draftLayout->setSpacing(12);
        auto *checked = new CustomCheckBox({}, draft);
        // A draft has no key the controller could select, so its tick lives in the box alone and
        // is handed over with the name on commit.
        checked->setOnChanged([checked](bool value) { checked->setValue(value); });
        // Guarded because the commit may come when the box is already gone; the tick then counts
        // as off.
        const QPointer<CustomCheckBox> checkedBox = checked;
        auto *edit = new SettingsDraftEdit(
            [owner, position, checkedBox](const QString &text) {
                if (owner)
                    owner->commitCustomParamDraftForType(position, text, checkedBox && checkedBox->value());
            },
            draft);
        draftLayout->addWidget(checked);
        draftLayout->addWidget(edit, 1);
        layout->addWidget(draft);
        // The input takes the focus only after the rebuild has finished. With the input as the
        // timer's context, nothing runs if it is destroyed first.
        QTimer::singleShot(0, edit, [edit] { edit->setFocus(Qt::OtherFocusReason); });
    }
    // Made after the columns and any draft, so it stays the last row of the block.
    auto *add = new SettingsTapRow(
        [owner, position] {
            if (owner)
                owner->startAddCustomParamForType(position);
        },
        host);
    auto *addLayout = new QHBoxLayout(add);
    addLayout->setContentsMargins(0, 12, 0, 4);
    addLayout->setSpacing(8);
    auto *icon = new QLabel(add);
    icon->setPixmap(KitIcon{QStringLiteral(":/assets/icons/plus-lg.svg"), KitColors::purple}.pixmap(QSize(16, 16),
                                                                                                   devicePixelRatioF()));
    addLayout->addWidget(icon);
    addLayout->addWidget(new StyledLabel(translate(QStringLiteral("add_custom_param")),
                                         KitText::style(KitColors::purple, 14, 400), add));
    addLayout->addStretch(1);
    layout->addWidget(add);
}

QWidget *HouseholdRegistrySettingsPage::buildRight()
{
    auto *panel = new QWidget(this);
    _panel = panel;
    auto *layout = new QVBoxLayout(panel);
    _panelLayout = layout;
    layout->setSpacing(0);
    // Kept in a member because placePanel sets the gap to 0 when the panel goes under the fields
    // and needs this height again when it returns to the side.
    _panelSpacing = _controller->isEditFromTable() ? 198 : 150;
    _panelGap = new QSpacerItem(0, _panelSpacing, QSizePolicy::Minimum, QSizePolicy::Fixed);
    layout->addItem(_panelGap);
    layout->addWidget(new StyledLabel(translate(QStringLiteral("registry_farm_types_title")),
                                      KitText::style(KitColors::black, 18, 500), panel));
    layout->addSpacing(18);
    _entriesGrid = new QGridLayout;
    _entriesGrid->setSpacing(0);
    for (int i = 0; i < int(Settings::displayTypes().size()); ++i) {
        auto *entry = new SettingsTypeEntry(translate(QString::fromLatin1(Settings::displayTypes()[size_t(i)].titleKey)),
                                            [this, i] { scrollToType(i); }, panel);
        // Only collected here. placePanel puts the entries into the grid, since the number of
        // columns depends on where the panel stands.
        _entries.append(entry);
    }
    layout->addLayout(_entriesGrid);
    layout->addStretch(1);
    layout->addSpacing(12);
    const QPointer<Settings> owner = _controller;
    auto *next = new DoneButtonSmall({.onPressed =
                                          [owner] {
                                              // An open own-column input commits on losing the focus.
                                              if (QWidget *focused = QApplication::focusWidget())
                                                  focused->clearFocus();
                                              // clearFocus delivers the focus-out event before it
                                              // returns, so an open draft has already been handed
                                              // to the controller when onNext starts.
                                              if (owner)
                                                  launch(owner->onNext(), QStringLiteral("registry settings"));
                                          },
                                      .label = translate(QStringLiteral("next_warmhouse_iteration"))},
                                     panel);
    layout->addWidget(next, 0, Qt::AlignRight);
    layout->addSpacing(20);
    _next = next;
    return panel;
}

// Arranges the existing panel for the current width without building anything new, so it can run
// again on each switch. In the constructor the page still has its default size, and resizeEvent
// corrects the choice once the real width is known.
void HouseholdRegistrySettingsPage::placePanel()
{
    const bool side = hasSidePanel(width());
    const bool wide = CustomSizeSelection::isMoreThen550(parentWidget());
    // The same top margin as the left column's, used only when the panel stands beside it.
    const int top = wide ? int(ScreenPadding::getInnerPageScreenPadding(parentWidget())) : 18;
    // Remembered so that resizeEvent calls this again only when the answer changes.
    _panelBeside = side;
    if (side) {
        _row->setDirection(QBoxLayout::LeftToRight);
        _row->setContentsMargins(0, 0, 40, 0);
        _panel->setFixedWidth(panelWidth);
        _panelLayout->setContentsMargins(14, top, 0, 14);
        _panelGap->changeSize(0, _panelSpacing, QSizePolicy::Minimum, QSizePolicy::Fixed);
    } else {
        // Under the fields, as wide as they are, lined up with their left edge.
        const QMargins fields = _list->parentWidget()->layout()->contentsMargins();
        _row->setDirection(QBoxLayout::TopToBottom);
        _row->setContentsMargins(0, 0, 0, 0);
        // setFixedWidth set both the minimum and the maximum, so both have to be released before
        // the panel can follow the page's width.
        _panel->setMinimumWidth(0);
        _panel->setMaximumWidth(QWIDGETSIZE_MAX);
        _panelLayout->setContentsMargins(fields.left(), 0, fields.left(), 14);
        _panelGap->changeSize(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    }
    // Beside the fields the types stand one under another; under them, two to a row, so
    // that the fields keep most of the height.
    const int columns = side ? 1 : 2;
    // Each entry leaves its old cell first; otherwise it would stand in the grid twice after a
    // switch. On the first call none is in the grid, and the removal does nothing.
    for (QWidget *entry : std::as_const(_entries))
        _entriesGrid->removeWidget(entry);
    // With two columns, entry 3 lands in row 1, column 1, and entry 4 in row 2, column 0. With one
    // column the row equals the index.
    for (int i = 0; i < _entries.size(); ++i)
        _entriesGrid->addWidget(_entries.at(i), i / columns, i % columns);
    _entriesGrid->setHorizontalSpacing(side ? 0 : 12);
    // A spacer's changeSize takes effect only after its layout is invalidated.
    _panelLayout->invalidate();
}

void HouseholdRegistrySettingsPage::scrollToType(int position)
{
    // value() returns null for a position outside the list, which the check below turns into no
    // scroll.
    QWidget *block = _blocks.value(position);
    if (!block)
        return;
    QScrollBar *bar = _list->verticalScrollBar();
    // A second tap during a scroll stops the first one and continues from the position reached so
    // far.
    _scroll->stop();
    _scroll->setStartValue(bar->value());
    // A block's y inside the list is the scroll value that brings it to the top. A block at 900 in
    // a list that scrolls to 700 at most gets 700, so the animation does not run on past the end.
    _scroll->setEndValue(std::clamp(block->y(), bar->minimum(), bar->maximum()));
    _scroll->start();
}

// Tells the controller where each block lies relative to the visible area, off-screen blocks
// included; the controller picks the active type from that.
void HouseholdRegistrySettingsPage::reportEdges()
{
    if (!_controller || _blocks.isEmpty())
        return;
    // At least 1, because the viewport can have no height before the first layout and the edges
    // are divided by it. Being a double, it also keeps those divisions fractional.
    const double viewport = std::max(1, _list->viewport()->height());
    const int offset = _list->verticalScrollBar()->value();
    QList<Settings::ItemEdges> edges;
    for (int i = 0; i < _blocks.size(); ++i) {
        const QWidget *block = _blocks.at(i);
        // Edges are in viewport heights: 0 is the visible top and 1 the bottom. With a viewport of
        // 400 and an offset of 300, a block at 500 that is 600 high runs from 0.5 to 2.0.
        edges.append({i, (block->y() - offset) / viewport, (block->y() + block->height() - offset) / viewport});
    }
    _controller->syncActiveTypeFromEdges(edges);
}

void HouseholdRegistrySettingsPage::syncChecks()
{
    if (!_controller)
        return;
    // Covers supported fields and own columns alike. A box may already be destroyed while its
    // entry waits for the next rebuild, hence the null check.
    for (const FieldBox &field : _fieldBoxes)
        if (field.box)
            field.box->setValue(_controller->isSelected(field.key));
}

void HouseholdRegistrySettingsPage::syncEntries()
{
    if (!_controller)
        return;
    // The cast holds because buildRight puts nothing but SettingsTypeEntry objects into _entries.
    // An index that matches no entry leaves them all inactive.
    for (int i = 0; i < _entries.size(); ++i)
        static_cast<SettingsTypeEntry *>(_entries.at(i))->setActive(i == _controller->activeTypeIndex.value());
}

// Runs when the controller asks for confirmation. Cancel only closes the dialog, and nothing is
// saved until the confirm button calls back into the controller.
void HouseholdRegistrySettingsPage::showSaveWarning()
{
    if (!_controller)
        return;
    const QPointer<Settings> owner = _controller;
    showKitDialog(
        [owner]() -> DialogFrame * {
            return new PurpleButtonCustomDialog(
                {.onCancel = [] { DialogFrame::closeTopmostRoute(); },
                 .onConfirm =
                     [owner] {
                         // The dialog closes before the save starts. The controller is checked
                         // again afterwards, as it may have gone while the dialog was open.
                         DialogFrame::closeTopmostRoute();
                         if (owner)
                             launch(owner->confirmSaveAfterDialog(), QStringLiteral("registry settings"));
                     },
                 .cancelLabel = translate(QStringLiteral("stay_leave_dialog")),
                 .confirmLabel = translate(QStringLiteral("save")),
                 .title = translate(QStringLiteral("registry_edit_warning_title")),
                 .description = translate(QStringLiteral("registry_edit_warning_subtitle")),
                 .isLoading = owner && owner->isSaving.value(),
                 .cancelLoading = false});
        },
        true, QColor(0, 0, 0, 70));
}

// The panel is placed before the edges are reported, because moving it changes the list's height.
// The edges are fractions of that height, so they are sent even when the panel stays where it is.
void HouseholdRegistrySettingsPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (hasSidePanel(width()) != _panelBeside)
        placePanel();
    updateGroupingDirection();
    reportEdges();
}

void HouseholdRegistrySettingsPage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath panel;
    // The shape reaches 16 pixels below the widget, so the rounding of its lower corners is cut
    // off. On a page 800 high it ends at 816, leaving only the top corners visibly round.
    panel.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, 16), 16, 16);
    painter.fillPath(panel, KitColors::page);
}
