#pragma once

#include "common/widgets/containers/release_tap_area.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class OverlayEntry;
class QLabel;

// A registry table drawn only to be shown blurred while there is no real table: nine
// columns of fixed Russian sample texts (never readable through the blur, so never
// translated), as wide as the space but at least 1200.
class RegistryFakeBlurTableBody : public QWidget {
    Q_OBJECT
public:
    static constexpr int rowCount = 50;
    static constexpr double baseWidth = 1200;

    explicit RegistryFakeBlurTableBody(QWidget *parent = nullptr);

    // Column widths for a table given that much width.
    static QList<double> columnWidths(double availableWidth);
    static QStringList headerTexts();
    // The texts of sample row r (from 0); the first is always empty (a grey square).
    static QStringList rowTexts(int row);

    QSize sizeHint() const override { return {1200, 40 + rowCount * 36}; }

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The card over the blurred table asking to set the registry up.
class RegistryEmptyPopup : public QWidget {
    Q_OBJECT
public:
    explicit RegistryEmptyPopup(std::function<void()> onCreate, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The field showing the open growing area; a tap opens the list of the company's areas.
class RegistryGrowingAreaPicker : public ReleaseTapArea {
    Q_OBJECT
public:
    static constexpr int maxNameLength = 25;

    explicit RegistryGrowingAreaPicker(QWidget *parent = nullptr);

    // Trimmed, and cut to 25 characters followed by "..." when longer.
    static QString shownName(const QString &name);
    bool isOpen() const { return _open; }
    void refresh();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void open();

    bool _open = false;
    QString _name;
};

// The tab's title, the area picker and, over a table, its settings button.
class RegistryAppBar : public QWidget {
    Q_OBJECT
public:
    // Without an action no settings button is shown.
    explicit RegistryAppBar(std::function<void()> onSettings = {}, QWidget *parent = nullptr);

    RegistryGrowingAreaPicker *picker() const { return _picker; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    RegistryGrowingAreaPicker *_picker;
    QWidget *_gap;
};

// The blurred fake table under the app bar, with the create prompt or the loader on top.
class RegistryLoadingLayout : public QWidget {
    Q_OBJECT
public:
    // A create action shows the prompt; without one the loader shows when asked for.
    RegistryLoadingLayout(std::function<void()> onCreate, bool showLoader, QWidget *parent = nullptr);

    RegistryEmptyPopup *popup() const { return _popup; }
    QWidget *loader() const { return _loader; }

private:
    RegistryEmptyPopup *_popup = nullptr;
    QWidget *_loader = nullptr;
};
