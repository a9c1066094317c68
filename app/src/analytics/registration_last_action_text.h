#pragma once

#include <QString>

// The registration screen's last analytics action, read by the application-close event:
// "" when the e-mail is valid, "Действие: Неверный формат емейла" after an invalid e-mail,
// "Действие: Превышение количества символов" after an over-long input.
inline QString registrationLastActionText;
