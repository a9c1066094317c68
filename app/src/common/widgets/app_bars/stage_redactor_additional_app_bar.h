#pragma once

#include "common/widgets/page_frames/adaptive_frame.h"

#include <QPointer>
#include <QProperty>

#include <functional>
#include <memory>

class IconBoxButton;
class InLineTitleLoader;
class QLabel;
class QAbstractScrollArea;
class StyledLabel;

// What the header of a side-sheet editor shows about the editor's own saving: each flag
// optional (a header without a saving flag shows no status at all).
struct SaveStatusFlags {
    QProperty<bool> *saving = nullptr;
    QProperty<bool> *saved = nullptr;
    QProperty<bool> *failed = nullptr;
    std::function<void()> onRetry = {};
};

// The header of a wide side-sheet editor: the title, one save status (saving before a
// failure before a save: the small loader, the failed or saved picture, the text, and the
// grey retry button after a failure), a close cross at the end, and a line under it once
// the body has been scrolled. On a narrow window it shows nothing.
class StageRedactorAdditionalAppBar : public AdaptiveFrame {
    Q_OBJECT
public:
    enum class Status { none, saving, failed, saved };

    StageRedactorAdditionalAppBar(const QString &title, std::function<void()> onClose, SaveStatusFlags flags,
                                  QAbstractScrollArea *scrollArea, double sideMargin = 24, QWidget *parent = nullptr);

    Status status() const { return _status; }
    StyledLabel *title() const { return _title; }
    IconBoxButton *closeButton() const { return _close; }
    QWidget *retryButton() const { return _retry; }

protected:
    int presentationFor() const override;
    void present(int presentation) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void _showStatus();

    SaveStatusFlags _flags;
    QPointer<QAbstractScrollArea> _scrollArea;
    QWidget *_bar;
    StyledLabel *_title;
    InLineTitleLoader *_loader = nullptr;
    QLabel *_statusIcon;
    StyledLabel *_statusText;
    QWidget *_retry;
    IconBoxButton *_close;
    Status _status = Status::none;
    bool _showsDivider = false;
    std::unique_ptr<QPropertyNotifier> _onSaving, _onSaved, _onFailed;
};
