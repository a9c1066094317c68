#pragma once

#include "platform/controllers/controller.h"

class TextEditingController;

#include <QList>
#include <QProperty>
#include <QString>
#include <QStringList>

// The lamp kinds a grower can name for an illuminance sensor, in picker order.
struct TypeOfLamps {
    static const QStringList &codes();
    // The translated title of one of the codes; an empty text for any other.
    static QString getTitle(const QString &code);
};

// The last step of connecting a found sensor: the growing area, the section, a name and a
// type per found sensor and, for illuminance, the light and lamp kinds. One instance lives
// for the whole run, so the choices persist between visits until `generateSensorName`.
class ConnectionWithDataPageController : public Controller {
    Q_OBJECT
public:
    static const QStringList &lightTypeCodes();

    // Per found sensor: its candidate types and the text of its name input (owned here).
    QList<QStringList> sensorTypeOptions;
    QList<TextEditingController *> sensorNameControllers;
    // Fills both lists, one entry per found sensor.
    void setFoundSensors(const QList<QStringList> &typeOptions, const QStringList &names);

    QProperty<int> lightType{0};
    QProperty<int> lampType{0};
    QProperty<int> sensorType{0};
    int pendingLightType = 0;
    int pendingLampType = 0;
    int pendingSensorType = 0;
    QProperty<int> growingAreaIndex{0};
    QProperty<QString> sensorDisplayName;
    QProperty<bool> isConnecting{false};
    QProperty<bool> isEnable{true};

    void generateSensorName(const QString &indicatorCode);
    void setDisplayName(const QString &indicatorCode) { sensorDisplayName = indicatorCode; }
    void setInitValues();
    void setIsEnable(bool enabled) { isEnable = enabled; }

    // The apply steps of the pickers.
    void applyLightType();
    void applyLampType();
    void applySensorType() { sensorType = pendingSensorType; }
    // The growing-area wheel: its rows are the main menu's areas; choosing one starts the
    // form over for the sensor being attached.
    static QStringList growingAreaNames();
    // The wheel's row of the area the inner page shows (0 when it is none of them).
    static int openGrowingAreaRow();
    void applyGrowingArea();

    QString currentWarmhouseTitle() const;
    QString lightTitle() const;
    QString lampTitle() const;
    // The entries of the found-sensor block: a first type "ppfd" is left out.
    QList<int> shownSensorEntries() const;

    // Breaks a title longer than 20 characters into lines of at most 30, at blanks.
    static QString insertLineBreaks(const QString &title);
};
