/*
 * Places one message box between the caller's top and bottom margins.
 */
#include "login/presentation/widgets/email_password_error.h"

#include "common/utils/screen_padding.h"
#include "common/widgets/containers/text_containers.h"

#include <QVBoxLayout>

EmailPasswordError::EmailPasswordError(const QString &message, int topMargin, int bottomMargin, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    // Read once at construction; a later resize of the window does not change this margin.
    const int side = int(ScreenPadding::getScreenPadding(this));
    layout->setContentsMargins(side, topMargin, side, bottomMargin);
    layout->addWidget(new AlertClickableTextContainer(message, [] {}));
}
