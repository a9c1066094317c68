/*
 * Shows a check box beside a sentence whose last part is a link. A click on the box goes through
 * toggle(), which flips the stored value, updates the box and then tells the owner; a tap on the
 * link opens the policy and leaves the value alone.
 */
#include "registration/presentation/widgets/check_box_private_information.h"

#include "common/pop_ups/support/link_openers.h"
#include "common/widgets/checkbox/custom_check_box.h"
#include "common/widgets/text/span_paragraph.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "login/application/auth_log.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>

namespace {

// A free function that touches no widget, so the page may close while the browser is being opened.
QCoro::Task<> openPolicy()
{
    try {
        co_await PersonalDataLink::openBrowser();
    } catch (const std::exception &error) {
        // Nothing is shown; the consent stays as it was.
        qCWarning(lcSignIn) << error.what();
    }
}

} // namespace

CheckBoxPrivateInformation::CheckBoxPrivateInformation(bool value, std::function<void(bool)> onChanged, QWidget *parent)
    : QWidget(parent)
    , _isChecked(value)
    , _onChanged(std::move(onChanged))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // The value the box reports is ignored: toggle() flips _isChecked itself, so clicks and calls
    // from code follow one path.
    _box = new CustomCheckBox({.value = value, .onChanged = [this](bool) { toggle(); }});
    row->addWidget(_box, 0, Qt::AlignTop);
    auto *text = new SpanParagraph({
        {.text = translate(QStringLiteral("i_agree_to")), .style = KitText::style(KitColors::secondaryText, 14, 300)},
        {.text = translate(QStringLiteral("processing_personal_data")),
         .style = KitText::style(KitColors::purple, 14, 300),
         .onTap = [] { launch(openPolicy(), QStringLiteral("open the privacy policy")); }},
    });
    row->addWidget(text, 1);
}

void CheckBoxPrivateInformation::toggle()
{
    // The state and the box change before the callback runs, so an owner that asks isChecked()
    // from inside it gets the new value.
    _isChecked = !_isChecked;
    _box->setValue(_isChecked);
    // Calling an empty std::function throws, so a missing callback is skipped.
    if (_onChanged)
        _onChanged(_isChecked);
}
