#pragma once

#include "common/widgets/loaders/save_state_line.h"
#include "common/widgets/page_frames/adaptive_frame.h"
#include "platform/state/effect.h"

#include <QProperty>

#include <functional>
#include <optional>

class ClampedText;
class QHBoxLayout;

// The header of the growing-area settings pages on wide windows: the page title (above
// 1200 px of window width), the autosave state and a close button. Narrow windows show
// nothing here. Where the row is short (a dialog's panel) the title gives way, cut with an
// ellipsis, so the save state, its retry button and the close button are always whole.
class AdditionalAppBarWithLoading : public AdaptiveFrame {
    Q_OBJECT
public:
    // The save-state line; the first flag that is on, in this order, decides it.
    using SaveLine = SaveStateLine::State;

    struct Options {
        QString title = {};
        std::optional<double> leftPadding = std::nullopt;
        std::optional<double> rightPadding = std::nullopt;
        std::function<void()> onClose = {};
        const QProperty<bool> *isSaving = nullptr;
        const QProperty<bool> *isSaved = nullptr;
        const QProperty<bool> *isSaveFailed = nullptr;
        std::function<void()> onRetry = {};
    };

    explicit AdditionalAppBarWithLoading(Options options, QWidget *parent = nullptr);

    static SaveLine saveLineFor(bool isSaving, bool isSaved, bool isSaveFailed);

    SaveLine saveLine() const { return _line; }
    bool showsTitle() const;
    // The text of the save state now, "" when none.
    QString saveText() const;
    QWidget *retryButton() const { return _retry; }
    QWidget *closeButton() const { return _close; }

protected:
    int presentationFor() const override;
    void present(int presentation) override;
    void windowResized() override;

private:
    void _renderSaveState();

    Options _options;
    QWidget *_bar;
    ClampedText *_title;
    QWidget *_titleGap;
    QWidget *_state;
    QHBoxLayout *_stateLayout;
    QWidget *_close;
    QWidget *_retry = nullptr;
    // The loader's flag when the page gives none.
    QProperty<bool> _notSaving{false};
    SaveStateLine *_saveState = nullptr;
    SaveLine _line = SaveLine::None;
    Effect _effect;
};
