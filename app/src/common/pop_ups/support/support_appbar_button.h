#pragma once

#include <QWidget>

class GrayBorderedTextContainer;

// The app bar's "Contact support" link, at the right of its space: it opens the support
// chooser over whatever page it stands on.
class SupportAppbarButton : public QWidget {
    Q_OBJECT
public:
    explicit SupportAppbarButton(QWidget *parent = nullptr);

    GrayBorderedTextContainer *link() const { return _link; }

private:
    GrayBorderedTextContainer *_link;
};
