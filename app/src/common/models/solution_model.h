#pragma once

#include "common/models/ordered_map.h"
#include "common/models/wire_enum.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The eighteen nutrient element keys; the wire key is the value name.
enum class SolutionElementKey { hco3, no3, p, s, nh4, k, ca, mg, na, cl2, fe, mn, zn, b, cu, mo, co, si };

template<>
struct WireEnum<SolutionElementKey>
{
    static constexpr const char *typeName = "SolutionElementKey";
    static constexpr std::array entries = {
        EnumEntry<SolutionElementKey>{SolutionElementKey::hco3, "hco3", "hco3"},
        EnumEntry<SolutionElementKey>{SolutionElementKey::no3, "no3", "no3"},
        EnumEntry<SolutionElementKey>{SolutionElementKey::p, "p", "p"},
        EnumEntry<SolutionElementKey>{SolutionElementKey::s, "s", "s"},
        EnumEntry<SolutionElementKey>{SolutionElementKey::nh4, "nh4", "nh4"},
        EnumEntry<SolutionElementKey>{SolutionElementKey::k, "k", "k"},
        EnumEntry<SolutionElementKey>{SolutionElementKey::ca, "ca", "ca"},
        EnumEntry<SolutionElementKey>{SolutionElementKey::mg, "mg", "mg"},
        EnumEntry<SolutionElementKey>{SolutionElementKey::na, "na", "na"},
        EnumEntry<SolutionElementKey>{SolutionElementKey::cl2, "cl2", "cl2"},
        EnumEntry<SolutionElementKey>{SolutionElementKey::fe, "fe", "fe"},
        EnumEntry<SolutionElementKey>{SolutionElementKey::mn, "mn", "mn"},
        EnumEntry<SolutionElementKey>{SolutionElementKey::zn, "zn", "zn"},
        EnumEntry<SolutionElementKey>{SolutionElementKey::b, "b", "b"},
        EnumEntry<SolutionElementKey>{SolutionElementKey::cu, "cu", "cu"},
        EnumEntry<SolutionElementKey>{SolutionElementKey::mo, "mo", "mo"},
        EnumEntry<SolutionElementKey>{SolutionElementKey::co, "co", "co"},
        EnumEntry<SolutionElementKey>{SolutionElementKey::si, "si", "si"},
    };
};

// Element key → amount, in the units the grower works in.
using SolutionElementMap = OrderedMap<double>;

class SolutionKeys
{
public:
    // Exactly the eighteen keys in key order, each with the value found under its
    // lower-cased key (0 when none); other keys are dropped.
    static SolutionElementMap normalize(const SolutionElementMap &elements);
    // Reads an element map: an object (absent or null: empty), each value by the lenient
    // number rule. Another JSON type throws.
    static SolutionElementMap readElementMap(const QJsonObject &json, const QString &key);
    static QJsonObject writeElementMap(const SolutionElementMap &elements);
};

struct SolutionTankItem
{
    QString id;
    QString componentName;
    std::optional<double> amountKg;

    static SolutionTankItem fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    struct Changes
    {
        std::optional<double> amountKg;
        std::optional<QString> componentName;
        std::optional<QString> id;
    };
    SolutionTankItem copyWith(const Changes &changes) const;

    bool operator==(const SolutionTankItem &) const = default;
};

// A stock tank with the fertiliser components weighed into it.
struct SolutionTankModel
{
    QString id; // never empty: a tank without id gets a local one when read
    QString name;
    QList<SolutionTankItem> items;
    SolutionElementMap componentsWeights; // as read

    static SolutionTankModel fromJson(const QJsonObject &json);
    // The backend receives a tank as its weights only.
    QJsonObject toJson() const;
    // Item amounts summed per trimmed, lower-cased name; the read weights when no item counts.
    SolutionElementMap mergedComponentsWeights() const;

    struct Changes
    {
        std::optional<QList<SolutionTankItem>> items;
        std::optional<QString> name;
    };
    SolutionTankModel copyWith(const Changes &changes) const;

    bool operator==(const SolutionTankModel &) const = default;
};

// A nutrient solution recipe of a stage, as the backend returns it.
struct SolutionModel
{
    QString id;
    QString name;
    bool isPublished = false;
    SolutionElementMap components;
    SolutionElementMap waterAnalysis;
    double hco3Total = 0;
    double ph = 0;
    double ec = 0;
    double volume = 0;
    QString dilution; // a ratio such as 1:100
    QList<SolutionTankModel> tanks;
    SolutionElementMap totalComponents;

    static SolutionModel fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    struct Changes
    {
        std::optional<SolutionElementMap> components;
        std::optional<QString> dilution;
        std::optional<double> ec;
        std::optional<double> hco3Total;
        std::optional<double> ph;
        std::optional<QList<SolutionTankModel>> tanks;
        std::optional<SolutionElementMap> totalComponents;
        std::optional<double> volume;
        std::optional<SolutionElementMap> waterAnalysis;
    };
    // id, name and isPublished never change.
    SolutionModel copyWith(const Changes &changes) const;

    bool operator==(const SolutionModel &) const = default;
};

// The body that creates or replaces a recipe of a stage. Values the backend would not
// accept (zero amounts, a malformed dilution, empty tanks) are left out instead of sent.
struct CreateSolutionModel
{
    QString stageId;
    QString name;
    SolutionElementMap components;
    SolutionElementMap waterAnalysis;
    double hco3Total = 0;
    bool hasHco3Total = false;
    double ph = 0; // 0: not given
    double ec = 0;
    double volume = 0;
    QString dilution;
    QList<SolutionTankModel> tanks;

    QJsonObject toJson() const;

    bool operator==(const CreateSolutionModel &) const = default;
};
