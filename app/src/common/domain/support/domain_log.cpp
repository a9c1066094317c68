/*
 * Defines the logging categories declared in the header; logging rules switch each one by its
 * quoted name.
 */
#include "common/domain/support/domain_log.h"

Q_LOGGING_CATEGORY(lcControlUnitLocal, "zelvane.controlunit.local")
Q_LOGGING_CATEGORY(lcScada, "zelvane.scada")
Q_LOGGING_CATEGORY(lcAuth, "zelvane.auth")
Q_LOGGING_CATEGORY(lcMe, "zelvane.me")
Q_LOGGING_CATEGORY(lcCompanies, "zelvane.companies")
Q_LOGGING_CATEGORY(lcNotifications, "zelvane.notifications")
