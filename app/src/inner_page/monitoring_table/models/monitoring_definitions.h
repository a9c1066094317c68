#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The groups of monitoring parameters, in declaration order; each has a key prefix and a
// title key ("monitoring_category_" + its snake-case name).
enum class MonitoringDefinitionCategory {
    information,
    growthParameters,
    fruitingFloweringParameters,
    externalClimate,
    internalClimate,
    irrigationControl,
    energyIndicators,
    keyDates,
};

struct MonitoringParameterDefinition
{
    QString key;
    QString titleKey;
    MonitoringDefinitionCategory category;
    bool isAutomatic = false; // calculated; a value typed by hand goes through the manual dialog
    bool allowsPhotos = false;
    bool hasChart = false;
};

struct MonitoringKeyDateDefinition
{
    QString key;
    QString titleKey;
};

// The fixed catalogue: 151 parameters and 20 key dates, with the category prefixes and the
// label rule shared by rows, settings and dialogs.
class MonitoringDefinitions {
public:
    MonitoringDefinitions() = delete;

    static inline const QString customParameterPrefix = QStringLiteral("custom_parameters__");
    static inline const QString customParametersTitleKey = QStringLiteral("monitoring_category_custom_parameters");

    static const QList<MonitoringParameterDefinition> &parameters();
    static const QList<MonitoringKeyDateDefinition> &keyDates();
    static const QStringList &allParameterKeys();
    static const QStringList &allKeyDateKeys();
    static const MonitoringParameterDefinition *parameterByKey(const QString &key);
    static const MonitoringKeyDateDefinition *keyDateByKey(const QString &key);
    static std::optional<QString> resolveTitleKey(const QString &key);
    static QList<MonitoringParameterDefinition> parametersForCategory(MonitoringDefinitionCategory category);

    // Every category in declaration order, and in the order screens show them.
    static const QList<MonitoringDefinitionCategory> &categories();
    static const QList<MonitoringDefinitionCategory> &displayOrder();
    // "information", "growthParameters", … as the enumeration spells them.
    static QString categoryName(MonitoringDefinitionCategory category);
    static QString categoryPrefix(MonitoringDefinitionCategory category);
    static QString categoryTitleKey(MonitoringDefinitionCategory category);
    // The first category whose prefix the trimmed text starts with.
    static std::optional<MonitoringDefinitionCategory> categoryFromPrefix(const QString &text);

    // Trimmed, without "custom_parameters__" or a category prefix, trimmed again.
    static QString stripPrefix(const QString &key);
    // Trimmed, white-space runs as one space, lower case: the form labels are compared in.
    static QString normalizeLabel(const QString &label);
    // The translation of the key's title when there is one; otherwise the key without its
    // prefix, its "_"-separated words capitalised and joined by spaces.
    static QString resolveLabel(const QString &key, const std::function<QString(const QString &)> &translate);
};
