#pragma once

#include "common/widgets/deferred_rebuild.h"
#include "platform/state/effect.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class ControlPageController;
class InnerDeviceByTypePageController;
class InnerGrowingAreaPageController;
class InnerPageController;
class QLabel;
class QVBoxLayout;
class SettingsPageForDeviceByTypePageController;

// "not_connected" for "all_unavailable", "part_error" for "unavailable", else null.
QWidget *controlStatusMarker(const QString &status, QWidget *parent = nullptr);

// One kind of the control tab: its title and the connect button, or, once the kind has
// devices, its main and sub text, the settings button and the start/stop button (or the
// status marker of unavailable devices).
class ControlElement : public QWidget {
    Q_OBJECT
public:
    ControlElement(ControlPageController &controller, QString kind, bool divider, QWidget *parent = nullptr);

    const QString &kind() const { return _kind; }
    bool hasDivider() const { return _divider; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void render();

    ControlPageController &_controller;
    // The controller may go before the row does (the route releases it first).
    QPointer<ControlPageController> _alive;
    QString _kind;
    bool _divider;
    QVBoxLayout *_column;
    DeferredRebuild _rebuild;
    std::unique_ptr<Effect> _effect;
};

// The seven kinds, each with a divider but the last.
class ControlElementList : public QWidget {
    Q_OBJECT
public:
    explicit ControlElementList(ControlPageController &controller, QWidget *parent = nullptr);
};

// Tab 3 on narrow windows: the growing-area header, the offline hint and the kinds.
class ControlPage : public QWidget {
    Q_OBJECT
public:
    ControlPage(ControlPageController &controller, InnerGrowingAreaPageController &inner, QWidget *parent = nullptr);

private:
    void render();

    InnerGrowingAreaPageController &_inner;
    QWidget *_offline;
    std::unique_ptr<Effect> _effect;
};

// Tab 3 on wide windows: the growing-area picker and the kinds, at most the inner page's
// content width wide.
class ControlLayout : public QWidget {
    Q_OBJECT
public:
    ControlLayout(ControlPageController &controller, InnerGrowingAreaPageController &inner, QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *_body;
};

// "/innerDeviceByTypePage": the kind's title with the growing area's name, the device rows
// (a loading line while they load), "Add device" and the inner page's bottom bar.
class InnerDeviceByTypePage : public QWidget {
    Q_OBJECT
public:
    explicit InnerDeviceByTypePage(InnerDeviceByTypePageController &controller, QWidget *parent = nullptr);

    QString headerShown() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();

    InnerDeviceByTypePageController &_controller;
    QPointer<InnerDeviceByTypePageController> _alive;
    QLabel *_header;
    QVBoxLayout *_list;
    QWidget *_bar;
    DeferredRebuild _rebuild;
    std::unique_ptr<Effect> _effect;
};

// "/settingsPageForDeviceByTypePage": "@typeName systems settings in" the growing area and
// one row per device.
class SettingsPageForDeviceByTypePage : public QWidget {
    Q_OBJECT
public:
    explicit SettingsPageForDeviceByTypePage(SettingsPageForDeviceByTypePageController &controller,
                                             QWidget *parent = nullptr);
};
