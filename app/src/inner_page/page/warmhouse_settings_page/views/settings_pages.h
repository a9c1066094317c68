#pragma once

#include "common/models/section_model.h"

#include <QWidget>

#include <memory>

class Effect;
class RadavivuvUettingsPageController;
class StyledLabel;
template <typename T>
class WarmhouseSettingsListRows;

// The frame of the settings pages: the back bar above the content, the whole framed as a page
// (a card on wide windows).
void frameSettingsPage(QWidget *page, QWidget *content);

// The weather-service codes with a switch each (on while the code is on); a change is
// applied at once and stored shortly after. The rows stay while the codes change: a switch is
// set in place.
class WeatherServiceSettingsList : public QWidget {
    Q_OBJECT
public:
    explicit WeatherServiceSettingsList(RadavivuvUettingsPageController &controller, int sidePadding = 0,
                                        QWidget *parent = nullptr);
    ~WeatherServiceSettingsList() override;

private:
    RadavivuvUettingsPageController &_controller;
    std::unique_ptr<WarmhouseSettingsListRows<QString>> _rows;
};

// The sections of the growing area, one row each with its rename and delete buttons; the rows
// follow the sections in place, by id.
class SectionSettingsList : public QWidget {
    Q_OBJECT
public:
    explicit SectionSettingsList(RadavivuvUettingsPageController &controller, QWidget *parent = nullptr);
    ~SectionSettingsList() override;

private:
    RadavivuvUettingsPageController &_controller;
    std::unique_ptr<WarmhouseSettingsListRows<SectionModel>> _rows;
};

// The save status of the weather-service indicators: saving, "changes_saved" for a while, or
// "not_saved".
class WeatherSaveStatus : public QWidget {
    Q_OBJECT
public:
    explicit WeatherSaveStatus(RadavivuvUettingsPageController &controller, QWidget *parent = nullptr);
    ~WeatherSaveStatus() override;
    QString text() const;

private:
    RadavivuvUettingsPageController &_controller;
    StyledLabel *_label;
    std::unique_ptr<Effect> _effect;
};

// "/radavivuvUettingsPage": the settings of a growing area on narrow windows, one row a
// setting, the sections (unless restricted) and the deletion of the growing area.
class RadavivuvUettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit RadavivuvUettingsPage(RadavivuvUettingsPageController &controller, QWidget *parent = nullptr);
    ~RadavivuvUettingsPage() override;

private:
    RadavivuvUettingsPageController &_controller;
    std::unique_ptr<Effect> _effect;
};

// "/weatherServiceSettingsPage": the description, the switches and the save status.
class WeatherServiceSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit WeatherServiceSettingsPage(RadavivuvUettingsPageController &controller, QWidget *parent = nullptr);
    ~WeatherServiceSettingsPage() override;
};
