/*
 * Maps each product type to its id text and translation key through one constant table. Lookups by
 * type index the table directly, and the picker list is the table's ids in row order, so both rest
 * on the table following the enum.
 */
#include "tech_maps/application/ppp/ppp_product_type.h"

#include "platform/translations/translations.h"

#include <array>

namespace {

struct ProductTypeRow {
    PppProductTypeId id;
    const char *name;
    const char *key;
};

// Rows must stand in enum order, because rowOf() uses the enum value as the index. With the size
// fixed at 19, an extra row does not compile, but a missing one leaves a last row with null texts.
constexpr std::array<ProductTypeRow, 19> productTypeRows{{
    {PppProductTypeId::insecticides, "insecticides", "ppp_type_insecticides"},
    {PppProductTypeId::acaricides, "acaricides", "ppp_type_acaricides"},
    {PppProductTypeId::nematicides, "nematicides", "ppp_type_nematicides"},
    {PppProductTypeId::rodenticides, "rodenticides", "ppp_type_rodenticides"},
    {PppProductTypeId::molluscicides, "molluscicides", "ppp_type_molluscicides"},
    {PppProductTypeId::repellents, "repellents", "ppp_type_repellents"},
    {PppProductTypeId::pheromones, "pheromones", "ppp_type_pheromones"},
    {PppProductTypeId::fungicides, "fungicides", "ppp_type_fungicides"},
    {PppProductTypeId::bactericides, "bactericides", "ppp_type_bactericides"},
    {PppProductTypeId::virocides, "virocides", "ppp_type_virocides"},
    {PppProductTypeId::herbicides, "herbicides", "ppp_type_herbicides"},
    {PppProductTypeId::algicides, "algicides", "ppp_type_algicides"},
    {PppProductTypeId::desiccants, "desiccants", "ppp_type_desiccants"},
    {PppProductTypeId::defoliants, "defoliants", "ppp_type_defoliants"},
    {PppProductTypeId::growthRegulators, "growthRegulators", "ppp_type_growth_regulators"},
    {PppProductTypeId::germinationInhibitors, "germinationInhibitors", "ppp_type_germination_inhibitors"},
    {PppProductTypeId::attractants, "attractants", "ppp_type_attractants"},
    {PppProductTypeId::avicides, "avicides", "ppp_type_avicides"},
    {PppProductTypeId::microbiologicalPesticides, "microbiologicalPesticides", "ppp_type_microbiological_pesticides"},
}};

const ProductTypeRow &rowOf(PppProductTypeId id)
{
    // growthRegulators has the value 14 and reads row 14; at() throws std::out_of_range for a
    // value past 18.
    return productTypeRows.at(static_cast<std::size_t>(id));
}

} // namespace

const QList<PppProductTypeId> &PppProductType::all()
{
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    static const QList<PppProductTypeId> ids = [] {
        QList<PppProductTypeId> list;
        for (const ProductTypeRow &row : productTypeRows)
            list.append(row.id);
        return list;
    }();
    return ids;
}

QString PppProductType::titleKey(PppProductTypeId id)
{
    return QString::fromLatin1(rowOf(id).key);
}

QString PppProductType::title(PppProductTypeId id)
{
    return translate(titleKey(id));
}

QString PppProductType::idText(PppProductTypeId id)
{
    return QStringLiteral("PppProductTypeId.") + QString::fromLatin1(rowOf(id).name);
}

int PppProductType::indexOf(std::optional<PppProductTypeId> id)
{
    // No type gives -1, which a caller must handle before using it as a row; fungicides gives 7.
    return id ? int(all().indexOf(*id)) : -1;
}
