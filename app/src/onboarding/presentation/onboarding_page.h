#pragma once

#include <QWidget>

#include <memory>

class BlackButton;
class ClockTimer;
class ControllerRegistry;
class Effect;
class OnboardingController;
class QGraphicsOpacityEffect;
class QHBoxLayout;
class QStackedWidget;

// The five slides between the registration action and the registration form. The screen
// stays transparent for 300 ms, then fades in over a second.
class OnboardingPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int pageCount = 5;

    explicit OnboardingPage(ControllerRegistry &registry, QWidget *parent = nullptr);
    ~OnboardingPage() override;

    int currentPage() const { return _currentPage; }
    double opacity() const;
    BlackButton *nextButton() const { return _next; }

    // The next button, the close cross.
    void onNextPressed();
    void onClosePressed();
    // Makes the slide current and reports it.
    void changePage(int index);

    // "assets/images/onboarding/onboarding_page_N" + "_ru" or "_en" + ".png".
    static QString imagePath(int slide, const QString &languageCode);

protected:
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    OnboardingController &_controllerOrNew();
    void _end();

    ControllerRegistry &_registry;
    QStackedWidget *_slides;
    class PageIndicator *_indicator;
    BlackButton *_next;
    QHBoxLayout *_buttonRow;
    QGraphicsOpacityEffect *_fade;
    int _currentPage = 0;
    int _wheel = 0; // wheel turns not yet enough for a slide
    std::unique_ptr<ClockTimer> _fadeTimer;
    std::unique_ptr<Effect> _effect; // last
};
