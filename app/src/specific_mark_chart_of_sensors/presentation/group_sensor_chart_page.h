#pragma once

#include "common/widgets/keyed_rows.h"
#include "platform/overlay/overlay_entry.h"

#include <QColor>
#include <QPointer>
#include <QProperty>
#include <QWidget>

#include <memory>

class CustomChart2;
class QBoxLayout;
class QHBoxLayout;
class SpecificMarkChartPageController;
struct BackendSensor;

// One value card: a series' title and its value.
struct SensorCardData {
    QString titleText;
    QString valueText;
    QColor valueColor;
    bool isError = false;

    friend bool operator==(const SensorCardData &, const SensorCardData &) = default;
};

// The chart of one indicator: header (title, range, manual value, sensor settings, close),
// the interactive chart and the value cards. The narrow route's page and the content of the
// inner page's wide chart overlay.
class GroupSensorChartPage : public QWidget {
    Q_OBJECT
public:
    explicit GroupSensorChartPage(SpecificMarkChartPageController &controller, QWidget *parent = nullptr);
    ~GroupSensorChartPage() override;

    // The cards as they are shown now, errors first where that applies.
    QList<SensorCardData> buildSensorCardsData() const;
    bool isOneCardChart() const;
    bool isMobileLayout() const { return _mobile; }
    // Drawn a quarter turn round: a mobile layout in a portrait window.
    bool isTurned() const { return _turned; }
    bool showsSettingsButton() const;
    bool showsManualValueButton() const;
    QString rangeTitle() const { return _rangeTitle; }
    CustomChart2 *chart() const { return _chart; }

    void openRangeMenu(QWidget *anchor);
    void chooseRange(const QString &key);
    void closeChart();
    void openSensorSettingsDialog();
    void openDetachDialog(const BackendSensor &sensor);
    void openSupportDialog();
    void openManualValueDialog();
    OverlayEntry *settingsDialog() const { return _settingsDialog; }
    OverlayEntry *detachDialog() const { return _detachDialog; }

protected:
    void resizeEvent(QResizeEvent *) override;
    void paintEvent(QPaintEvent *) override;

private:
    void rebuild();
    void showCards();
    void refreshSlot();
    void refreshSelectedValue();
    QWidget *buildHeader(QWidget *parent);
    QWidget *buildMobileHeader(QWidget *parent);
    QWidget *buildRangeField(QWidget *parent);
    QWidget *buildCard(const SensorCardData &data, bool wrapTitle, bool fillWidth, QWidget *parent) const;
    void removeDialogs();
    bool wantsMobileLayout() const;

    SpecificMarkChartPageController &_controller;
    QPointer<SpecificMarkChartPageController> _guard;
    QWidget *_content = nullptr;
    CustomChart2 *_chart = nullptr;
    QBoxLayout *_cards = nullptr;
    std::unique_ptr<KeyedRows<SensorCardData>> _cardRows;
    QPointer<QWidget> _slot; // the mobile header's range field or selected-value information
    QString _rangeTitle;
    bool _mobile = false;
    bool _turned = false;
    bool _built = false;
    bool _isRangeMenuOpen = false;
    QPointer<OverlayEntry> _settingsDialog;
    QPointer<OverlayEntry> _detachDialog;
    QPointer<OverlayEntry> _supportDialog;
    QPropertyNotifier _revision;
    QPropertyNotifier _grouped;
    QPropertyNotifier _sensors;
    QPropertyNotifier _title;
    QPropertyNotifier _range;
    QPropertyNotifier _selected;
    QPropertyNotifier _selectedStage;
    QPropertyNotifier _selectedTime;
    QPropertyNotifier _selectedTransition;
    QPointer<class CurrentIndexInformation> _selectedInformation;
};
