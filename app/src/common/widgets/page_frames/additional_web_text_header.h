#pragma once

#include "common/widgets/page_frames/adaptive_frame.h"

class StyledLabel;

// The title a wide page shows inside its card, where a narrow page has its app bar: the
// text in the secondary header style at the page's side margin, 42 px of space below.
// Nothing on narrow windows.
class AdditionalWebTextHeader : public AdaptiveFrame {
    Q_OBJECT
public:
    explicit AdditionalWebTextHeader(const QString &text, QWidget *parent = nullptr);

    StyledLabel *label() const { return _label; }

protected:
    int presentationFor() const override;
    void present(int presentation) override;

private:
    StyledLabel *_label;
};
