/*
 * Builds a form with a single field that names an organisation and submits it through the
 * controller it was given. Typing and focus changes go to the controller; its canSubmit and
 * isLoading values come back through one Effect, which sets the Enter shortcut and the button. The
 * button and Enter both start the same trySubmit() coroutine. The Effect uses the button and the
 * Enter scope, so it is created after both.
 */
#include "registration/presentation/pages/company_form.h"

#include "analytics/analytics_events.h"
#include "common/styles/text_style_selector.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/screen_padding.h"
#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/bare_column.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/page_frames/bottom_container.h"
#include "common/widgets/page_frames/inner_app_bar_wrapper.h"
#include "common/widgets/page_frames/page_wrapper.h"
#include "common/widgets/text/styled_label.h"
#include "common/widgets/text_fields/input_field.h"
#include "common/widgets/wrappers/enter_submit_scope.h"
#include "platform/async/launch.h"
#include "platform/state/effect.h"
#include "platform/translations/translations.h"
#include "registration/application/base_company_creation_controller.h"

#include <QLineEdit>
#include <QVBoxLayout>

CompanyForm::CompanyForm(BaseCompanyCreationController &controller, bool showMobileAppBar, QWidget *parent)
    : SignInPage(parent)
    , _controller(controller)
{
    auto *content = new QWidget;
    QVBoxLayout *column = KitLayout::bareColumn(content);
    if (showMobileAppBar)
        column->addWidget(new InnerAppBarWrapper(new CustomAppBarWithPop()));

    auto *body = new QVBoxLayout;
    body->setContentsMargins(0, 40, 0, 0);
    followScreenPadding(body);
    body->setSpacing(24);
    auto *header = new StyledLabel(translate(QStringLiteral("organization_creating")),
                                   TextStyleSelector::getHeaderStyle());
    header->setWordWrap(true);
    body->addWidget(header);
    // The field works on the controller's own text object by pointer, so the controller has to
    // stay alive as long as the field does.
    _field = new InputField({.title = translate(QStringLiteral("organization_name_and_brand")),
                             .controller = &_controller.organisationNameController,
                             .onChanged = [this](const QString &text) { _controller.onOrganisationNameChanged(text); },
                             .hint = translate(QStringLiteral("input_title"))});
    body->addWidget(_field);
    column->addLayout(body);
    // Takes up the spare height, so what is added to the column after it ends up at the bottom.
    column->addStretch(1);
    watchFocus(_field->editor(), [this](bool hasFocus) { _controller.setNameFocused(hasFocus); });
    // The lambda does not use the page; passing it as the context ends the connection when the
    // page is destroyed.
    connect(&_controller, &BaseCompanyCreationController::unfocusRequested, this, [] { SignInPage::clearFocus(); });

    _next = new BlackButton({.onPressed =
                                 [this] { launch(_controller.trySubmit(), QStringLiteral("create the company")); },
                             .label = translate(QStringLiteral("next_warmhouse_iteration")),
                             .isActive = false});
    addBottomButton(column, _next);

    setFramedContent(content, {.showBackButton = true, .height = 390}, false);

    _enter = new EnterSubmitScope(
        this, [this] { launch(_controller.trySubmit(), QStringLiteral("create the company")); }, false);
    // Both values are read in the effect's own body, which is what makes it run again when they
    // change. The lambda given to applySoon works on copies of them.
    _effect = std::make_unique<Effect>(this, [this] {
        const bool canSubmit = _controller.canSubmit.value();
        const bool loading = _controller.isLoading.value();
        // Enter needs both conditions, while the button takes them separately: with canSubmit true
        // and loading true, Enter is off but the button stays active and is marked as loading.
        _enter->setEnabled(canSubmit && !loading);
        applySoon([this, canSubmit, loading] {
            _next->setActive(canSubmit);
            _next->setLoading(loading);
        });
    });
}

// Defined here because destroying the unique_ptr needs the complete Effect type, which the header
// only forward-declares.
CompanyForm::~CompanyForm() = default;

CompanyPage::CompanyPage(BaseCompanyCreationController &controller, QWidget *parent)
    : CompanyForm(controller, false, parent)
{
    // Sent once for each page built, because it sits in the constructor and not in a resize
    // handler.
    AnalyticsOrganisationSettingsRepository::pageOpen();
}
