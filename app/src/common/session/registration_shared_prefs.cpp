/*
 * Reads the questionnaire's stored answers from Preferences under fixed keys and resets one flag
 * at sign-out. The object has no state of its own, so each call goes to the store.
 */
#include "common/session/registration_shared_prefs.h"

#include "common/session/preferences.h"

namespace {

bool flag(const char *key)
{
    // Only a missing key becomes false here; a PreferenceError passes through to the caller.
    return Preferences::getBool(QLatin1String(key)).value_or(false);
}

} // namespace

void RegistrationSharedPrefs::setCompany() const
{
    // The sign-out resets the flag: it is written as false, not removed.
    Preferences::setBool(QStringLiteral("company_set"), false);
}

qint64 RegistrationSharedPrefs::getWarmhouseAmount() const
{
    return Preferences::getInt(QStringLiteral("warmhouse_amount")).value_or(0);
}

bool RegistrationSharedPrefs::getWarmhouseDone() const
{
    return flag("warmhouse_done");
}

bool RegistrationSharedPrefs::getWarmhouseTypeDone() const
{
    return flag("warmhouse_type_done");
}

bool RegistrationSharedPrefs::getRadavivuvUtillageCountDone() const
{
    // The key text, not the method's name, finds the stored value; changing it would make existing
    // answers read as false.
    return flag("warmhouse_stillage_count_done");
}

bool RegistrationSharedPrefs::getWarmhouseTubCountDone() const
{
    return flag("warmhouse_tub_count_done");
}

bool RegistrationSharedPrefs::getWarmhouseCO2Done() const
{
    return flag("warmhouse_use_co2_gen_done");
}

bool RegistrationSharedPrefs::getTechmapSelected() const
{
    return flag("techmap_selected");
}
