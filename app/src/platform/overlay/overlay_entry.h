#pragma once

#include "platform/navigation/pending_result.h"
#include "platform/overlay/overlay_options.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class ClockTimer;
class OverlayEntryWidget;

// One open layer: a dialog, a sheet, a drop-down, a snack bar or another overlay entry.
// Its opener may keep the pointer (in a QPointer) to close it, and may await result(),
// which is completed when the layer closes, by whatever means.
class OverlayEntry : public QObject {
    Q_OBJECT
public:
    ~OverlayEntry() override;

    OverlayKind kind() const { return _options.kind; }
    const QString &name() const { return _options.name; }
    bool isModal() const;
    bool isClosed() const { return _closed; }
    QWidget *content() const;
    PendingResult result() const { return _result; }

    // Closes the layer and gives the result to whoever awaits it. Closing twice is harmless.
    void close(const QVariant &result = {});

signals:
    // A tap on the barrier, outside the content. A dismissible barrier closes the layer
    // right after this signal.
    void barrierTapped();
    void closed(const QVariant &result);

private:
    friend class OverlayLayer;
    friend class Navigator;
    friend class OverlayEntryWidget;

    using Closer = std::function<void(OverlayEntry *, const QVariant &)>;
    OverlayEntry(QWidget *area, QWidget *content, OverlayOptions options, Closer closer);

    QWidget *widget() const;
    void present();
    void relayout();
    void tapBarrier();
    void finish(const QVariant &result);

    OverlayOptions _options;
    Closer _closer;
    QPointer<OverlayEntryWidget> _widget;
    QPointer<QWidget> _content;
    std::unique_ptr<ClockTimer> _timer; // the auto-close of a timed layer, while shown
    PendingResult _result;
    bool _closing = false;
    bool _closed = false;
};
