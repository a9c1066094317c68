#pragma once

#include "common/widgets/containers/release_tap_area.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_key_dates.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/layout/monitoring_table_geometry.h"

#include <QLineEdit>
#include <QWidget>

#include <memory>

class Effect;
class InnerGrowingAreaPageController;
class MonitoringTableController;
class QHBoxLayout;
class QLabel;
class ClampedText;
class CupertinoSelectionFieldIconUpDown;
class QMouseEvent;
class QPaintEvent;
class QScrollArea;
class QSpacerItem;
class TextEditingController;
class DeferredRebuild;
template <typename Item, typename Key> class KeyedRows;

// A key-date field: "dd.MM.yyyy" typed through the date mask, 38 high. It reports its text
// when Enter is pressed or the field is left, only when the text differs from the last one
// it reported or was typed since (an Enter followed by leaving the field reports once).
class MonitoringDateTextField : public QLineEdit {
    Q_OBJECT
public:
    explicit MonitoringDateTextField(TextEditingController *controller, QWidget *parent = nullptr);

signals:
    void submitted(const QString &text);
    // The field took or lost the keyboard focus; a loss is told before the text is reported.
    void focusChanged(bool focused);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void submit();

    QString _lastSubmitted;
};

// A key date of the header: its label over its field.
class MonitoringDateColumn : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxWidth = 170;

    MonitoringDateColumn(const QString &label, TextEditingController *controller, QWidget *parent = nullptr);
    MonitoringDateTextField *field() const { return _field; }
    void setLabel(const QString &label);

private:
    ClampedText *_label;
    MonitoringDateTextField *_field;
};

// ◀ [● week label ⌄] ▶: the previous and next week around the field that opens the menu of
// the year's weeks; the dot marks the current week.
class MonitoringWeekSelector : public QWidget {
    Q_OBJECT
public:
    MonitoringWeekSelector(MonitoringTableController &controller, const MonitoringResponsiveLayout &layout,
                           QWidget *parent = nullptr);
    QString label() const;

private:
    void openMenu();
    void render();

    MonitoringTableController &_controller;
    // The current week's dot, the label (one line, cut with an ellipsis) and the chevron.
    QWidget *_dot;
    ClampedText *_label;
    CupertinoSelectionFieldIconUpDown *_chevron;
    QWidget *_field;
    std::unique_ptr<Effect> _effect;
};

// The sector filter of a section with sectors: the chosen sector's name (or all rows),
// shortened in the middle, with a chevron, bordered black while its menu is open; a tap opens
// the menu. It takes no room and ignores taps while the section has no sectors.
class MonitoringSectorSelector : public ReleaseTapArea {
    Q_OBJECT
public:
    MonitoringSectorSelector(MonitoringTableController &controller, int width, QWidget *parent = nullptr);
    ~MonitoringSectorSelector() override;

    QString shownText() const;
    bool hasSectors() const { return _hasSectors; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void render();
    void openMenu();

    MonitoringTableController &_controller;
    int _width;
    bool _hasSectors = false;
    bool _open = false;
    class MiddleEllipsisText *_name;
    class CupertinoSelectionFieldIconUpDown *_icon;
    std::unique_ptr<Effect> _effect;
};

// The dates bar: the first key dates of the table as fields, "View all dates" and the week
// selector at the right end. Its fields are kept by key while the table changes, so a date
// being typed keeps its field. In a large window the bar is as wide as the grid's content
// (`barWidth`); the date group scrolls sideways when it does not fit.
class MonitoringHeaderDatesBar : public QWidget {
    Q_OBJECT
public:
    MonitoringHeaderDatesBar(MonitoringTableController &controller, MonitoringResponsiveLayout layout,
                             QWidget *parent = nullptr);
    ~MonitoringHeaderDatesBar() override;

    static double barWidth(double availableWidth, double padding, const MonitoringResponsiveLayout &layout,
                           int shownDays);
    QList<MonitoringDateColumn *> dateColumns() const;
    QWidget *viewAllButton() const { return _viewAll; }
    MonitoringWeekSelector *weekSelector() const { return _weekSelector; }
    // The gaps before "View all dates" and before the week selector, as laid out now.
    int viewAllGap() const;
    int weekSelectorGap() const;

signals:
    // The fields or the flags changed (the loading picture takes its blurred copy again).
    void changed();

private:
    void render();

    MonitoringTableController &_controller;
    MonitoringResponsiveLayout _layout;
    QScrollArea *_group = nullptr;
    QHBoxLayout *_fieldsRow = nullptr;
    QSpacerItem *_viewAllSpace = nullptr;
    QWidget *_viewAll = nullptr;
    QSpacerItem *_weekSpace = nullptr;
    MonitoringWeekSelector *_weekSelector = nullptr;
    std::unique_ptr<KeyedRows<MonitoringDateFieldData, QString>> _fields;
    std::unique_ptr<DeferredRebuild> _deferred;
    std::unique_ptr<Effect> _effect;
};

// The header of the tab: the app bar (title, growing-area picker, section selector,
// settings, sector selector) and, when asked, the dates bar (the first key dates as fields,
// "all dates", the week selector). The dates bar follows the key dates and the week.
class MonitoringHeader : public QWidget {
    Q_OBJECT
public:
    MonitoringHeader(MonitoringTableController &controller, InnerGrowingAreaPageController &inner,
                     MonitoringResponsiveLayout layout, bool showDatesBar, QWidget *parent = nullptr);
    ~MonitoringHeader() override;

    QList<MonitoringDateColumn *> dateColumns() const;
    MonitoringHeaderDatesBar *datesBar() const { return _datesBar; }

    static bool isCompact(double windowWidth, const MonitoringResponsiveLayout &layout);
    // Wider than this the app bar is one row; else the pickers go to a second row.
    static bool hasOneRowAppBar(double windowWidth);
    bool appBarIsOneRow() const { return _appBarOneRow; }
    QWidget *settingsButton() const { return _settingsButton; }
    // Whether the settings button shows its label beside the icon.
    bool settingsButtonShowsLabel() const { return _settingsLabel && !_settingsLabel->isHidden(); }
    MonitoringSectorSelector *sectorSelector() const { return _sectorSelector; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeAppBar();
    void placeDatesBar();

    MonitoringTableController &_controller;
    InnerGrowingAreaPageController &_inner;
    MonitoringResponsiveLayout _layout;
    QHBoxLayout *_appBarFirstRow = nullptr;
    QWidget *_appBarPickers = nullptr;
    QWidget *_appBarTitle = nullptr;
    QWidget *_growingAreaPicker = nullptr;
    QWidget *_sectionSelector = nullptr;
    MonitoringSectorSelector *_sectorSelector = nullptr;
    QWidget *_settingsButton = nullptr;
    QWidget *_settingsLabel = nullptr;
    bool _compact = false;
    bool _appBarPlaced = false;
    bool _appBarOneRow = true;
    MonitoringHeaderDatesBar *_datesBar = nullptr;
};
