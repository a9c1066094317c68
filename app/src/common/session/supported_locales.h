#pragma once

#include "common/session/app_locale.h"

#include <QList>

// The six interface locales, in the order the start-up locale rules rely on:
// en US, es ES, ru RU, pt BR, id ID, fr FR.
const QList<AppLocale> &supportedLocales();
