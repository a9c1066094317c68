/*
 * Takes the connection pages' route arguments from the navigator and reads texts out of them
 * without converting.
 */
#include "add_box/application/add_box_types.h"

#include "platform/navigation/navigator.h"

Q_LOGGING_CATEGORY(lcAddBox, "zelvane.addbox")

namespace AddBoxArguments {

QString text(const QVariantMap &arguments, const QString &key)
{
    const QVariant value = arguments.value(key);
    // toString alone would turn the number 5 into "5"; here it gives "".
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

QVariantMap current()
{
    const Navigator *navigator = Navigator::instance();
    return navigator ? navigator->arguments() : QVariantMap();
}

} // namespace AddBoxArguments
